// The editor's movement and editing keys on small buffers: where the
// cursor and the view end up, and the exact bytes of the text.
#include "editor_fixture.h"

#include "desktop/core/desktop_settings.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/text_buffer.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int same = -1;  // not checked

// A control key's code is the letter's with the upper bits removed: L is 0x4C and gives 0x0C, Y is
// 0x59 and gives 0x19. A function key has its scan code in the high byte and zero in the low one.
enum : KeyCode {
    ctrlL = 0x0C,
    ctrlY = 0x19,
    keyF6 = 0x4000,
};

// One run of keys on a small text and the state expected after it. Line and column are checked in
// each case, top and hScroll only where a case gives them. The unchanged text has a marker of its
// own because an empty string would be a possible result.
struct KeyCase {
    const char* name;
    std::string text;
    std::vector<KeyCode> keys;
    int line;
    int column;
    std::string after = "\x01";  // "\x01": the text stays as it was
    int top = same;
    int hScroll = same;
    int rows = 10;
    int width = 35;
};

std::string lines(int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += "line " + std::to_string(i) + "\r\n";
    return s;
}

// Found by GoogleTest through the argument's namespace. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class EditorKeys : public EditorTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(EditorKeys, LeaveTheCursorTheViewAndTheText) {
    const KeyCase& c = GetParam();
    setText(c.text, c.rows, c.width);
    for (KeyCode k : c.keys) press({k});
    EXPECT_EQ(text(), c.after == "\x01" ? c.text : c.after);
    EXPECT_EQ(Editor.cursorLine, c.line);
    EXPECT_EQ(Editor.cursorColumn, c.column);
    if (c.top != same) {
        EXPECT_EQ(Editor.topLine, c.top);
    }
    if (c.hScroll != same) {
        EXPECT_EQ(Editor.hScroll, c.hScroll);
    }
    // The buffer's own record of itself matches the text.
    int lfs = 0;
    // The lines are counted again from the bytes, so a key that changes the text but forgets to
    // adjust lineCount fails here even when its text is right.
    for (char ch : text()) lfs += ch == '\n';
    EXPECT_EQ(Editor.lineCount, lfs + 1);
    // Only a key that really changed the text may set modified. Delete at the end of the text, for
    // instance, has to leave it clear.
    EXPECT_EQ(Editor.modified, c.after != "\x01" && c.after != c.text);
}

// The lines are 8, 2 and 2 characters long. End and Down put the cursor at column 8 of the second
// line, six columns beyond its end, where the editing keys have to settle on a real position.
const std::string longShort = "abcdefgh\r\nab\r\ncd";

INSTANTIATE_TEST_SUITE_P(
    Movement, EditorKeys,
    testing::Values(
        KeyCase{"RightWithinALine", "abc", {keyRight}, 0, 1},
        KeyCase{"RightAtTheEndGoesToTheNextLine", "ab\r\ncd", {keyEnd, keyRight}, 1, 0},
        KeyCase{"RightAtTheEndOfTheLastLineStays", "ab", {keyEnd, keyRight}, 0, 2},
        KeyCase{"LeftAtALineStartGoesToThePreviousEnd", "ab\r\ncd", {keyDown, keyLeft}, 0, 2},
        KeyCase{"LeftAtTheStartOfTheTextStays", "ab", {keyLeft}, 0, 0},
        KeyCase{"RightOverATabAtColumn3LandsOn8", "abc\tx", {keyRight, keyRight, keyRight, keyRight}, 0, 8},
        KeyCase{"TheCharacterAfterTheTabIsAtColumn8", "abc\tx", {keyEnd}, 0, 9},
        KeyCase{"LeftOverATabLandsBeforeIt", "abc\tx", {keyEnd, keyLeft, keyLeft}, 0, 3},
        KeyCase{"DownOntoAShortLineKeepsTheColumn", longShort, {keyEnd, keyDown}, 1, 8},
        KeyCase{"UpOntoAShortLineKeepsTheColumn", "ab\r\nabcdef", {keyDown, keyEnd, keyUp}, 0, 6},
        KeyCase{"DownOnTheLastLineStays", "ab\r\ncd", {keyDown, keyDown}, 1, 0},
        KeyCase{"UpOnTheFirstLineStays", "ab", {keyRight, keyUp}, 0, 1},
        KeyCase{"LeftBeyondTheEndGoesBeforeTheLastCharacter", longShort, {keyEnd, keyDown, keyLeft}, 1, 1},
        KeyCase{"RightBeyondTheEndGoesToTheNextLine", longShort, {keyEnd, keyDown, keyRight}, 2, 0},
        KeyCase{"HomeAndEnd", "  abc", {keyEnd, keyLeft, keyHome}, 0, 0},
        KeyCase{"EndOfALineWithATab", "a\tb", {keyEnd}, 0, 9},
        KeyCase{"DownScrollsTheViewByOne", lines(20), std::vector<KeyCode>(12, keyDown), 12, 0, "\x01", 3},
        KeyCase{"UpAboveTheViewScrollsIt", lines(20),
                {keyCtrlPgDn, keyUp, keyUp, keyUp, keyUp, keyUp, keyUp, keyUp, keyUp, keyUp, keyUp, keyUp}, 9, 0,
                "\x01", 9},
        KeyCase{"PageDownMovesViewAndCursorByR", lines(30), {keyDown, keyDown, keyPgDn}, 12, 0, "\x01", 10},
        // 13 lines with the empty one after the last CR LF; R = 5.
        KeyCase{"PageDownNearTheEndShowsTheLastRLinesKeepingTheRow", lines(12),
                {keyDown, keyDown, keyPgDn, keyPgDn}, 10, 0, "\x01", 8, same, 5},
        KeyCase{"PageDownInAShortTextKeepsTheCursor", lines(3), {keyDown, keyPgDn}, 1, 0, "\x01", 0},
        KeyCase{"PageUpNearTheTopKeepsTheRow", lines(30), {keyPgDn, keyDown, keyDown, keyDown, keyPgUp, keyPgUp}, 3, 0,
                "\x01", 0, same, 5},
        KeyCase{"PageUpKeepsTheColumn", lines(30), {keyPgDn, keyEnd, keyPgUp}, 0, 7, "\x01", 0},
        KeyCase{"CtrlPgDnGoesToTheEndOfTheLastLine", "ab\r\ncd\r\nlast", {keyCtrlPgDn}, 2, 4},
        KeyCase{"CtrlPgUpGoesToTheStart", "ab\r\ncd", {keyCtrlPgDn, keyCtrlPgUp}, 0, 0, "\x01", 0},
        KeyCase{"CtrlRightEndsAfterTheNextWord", "hello, world foo", {keyCtrlRight, keyCtrlRight}, 0, 12},
        KeyCase{"CtrlRightFromInsideAWordEndsAfterIt", "hello world", {keyRight, keyCtrlRight}, 0, 5},
        KeyCase{"CtrlRightCrossesLineEnds", "ab\r\n  cd", {keyEnd, keyCtrlRight}, 1, 4},
        KeyCase{"CtrlRightAtTheEndStays", "ab", {keyEnd, keyCtrlRight}, 0, 2},
        KeyCase{"CtrlLeftGoesToTheWordStart", "hello world", {keyEnd, keyCtrlLeft}, 0, 6},
        KeyCase{"CtrlLeftFromAWordStartGoesToThePrevious", "hello world", {keyEnd, keyCtrlLeft, keyCtrlLeft}, 0, 0},
        KeyCase{"CtrlLeftCrossesLineEnds", "ab\r\n  cd", {keyDown, keyEnd, keyLeft, keyLeft, keyCtrlLeft}, 0, 0},
        KeyCase{"CtrlLeftAtTheStartStays", "  ab", {keyCtrlLeft}, 0, 0},
        KeyCase{"CtrlLCentresTheCursorLine", lines(40), std::vector<KeyCode>(20, keyDown), 20, 0, "\x01", 11},
        KeyCase{"CtrlLNearTheEndShowsNoEmptyRows", lines(40), {keyCtrlPgDn, keyUp, ctrlL}, 39, 0, "\x01", 31},
        KeyCase{"CtrlLNearTheStart", lines(40), {keyDown, ctrlL}, 1, 0, "\x01", 0},
        // S = 35: the view moves in steps of 17 until the cursor fits.
        KeyCase{"EndOfALongLineScrollsInHalfWidths", std::string(100, 'x'), {keyEnd}, 0, 100, "\x01", 0, 68},
        KeyCase{"BackToTheStartUnscrolls", std::string(100, 'x'), {keyEnd, keyHome}, 0, 0, "\x01", 0, 0},
        KeyCase{"ShortLineBelowALongOneUnscrolls", std::string(100, 'x') + "\r\nab", {keyEnd, keyDown}, 1, 100, "\x01",
                0, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Editing, EditorKeys,
    testing::Values(
        KeyCase{"TypingInserts", "bc", {'a'}, 0, 1, "abc"},
        KeyCase{"TypingOnAShortLineAppendsWithoutBlanks", longShort, {keyEnd, keyDown, 'x'}, 1, 3,
                "abcdefgh\r\nabx\r\ncd"},
        KeyCase{"TypingInsideATabGoesAfterIt", "abcde\r\n\tx", {keyEnd, keyDown, 'y'}, 1, 9, "abcde\r\n\tyx"},
        KeyCase{"ATabTyped", "ab", {keyEnd, keyTab, 'c'}, 0, 9, "ab\tc"},
        KeyCase{"CtrlTabTypesATab", "ab", {keyCtrlTab}, 0, 8, "\tab"},
        KeyCase{"OtherCodesAreIgnored", "ab", {0x80, 0x1F, keyF6, 0xFF}, 0, 0},
        KeyCase{"EnterSplitsWithCrLf", "abcd", {keyRight, keyRight, keyEnter}, 1, 0, "ab\r\ncd"},
        KeyCase{"EnterCopiesNoIndentation", "  ab", {keyEnd, keyEnter, 'x'}, 1, 1, "  ab\r\nx"},
        KeyCase{"EnterAtTheBottomScrolls", lines(9), std::vector<KeyCode>(9, keyDown), 9, 0, "\x01", 0},
        KeyCase{"DeleteWithinALine", "abc", {keyDel}, 0, 0, "bc"},
        KeyCase{"DeleteAtTheEndJoinsCrLfLines", "ab\r\ncd", {keyEnd, keyDel}, 0, 2, "abcd"},
        KeyCase{"DeleteAtTheEndJoinsLfOnlyLines", "ab\ncd", {keyEnd, keyDel}, 0, 2, "abcd"},
        KeyCase{"DeleteAtTheEndOfTheTextDoesNothing", "ab", {keyEnd, keyDel}, 0, 2},
        KeyCase{"DeleteBeyondTheEndJoinsTheNextLine", longShort, {keyEnd, keyDown, keyDel}, 1, 2,
                "abcdefgh\r\nabcd"},
        KeyCase{"DeleteInsideATabDeletesTheLineEndAfterIt", "abcde\r\n\t\r\nz", {keyEnd, keyDown, keyDel}, 1, 8,
                "abcde\r\n\tz"},
        KeyCase{"DeleteAtALoneCrShowsWhatItHid", "ab\rcd\r\nz", {keyEnd, keyDel}, 0, 2, "abcd\r\nz"},
        KeyCase{"BackspaceAtALineStartJoinsThePrevious", "ab\r\ncd", {keyDown, keyBackspace}, 0, 2, "abcd"},
        KeyCase{"BackspaceAtTheStartDoesNothing", "ab", {keyBackspace}, 0, 0},
        KeyCase{"BackspaceDeletesBeforeTheCursor", "abc", {keyEnd, keyBackspace}, 0, 2, "ab"},
        KeyCase{"BackspaceBeyondTheEndDeletesTheLastCharacter", longShort, {keyEnd, keyDown, keyBackspace}, 1, 1,
                "abcdefgh\r\na\r\ncd"},
        KeyCase{"CtrlYDeletesTheLine", "a\r\nbb\r\nc", {keyDown, keyEnd, ctrlY}, 1, 0, "a\r\nc"},
        KeyCase{"CtrlYOnTheLastLineEmptiesIt", "a\r\nbc", {keyDown, ctrlY}, 1, 0, "a\r\n"},
        KeyCase{"CtrlYOnAnEmptyLastLineDoesNothing", "a\r\n", {keyDown, ctrlY}, 1, 0},
        KeyCase{"CtrlYWithLfOnly", "a\nb", {ctrlY}, 0, 0, "b"},
        KeyCase{"CtrlYTakesWhatALoneCrHid", "a\rb\r\nc", {ctrlY}, 0, 0, "c"},
        KeyCase{"CtrlYNearTheEndPullsTheViewUp", lines(12), {keyCtrlPgDn, keyUp, keyUp, keyUp, ctrlY, ctrlY, ctrlY},
                9, 0, lines(9), 5, same, 5},
        KeyCase{"BinaryBytesStayAsTheyAre", std::string("\0\x1a\xff", 3), {keyRight, 'x'}, 0, 2,
                std::string("\0x\x1a\xff", 4)}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

class EditorKeyState : public EditorTest {};

TEST_F(EditorKeyState, AChangeMarksTheBufferAndUnmarksTheBlock) {
    setText("abc");
    // The mark is set by hand, without a real block, because only the flag's fate matters here.
    Editor.blockMarked = true;
    press({keyRight});
    // editState tells the last key's effect apart: 1 after a movement, 2 after a change to the
    // text.
    EXPECT_EQ(Editor.editState, 1);
    EXPECT_TRUE(Editor.blockMarked) << "moving keeps the block";
    EXPECT_FALSE(Editor.modified);
    press({'x'});
    EXPECT_EQ(Editor.editState, 2);
    EXPECT_TRUE(Editor.modified);
    EXPECT_FALSE(Editor.blockMarked);
}

TEST_F(EditorKeyState, WithoutAFileOnlyTheOpeningKeysDoAnything) {
    // setText was not called, so the buffer is as restart left it, with no file loaded. Typing,
    // Enter, Delete and a movement must all be dropped without creating a text.
    press({'x', keyEnter, keyDel, keyRight});
    EXPECT_FALSE(Editor.loaded);
    EXPECT_EQ(Editor.length, 0);
}

TEST_F(EditorKeyState, KeysToAnIconAreIgnoredAndNotCounted) {
    // The other tests here run with an empty window table, and the editor takes their keys. It is
    // the icon state of this record that turns keys away, as setting it to normal below shows.
    WindowTable[0] = WindowRecord{};
    WindowTable[0].inUse = 1;
    WindowTable[0].kind = kindEditor;
    WindowTable[0].width = 40;
    WindowTable[0].height = 12;
    WindowTable[0].state = stateIcon;
    setText("abc");
    press({'x', keyRight, keyRight});
    EXPECT_EQ(text(), "abc");
    // A key that is turned away must not be counted either, so after three of them the first
    // accepted key brings the count to 1.
    EXPECT_EQ(Editor.keyCount, 0);
    WindowTable[0].state = stateNormal;
    press({'x'});
    EXPECT_EQ(text(), "xabc");
    EXPECT_EQ(Editor.keyCount, 1);
}

TEST_F(EditorKeyState, The251stKeyWritesTheBackupOnce) {
    // setText fills only the buffer and leaves the settings alone, so the path that the text
    // belongs to is set by hand.
    std::strcpy(Settings->editorPath, "c:\\notes.txt");
    setText("abc");
    press({'x'});
    // With the x this makes 250 keys. Movements count like changes, even those that stay at the
    // end of the text.
    press(keyRight, 249);
    EXPECT_FALSE(fileThere("vesk.sak")) << "250 keys: no backup yet";
    press({keyLeft});
    ASSERT_TRUE(fileThere("vesk.sak")) << "the 251st key backs up";
    EXPECT_EQ(fileBytes("vesk.sak"), "xabc");
    EXPECT_EQ(Settings->backupModified, 1);
    // With the file removed, its return shows a second backup. The count starts over at the first
    // one, so the next 250 keys write nothing and the one after them does.
    std::remove(hostFile("vesk.sak").c_str());
    press(keyRight, 250);
    EXPECT_FALSE(fileThere("vesk.sak")) << "once, then 251 keys again";
    press({keyRight});
    EXPECT_TRUE(fileThere("vesk.sak"));
}

}  // namespace

// Keys on the command line, through the shell window's key handler.
#include "shell_fixture.h"

#include "desktop/shell/command_line.h"
#include "desktop/shell/shell_state.h"
#include "desktop/shell/shell_window.h"

#include <string>
#include <vector>

namespace {

// One editing session: the keys go in from an empty line, then the text, the cursor and the first
// visible column are compared. The cursor counts from 0, and the text's length is its place after
// the last character.
struct EditCase {
    const char* name;
    int visibleWidth;
    std::vector<KeyCode> keys;  // 0x20..0x7E type themselves
    std::string text;
    int cursor;
    int firstVisible;
};

// Turns each character into the key code of the same value and puts the editing keys after them,
// so typed("ac", {keyLeft, 'b'}) inserts the b between the two.
std::vector<KeyCode> typed(const std::string& s, std::vector<KeyCode> after = {}) {
    std::vector<KeyCode> keys(s.begin(), s.end());
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
}

class CommandLineTest : public ShellTest, public testing::WithParamInterface<EditCase> {};

TEST_P(CommandLineTest, Edits) {
    // Must be set before the first key, because the view is moved while the text is being typed.
    CommandLine.visibleWidth = static_cast<int16_t>(GetParam().visibleWidth);
    for (KeyCode k : GetParam().keys) shellKey(k);
    EXPECT_EQ(std::string(CommandLine.text), GetParam().text);
    EXPECT_EQ(CommandLine.cursor, GetParam().cursor);
    // The view moves no further than the cursor needs. With width 5 and eight characters it starts
    // at 3; four steps left reach 4, still in view, while six reach 2 and pull the start to 2.
    EXPECT_EQ(CommandLine.firstVisible, GetParam().firstVisible);
    // The cursor can stand before each character and after the last, so there is one position more
    // than characters, and one for an empty line.
    EXPECT_EQ(CommandLine.positionCount, static_cast<int>(GetParam().text.size()) + 1);
}

// The longest text the line takes; one more character is dropped without moving the cursor.
const std::string full(125, 'a');

// A dot separates words just as a space does. In "copy abc.txt def" the words start at 0, 5, 9 and
// 13, so moving left from the end stops at 13, 9, 5 and 0, and a further press stays at 0. Moving
// right from the start stops after the words instead, at 4, 8 and 12.
INSTANTIATE_TEST_SUITE_P(
    Keys, CommandLineTest,
    testing::Values(
        EditCase{"Typing", 40, typed("abc"), "abc", 3, 0},
        EditCase{"The126thCharacterIsIgnored", 200, typed(full + "b"), full, 125, 0},
        EditCase{"ControlCharactersAndKeysAreNotText", 40, typed("a", {7, 0x7F, 0xE1, 0x1E00, 0x3B00}), "a", 1, 0},
        EditCase{"BackspaceAtTheStartDoesNothing", 40, typed("abc", {keyHome, keyBackspace}), "abc", 0, 0},
        EditCase{"DelAtTheEndDoesNothing", 40, typed("abc", {keyDel}), "abc", 3, 0},
        EditCase{"InsertInTheMiddle", 40, typed("ac", {keyLeft, 'b'}), "abc", 2, 0},
        EditCase{"DelInTheMiddle", 40, typed("abc", {keyHome, keyDel}), "bc", 0, 0},
        EditCase{"BackspaceInTheMiddle", 40, typed("abc", {keyLeft, keyBackspace}), "ac", 1, 0},
        EditCase{"RightStopsAtTheEnd", 40, typed("ab", {keyRight, keyRight}), "ab", 2, 0},
        EditCase{"EscEmptiesTheLine", 40, typed("dir", {keyEsc}), "", 0, 0},
        EditCase{"WordLeftFromTheEnd", 40, typed("copy abc.txt def", {keyCtrlLeft}), "copy abc.txt def", 13, 0},
        EditCase{"WordLeftFromAWordStartReachesThePreviousWord", 40,
                 typed("copy abc.txt def", {keyCtrlLeft, keyCtrlLeft}), "copy abc.txt def", 9, 0},
        EditCase{"WordLeftToTheFirstWord", 40,
                 typed("copy abc.txt def", {keyCtrlLeft, keyCtrlLeft, keyCtrlLeft, keyCtrlLeft, keyCtrlLeft}),
                 "copy abc.txt def", 0, 0},
        EditCase{"WordRightLandsAfterTheWord", 40, typed("copy abc.txt def", {keyHome, keyCtrlRight}),
                 "copy abc.txt def", 4, 0},
        EditCase{"WordRightOverTheDot", 40, typed("copy abc.txt def", {keyHome, keyCtrlRight, keyCtrlRight, keyCtrlRight}),
                 "copy abc.txt def", 12, 0},
        EditCase{"WordRightStopsAtTheEnd", 40, typed("ab  ", {keyHome, keyCtrlRight, keyCtrlRight}), "ab  ", 4, 0},
        EditCase{"TheViewFollowsTheCursorRight", 5, typed("abcdefgh"), "abcdefgh", 8, 3},
        EditCase{"HomeShowsTheStart", 5, typed("abcdefgh", {keyHome}), "abcdefgh", 0, 0},
        EditCase{"EndShowsTheTail", 5, typed("abcdefgh", {keyHome, keyEnd}), "abcdefgh", 8, 3},
        EditCase{"TheViewFollowsTheCursorLeft", 5, typed("abcdefgh", {keyLeft, keyLeft, keyLeft, keyLeft}), "abcdefgh", 4, 3},
        EditCase{"LeftPastTheViewMovesIt", 5, typed("abcdefgh", {keyLeft, keyLeft, keyLeft, keyLeft, keyLeft, keyLeft}),
                 "abcdefgh", 2, 2}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

}  // namespace

// The shell window: its start, drawing, view keys, history keys, the
// history commands, size changes and the mouse drag.
#include "shell_fixture.h"

#include "console/console.h"
#include "console/dialog.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/redraw.h"
#include "desktop/shell/shell_history.h"
#include "desktop/shell/shell_output.h"
#include "desktop/shell/shell_state.h"
#include "desktop/shell/shell_window.h"
#include "platform/pc/pc.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using ShellWindow = ShellTest;

void fillBuffer(int lines) {
    for (int i = 0; i < lines; i++) shellPrintLine(("line " + std::to_string(i)).c_str());
}

// As the main loop does: the press is read, then handed to the window.
void pressTheButton(int column, int row) {
    ShellTest::mouseDown(column, row);
    // Reading the press here leaves only the later movement or release for shellMousePress.
    ASSERT_EQ(readKey(), keyMouseLeftPressed);
}

// For a text of spaces only, find_last_not_of gives npos, and adding 1 wraps it to 0, so the
// result is empty.
std::string trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

TEST_F(ShellWindow, InitCountsTheCapturedScreen) {
    std::memset(DosScreenText, ' ', 12000);
    shellInit(0);
    EXPECT_EQ(lineCount(), 0) << "a blank screen";
    std::memcpy(DosScreenText + 4 * 80, "C:\\> dir", 8);
    DosScreenText[7 * 80 + 79] = 0;  // a NUL counts as text
    DosScreenText[9 * 80 + 3] = '\t';
    shellInit(0);
    EXPECT_EQ(lineCount(), 8);
    EXPECT_EQ(ShellLaunchMode, 2);
    EXPECT_EQ(PageCounter, 0);
}

TEST_F(ShellWindow, InitCountsTheHistory) {
    // Each entry ends in a newline, so three newlines mean three lines.
    std::strcpy(Settings->shellHistory, "dir\ncd ..\nver\n");
    shellInit(0);
    EXPECT_EQ(HistoryLineCount, 3);
    EXPECT_EQ(HistoryPosition, 0);
}

TEST_F(ShellWindow, DrawsTheBufferThenThePromptAndTheLine) {
    shellPrintLine("first");
    shellPrintLine("second");
    type("dir");
    // type only queues the keys, so each is read here and handed to the shell, as the main loop
    // would.
    for (int i = 0; i < 3; i++) shellKey(pcReadKeystroke());
    EXPECT_EQ(trimmed(textRow(0)), "first");
    EXPECT_EQ(trimmed(textRow(1)), "second");
    EXPECT_EQ(trimmed(textRow(2)), "C:\\> dir");
    EXPECT_EQ(trimmed(textRow(3)), "");
}

TEST_F(ShellWindow, ANarrowWindowShowsTheLinesTail) {
    WindowTable[0].width = 20;  // 16 columns: the prompt and 10 characters of the line, and one more cell
    shellRelayout(0);
    EXPECT_EQ(CommandLine.visibleWidth, 10);
    for (char c : std::string("abcdefghijklmno")) shellKey(static_cast<uint8_t>(c));
    // Of the 15 letters the last 10 are shown, f to o. The cell left over at the end gives the
    // cursor a place after the last letter.
    EXPECT_EQ(textRow(0), "C:\\> fghijklmno ");
}

TEST_F(ShellWindow, AWindowTooSmallForTheLineStillTakesCommands) {
    setenv("PROMPT", "a very long prompt that fills the row$g", 1);
    // The echo of this command fills row 0, so the prompt with the new text is on row 1.
    run("rem");
    WindowTable[0].width = 20;
    shellRelayout(0);
    // A negative width means there is no room for the line at all. Nothing of it may be drawn, yet
    // its text is still kept and Enter runs it.
    EXPECT_EQ(CommandLine.visibleWidth, -1);
    for (char c : std::string("ver")) shellKey(static_cast<uint8_t>(c));
    EXPECT_EQ(textRow(1), "a very long prom") << "no command-line characters";
    shellKey(keyEnter);
    EXPECT_EQ(buffer().back(), "DOS version 6.22");
}

// PgUp and PgDn move by 10 lines and the Ctrl forms by 1, so 42 goes to 32 and 31 and then back
// again. The view is held between 0 and the idle position, 60 - 18.
TEST_F(ShellWindow, ViewKeysMoveWithinTheBuffer) {
    fillBuffer(60);  // 19 rows: idle view at 60 - 18
    WindowRecord& w = WindowTable[0];
    ASSERT_EQ(w.kindWord2, 42);
    shellKey(keyPgUp);
    EXPECT_EQ(w.kindWord2, 32);
    shellKey(keyCtrlPgUp);
    EXPECT_EQ(w.kindWord2, 31);
    shellKey(keyCtrlPgDn);
    shellKey(keyPgDn);
    EXPECT_EQ(w.kindWord2, 42);
    shellKey(keyPgDn);
    EXPECT_EQ(w.kindWord2, 42) << "not past the end";
    for (int i = 0; i < 10; i++) shellKey(keyPgUp);
    EXPECT_EQ(w.kindWord2, 0) << "not before the start";
    shellKey('x');
    EXPECT_EQ(w.kindWord2, 42) << "any other key returns to the end";
    EXPECT_STREQ(CommandLine.text, "x");
}

// The history is stored newest first, and the walk is a ring with the empty line between the
// oldest and the newest entry. The fourth Up therefore clears the line, and Down from there goes
// to the oldest.
TEST_F(ShellWindow, UpAndDownWalkTheHistory) {
    std::strcpy(Settings->shellHistory, "newest\nmiddle\noldest\n");
    shellInit(0);
    shellKey(keyUp);
    EXPECT_STREQ(CommandLine.text, "newest");
    EXPECT_EQ(CommandLine.cursor, 6);
    shellKey(keyUp);
    shellKey(keyUp);
    EXPECT_STREQ(CommandLine.text, "oldest");
    shellKey(keyUp);
    EXPECT_STREQ(CommandLine.text, "") << "after the oldest the empty line";
    shellKey(keyDown);
    EXPECT_STREQ(CommandLine.text, "oldest") << "Down from the empty line is the oldest";
    shellKey(keyDown);
    EXPECT_STREQ(CommandLine.text, "middle");
}

TEST_F(ShellWindow, UpWithoutHistoryDoesNothing) {
    shellKey('a');
    shellKey(keyUp);
    EXPECT_STREQ(CommandLine.text, "a");
}

// 126 characters is the most the command line holds, which leaves the 127th position for the
// cursor.
TEST_F(ShellWindow, ALongHistoryLineIsCutToTheLine) {
    std::string longLine(200, 'z');
    std::strcpy(Settings->shellHistory, (longLine + "\n").c_str());
    shellInit(0);
    shellKey(keyUp);
    EXPECT_EQ(std::strlen(CommandLine.text), 126u);
}

TEST_F(ShellWindow, RunHistoryRunsTheChosenLine) {
    run("ver");
    run("pwd");
    // Queued before F3 because the list reads its keys inside that call. With pwd on top as the
    // newest, one Down reaches ver.
    keys({keyDown, keyEnter});  // the second line: ver
    shellKey(keyF3);
    EXPECT_FALSE(starved);
    EXPECT_EQ(buffer().back(), "DOS version 6.22");
    // Running ver again moves it to the front instead of adding a second copy.
    EXPECT_STREQ(Settings->shellHistory, "ver\npwd\n");
}

TEST_F(ShellWindow, RunHistoryWithoutHistoryAsksNothing) {
    shellKey(keyF3);
    EXPECT_FALSE(starved);
    EXPECT_EQ(lineCount(), 0);
}

TEST_F(ShellWindow, ClearHistoryEmptiesItAndSavesIt) {
    run("ver");
    shellClearHistory();
    // The whole field has to be zero, not just its first byte, so no old command text stays behind
    // in the settings.
    for (int i = 0; i < 512; i++) ASSERT_EQ(Settings->shellHistory[i], 0);
    EXPECT_EQ(HistoryLineCount, 0);
    EXPECT_TRUE(hostExists("vesk.cfg"));
    EXPECT_EQ(hostBytes("vesk.cfg").substr(452, 4), std::string(4, '\0'));
}

TEST_F(ShellWindow, ClearHistoryOfALockedShellAsksThePassword) {
    run("ver");
    Settings->desktopLocked = 1;
    WindowTable[0].lockFlag = 1;
    Settings->password[0] = 4;  // some password is set
    // No key is scripted, so the question is answered with Esc. That sets starved and counts as a
    // cancel, which must leave the history as it was.
    shellClearHistory();
    EXPECT_TRUE(starved) << "the password was asked for";
    EXPECT_STREQ(Settings->shellHistory, "ver\n") << "cancelled: kept";
}

TEST_F(ShellWindow, RelayoutKeepsTheCursorAndShowsTheEnd) {
    fillBuffer(60);
    for (char c : std::string("abcdefghij")) shellKey(static_cast<uint8_t>(c));
    shellKey(keyLeft);
    WindowTable[0].height = 13;  // 9 rows
    WindowTable[0].width = 12;   // visible width 2
    shellRelayout(0);
    // Nine rows less the prompt row show 8 buffer lines, so the view starts at 52.
    EXPECT_EQ(WindowTable[0].kindWord2, 60 - 8);
    EXPECT_EQ(CommandLine.visibleWidth, 2);
    EXPECT_EQ(CommandLine.cursor, 9);
    // Twelve columns less 4 for the frame, 5 for the prompt and 1 spare cell leave 2. The cursor
    // at 9 then stands in the spare cell, after characters 7 and 8.
    EXPECT_EQ(CommandLine.firstVisible, 7);
}

TEST_F(ShellWindow, ZoomedTheLineHasTheWholeRow) {
    WindowTable[0].state = stateZoomed;
    shellRelayout(0);
    // The prompt takes 5 of the 80 columns and one cell stays spare, which leaves 74.
    EXPECT_EQ(CommandLine.visibleWidth, 79 - 5);
}

// The buffer moves with the mouse, so pulling down lowers the first line shown to less than 42.
// The release must be queued as well, because shellMousePress follows the drag until the button is
// up.
TEST_F(ShellWindow, DraggingTheMouseScrollsTheBuffer) {
    fillBuffer(60);
    WindowRecord& w = WindowTable[0];
    pressTheButton(10, 10);
    pcHeadlessPushWait(1);  // after the drag began
    mouseMove(10, 12);  // two rows down, 16 mickeys
    mouseUp(10, 12);
    shellMousePress(5, 5);
    EXPECT_LT(w.kindWord2, 42) << "dragging down shows older text";
    EXPECT_FALSE(starved) << "a drag does not run the history";
    EXPECT_EQ(std::string(StatusText).find("Shell buffer"), std::string::npos) << "the status line is back";
}

TEST_F(ShellWindow, AClickWithoutMovingRunsTheHistory) {
    run("ver");
    pressTheButton(10, 10);
    // A release at the place of the press is a click. It opens the same list as F3, and with no
    // key scripted the list gets Esc and sets starved.
    mouseUp(10, 10);
    shellMousePress(5, 5);
    EXPECT_TRUE(starved) << "the history list waited for a choice";
}

}  // namespace

namespace {

// F1 in the shell's lists shows the topic that explains them.
int helpShown = 0;
// The callback is a plain function pointer and carries no state of its own, so the topic goes into
// a file-level variable.
void recordHelp(int topic) { helpShown = topic; }

struct ListHelpCase {
    const char* name;
    const char* line;  // run first; empty for the history list (F3)
    int topic;
};

class ShellListHelp : public ShellTest, public testing::WithParamInterface<ListHelpCase> {};

TEST_P(ShellListHelp, F1ShowsTheTopic) {
    makeFile("A.TXT", "a");
    // Gives the history an entry, because F3 with an empty history opens no list and F1 would stay
    // unread.
    run("ver");
    // The callbacks are global and outlast the test, so the old one is kept and put back before
    // the checks.
    void (*before)(int) = DialogCallbacks.showHelp;
    DialogCallbacks.showHelp = recordHelp;
    helpShown = 0;
    // F1 asks the list for its help and Esc then closes the list. Both must be queued first, since
    // the list runs inside the call below.
    keys({keyF1, keyEsc});
    if (GetParam().line[0] != 0) {
        run(GetParam().line);
    } else {
        shellKey(keyF3);
    }
    DialogCallbacks.showHelp = before;
    EXPECT_EQ(helpShown, GetParam().topic);
    // An empty queue shows that the list opened and took both keys.
    EXPECT_EQ(keysLeft(), 0);
}

// The empty line selects the F3 path in the test body; copying to PRN brings up the printer list
// instead.
INSTANTIATE_TEST_SUITE_P(Lists, ShellListHelp,
                         testing::Values(ListHelpCase{"History", "", 36}, ListHelpCase{"Printer", "copy a.txt prn", 5}),
                         [](const testing::TestParamInfo<ListHelpCase>& info) { return info.param.name; });

}  // namespace

// The buffer, its 150-line limit and the view; paging and the break check.
#include "shell_fixture.h"

#include "console/console.h"
#include "desktop/shell/shell_output.h"
#include "desktop/shell/shell_state.h"
#include "platform/pc/pc.h"

#include <cstring>
#include <string>

namespace {

using ShellOutput = ShellTest;

// The second line starts at byte 80 and has 5 characters, so bytes 85 to 159 must all be NUL.
TEST_F(ShellOutput, ALineIsItsFirstEightyCharactersThenNuls) {
    std::string longer(100, 'x');
    shellPrintLine(longer.c_str());
    shellPrintLine("short");
    ASSERT_EQ(lineCount(), 2);
    EXPECT_EQ(std::memcmp(DosScreenText, longer.data(), 80), 0);
    EXPECT_EQ(std::memcmp(DosScreenText + 80, "short\0\0\0", 8), 0);
    for (int c = 85; c < 160; c++) EXPECT_EQ(DosScreenText[c], 0) << c;
}

TEST_F(ShellOutput, AFullBufferDropsItsFirstLine) {
    for (int i = 0; i < 152; i++) shellPrintLine(("line " + std::to_string(i)).c_str());
    EXPECT_EQ(lineCount(), 150);
    EXPECT_EQ(buffer().front(), "line 2");
    EXPECT_EQ(buffer().back(), "line 151");
}

TEST_F(ShellOutput, TheViewFollowsOutputAndStopsAtTheLimit) {
    WindowRecord& w = WindowTable[0];  // 19 text rows
    for (int i = 0; i < 30; i++) shellPrintLine("x");
    EXPECT_EQ(w.kindWord2, 30 - 18) << "idle: the last 18 lines and the prompt row";
    OutputBusy = 1;
    shellPrintLine("y");
    EXPECT_EQ(w.kindWord2, 31 - 19) << "while a command prints: the last 19 lines";
}

TEST_F(ShellOutput, TheEchoOfAFullBufferShiftsItAndTheViewEndsOnThePrompt) {
    for (int i = 0; i < 150; i++) shellPrintLine(("line " + std::to_string(i)).c_str());
    run("rem");
    EXPECT_EQ(lineCount(), 150);
    EXPECT_EQ(buffer()[0], "line 1");
    EXPECT_EQ(buffer()[149], "C:\\> rem");
    EXPECT_EQ(WindowTable[0].kindWord2, 150 - 18);
    EXPECT_EQ(textRow(18).substr(0, 6), "C:\\>  ") << "the prompt row";
}

TEST_F(ShellOutput, PagePauseWaitsAfterAPageAndShowsMore) {
    // One of the four rows is kept for the More line, so the key is taken on the third call and
    // not earlier.
    setWindowHeight(8);  // 4 text rows: pages of 3
    key('x');
    PageCounter = 0;
    EXPECT_FALSE(shellPagePause());
    EXPECT_FALSE(shellPagePause());
    EXPECT_EQ(keysLeft(), 1) << "no wait before the page is full";
    EXPECT_FALSE(shellPagePause());
    EXPECT_EQ(keysLeft(), 0);
    EXPECT_EQ(buffer().back(), "-- More --");
    EXPECT_EQ(PageCounter, 0);
    EXPECT_FALSE(starved);
}

TEST_F(ShellOutput, CtrlCAtTheMorePauseStops) {
    // Two text rows make a page of one line, so the very first call waits.
    setWindowHeight(6);  // pages of 1
    mouseDown(5, 5);
    key(keyCtrlC);
    EXPECT_TRUE(shellPagePause());
    EXPECT_EQ(keysLeft(), 0) << "the button press was passed over";
}

// With a single row a More line would push out the line just printed, so the wait is silent.
TEST_F(ShellOutput, AOneRowWindowWaitsForEveryLineWithoutMore) {
    setWindowHeight(5);  // 1 text row
    key('x');
    EXPECT_FALSE(shellPagePause());
    EXPECT_EQ(keysLeft(), 0);
    EXPECT_EQ(lineCount(), 0) << "no -- More -- line";
}

TEST_F(ShellOutput, BreakCheckWithoutKeysGoesOn) {
    EXPECT_FALSE(shellBreakCheck());
    EXPECT_EQ(lineCount(), 0);
}

TEST_F(ShellOutput, BreakCheckConsumesTypedAheadKeys) {
    type("abc");
    EXPECT_FALSE(shellBreakCheck());
    EXPECT_EQ(keysLeft(), 0);
}

// Reading stops at Ctrl-C: the a before it is used up and the b after it stays queued.
TEST_F(ShellOutput, CtrlCAborts) {
    keys({'a', keyCtrlC, 'b'});
    EXPECT_TRUE(shellBreakCheck());
    EXPECT_EQ(buffer().back(), "Ctrl-C pressed ... Aborting");
    EXPECT_EQ(keysLeft(), 1);
}

TEST_F(ShellOutput, CtrlSHaltsUntilAKey) {
    // 19 is the code of Ctrl-S. The second one neither ends the halt nor repeats the message, and
    // the button press does not count as a key; only q lets the command go on.
    keys({19, 19});
    mouseDown(5, 5);
    key('q');
    EXPECT_FALSE(shellBreakCheck());
    EXPECT_EQ(buffer(), std::vector<std::string>{"Program halted ... Press any key to continue"}) << "said once";
    EXPECT_EQ(keysLeft(), 0);
    EXPECT_FALSE(starved);
}

TEST_F(ShellOutput, CtrlCEndsAHalt) {
    keys({19, keyCtrlC});
    EXPECT_TRUE(shellBreakCheck());
    EXPECT_EQ(buffer().back(), "Ctrl-C pressed ... Aborting");
}

TEST_F(ShellOutput, WithoutAWindowOnlyTheBufferChanges) {
    std::memset(DosScreenText, ' ', 12000);
    std::memcpy(DosScreenText + 3 * 80, "old", 3);
    WindowTable[0].inUse = 0;
    shellPrintLine("new");
    EXPECT_EQ(std::memcmp(DosScreenText + 4 * 80, "new\0", 4), 0);
}

}  // namespace

/*
 * Runs the desktop in a terminal session, sends it keys and mouse events, and checks what it
 * draws. Most of the cases build on a fixture that creates the sample configuration first; the
 * others start an empty desktop with a chosen height or adapter. Input and drawing run apart from
 * each other, so a step waits for the text that shows the last key was taken before it sends the
 * next. Window positions are read relative to the viewport's top on the status line, because
 * bringing a window to the front may scroll the desktop. The restart cases start the same
 * DesktopRun twice, so that the second start finds what the first one saved.
 */
#include "e2e_support.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using vesk::pty::MouseAction;
using vesk::pty::Outcome;

std::string trimmedRow(DesktopRun& run, int r) {
    // The padding goes, so that a row of nothing but blanks gives an empty string and a cleared
    // row can be compared with "".
    std::string s = run.row(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The sample configuration: A Programs, B DOS Shell, C Editor, D File
// Manager, with the DOS shell in front.
class SampleDesktop : public testing::Test {
protected:
    DesktopRun run;
    // The order matters: the question can be answered only once the desktop is up, and the tests
    // count on the DOS shell being focused when they begin. A failed assertion here keeps the test
    // body from running.
    void SetUp() override {
        ASSERT_EQ(run.start(), 0) << run.session.error();
        ASSERT_TRUE(ok(run.waitReady()));
        ASSERT_TRUE(ok(run.answerSampleQuestion(true)));
        ASSERT_TRUE(ok(waitTitle("DOS Shell")));
    }
    Outcome waitTitle(const std::string& title) { return run.waitFocused(title); }
    // Focus a window with F5 and its letter.
    void focus(char letter, const std::string& title) { ASSERT_NO_FATAL_FAILURE(run.focusWindow(letter, title)); }
    // Counted from 0, while the status line counts from 1: " Line = 1 " is a top of 0. Negative
    // while the status line shows something else, which callers must test for.
    int viewportTop() { return run.statusViewportTop(); }
    // Screen text of what is on row `row` when the viewport is at the top,
    // wherever the status line says the viewport is: the status line and
    // the windows are drawn in the same frame, so waits on this see them
    // agree. Empty while the status line shows something else.
    std::string textBelowTop(int row, int column, int length) {
        // A row scrolls up by as much as the viewport has moved down: with the top at 2, what
        // belongs on row 6 is read from screen row 4.
        int top = viewportTop();
        return top < 0 ? std::string() : run.session.screen().text(row - top, column, length);
    }
    // The viewport's top once the Programs window, not yet moved, is drawn
    // where the status line says.
    int settledTop() {
        // The condition sets this on each try, so the result belongs to the last screen looked at.
        // It stays -1 if the status line never showed a position. The title is looked for at
        // column 16 because the window starts at column 2, is 40 wide and centres its 12
        // characters: 2 + (40 - 12) / 2 = 16. The title row is one below the frame's top edge at
        // row 3.
        int top = -1;
        EXPECT_TRUE(ok(run.session.wait_for(
            [&] {
                top = viewportTop();
                return top >= 0 && textBelowTop(4, 16, 12) == "A - Programs";
            },
            vesk::pty::patience_ms, "the Programs window where the status line says")));
        return top;
    }
    // The texts of the open menu box whose items start at this column.
    std::vector<std::string> menuItems(int column, int width) {
        // The box's left edge is three columns before the item text, so column 5 with width 23
        // means a box from column 2 and 18 cells of text per item. Trailing blanks are dropped but
        // inner ones kept, so the expected strings must have the exact gap before a key name.
        // Without a bottom edge, all rows from 2 to 23 are returned.
        std::vector<std::string> items;
        for (int r = 2; r < 24; r++) {
            std::string cells = run.session.screen().text(r, column - 3, width);
            std::string text = run.session.screen().text(r, column, width - 5);
            // The box's bottom edge ends the list.
            if (cells.find("\xe2\x94\x94") == 0 || cells.find("\xe2\x97\xa2") == 0) break;
            while (!text.empty() && text.back() == ' ') text.pop_back();
            items.push_back(text);
        }
        return items;
    }
    // Waits for the text anywhere on the screen, so it need not be the menu's first item. It must
    // be one that is not showing yet, or the wait ends before the menu is open.
    Outcome waitMenuOpen(const std::string& firstItem) {
        return run.session.wait_text(firstItem);
    }
};

// The last two items are the same for all four windows; what comes before them belongs to the
// focused window. Programs adds nothing of its own.
TEST_F(SampleDesktop, TheFileMenuFollowsTheFocusedWindow) {
    struct Case {
        char letter;
        const char* title;
        std::vector<std::string> items;
    } cases[] = {
        {'B', "DOS Shell", {"Clear history", "Run history   F3", "shutdoWn      F9", "eXit program  F10"}},
        {'C', "Editor", {"Open file     F4", "List history  F3", "shutdoWn      F9", "eXit program  F10"}},
        {'A', "Programs", {"shutdoWn      F9", "eXit program  F10"}},
        {'D',
         "File Manager",
         {"Attribute     A-A", "Copy files    A-C", "clOne files   A-O", "Delete files  A-D", "Edit file     A-E",
          "meNu program  A-N", "Move files    A-M", "Print files   A-P", "Rename file   A-R", "rUn program   A-U",
          "Sort by", "Verify", "shutdoWn      F9", "eXit program  F10"}},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(focus(c.letter, c.title));
        ASSERT_TRUE(run.session.key("Alt-F"));
        // The one text that tells in every case that the menu is open. The list itself is then
        // polled, as the box may still be filling.
        ASSERT_TRUE(ok(waitMenuOpen("shutdoWn")));
        EXPECT_TRUE(becomes(run.session, [&] { return menuItems(5, 23); }, c.items)) << c.title;
        ASSERT_TRUE(run.session.key("Esc"));
        // The old menu has to be gone before the next round, where its "shutdoWn" would pass for
        // the new menu's.
        ASSERT_TRUE(ok(run.session.wait_gone("shutdoWn")));
    }
}

// Walks along the bar with Right from an open menu: Layout, Window, the menu with Index, then
// round to File. The item columns give the boxes' left edges: 11 - 3 = 8 for Layout and 54 - 3 =
// 51 for Window.
TEST_F(SampleDesktop, TheLayoutMenuAndItsNeighbours) {
    ASSERT_TRUE(run.session.key("Alt-L"));
    ASSERT_TRUE(ok(waitMenuOpen("Setup windows")));
    EXPECT_TRUE(becomes(run.session, [&] { return menuItems(11, 23); },
                        std::vector<std::string>{"Lock desktop   F8", "Setup windows", "Menu entries", "Configuration",
                                                 "Design/colors", "Password"}));
    ASSERT_TRUE(run.session.key("Right"));
    ASSERT_TRUE(ok(waitMenuOpen("Previous  S-TAB")));
    EXPECT_TRUE(becomes(run.session, [&] { return menuItems(54, 21); },
                        std::vector<std::string>{"Move", "Size", "Focus        F5", "Next        TAB",
                                                 "Previous  S-TAB", "Icon", "Restore", "Zoom"}));
    ASSERT_TRUE(run.session.key("Right"));
    ASSERT_TRUE(ok(waitMenuOpen("Index")));
    ASSERT_TRUE(run.session.key("Right"));  // wraps to File
    ASSERT_TRUE(ok(waitMenuOpen("shutdoWn")));
    ASSERT_TRUE(run.session.key("Esc"));
}

// The submenu's text is looked for at column 32, three cells in from its box at 29, the same
// distance as in menuItems.
TEST_F(SampleDesktop, SubmenusOpenBesideTheirParentsSelection) {
    ASSERT_TRUE(run.session.key("Alt-L"));
    ASSERT_TRUE(ok(waitMenuOpen("Setup windows")));
    run.session.type("s");  // Setup windows: a submenu beside it
    ASSERT_TRUE(ok(waitMenuOpen("Remove window")));
    // Layout box at column 8, width 23: the submenu at 8 + 23 - 2 = 29,
    // one row below the parent's selected item (row 3).
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().text(4, 32, 10); }, "Add window"));
    run.session.type("a");  // Add window: only Calculator, Calendar and Menu remain
    ASSERT_TRUE(ok(waitMenuOpen("cAlculator")));
    EXPECT_TRUE(ok(run.session.wait_text("Calendar")));
    // Something missing proves nothing on a half-drawn menu, so this comes after both neighbouring
    // entries have been seen.
    EXPECT_FALSE(run.session.screen().contains("File manager"));
    run.session.type("a");  // hot letter a: cAlculator, not Calendar
    ASSERT_TRUE(ok(waitTitle("Calculator")));
}

TEST_F(SampleDesktop, KeyboardMoveAndSize) {
    ASSERT_NO_FATAL_FAILURE(focus('A', "Programs"));
    ASSERT_TRUE(run.session.key("Alt-W"));
    ASSERT_TRUE(ok(waitMenuOpen("Previous  S-TAB")));
    run.session.type("m");
    ASSERT_TRUE(ok(run.session.wait_text("Move at (2,3)")));
    // Three columns right and two rows down from (2,3) give (5,5). The title moves along to column
    // 5 + 14 = 19, on row 5 + 1 = 6.
    run.session.keys("Right Right Right Down Down");
    ASSERT_TRUE(ok(run.session.wait_text("Move at (5,5)")));
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(becomes(run.session, [&] { return textBelowTop(6, 19, 12); }, "A - Programs")) << "moved";
    ASSERT_TRUE(run.session.key("Alt-W"));
    ASSERT_TRUE(ok(waitMenuOpen("Previous  S-TAB")));
    run.session.type("s");
    ASSERT_TRUE(ok(run.session.wait_text("Size at (40,12)")));
    // Two columns and a row less would make the window 38 by 11 if Esc did not drop the change.
    // The title tells the widths apart: at 38 it would be centred at 5 + 13 = 18 instead of 19.
    run.session.keys("Left Left Up Esc");
    ASSERT_TRUE(ok(run.session.wait_gone("Size at")));
    EXPECT_TRUE(becomes(run.session, [&] { return textBelowTop(6, 19, 12); }, "A - Programs")) << "Esc keeps the size";
}

TEST_F(SampleDesktop, MouseDragMovesAndTheCornerResizes) {
    ASSERT_NO_FATAL_FAILURE(focus('A', "Programs"));
    // Focusing may have scrolled the desktop, so the top is read and not assumed. The same value
    // serves for the corner later, which holds only as long as dragging the window does not scroll
    // the viewport.
    int top = settledTop();
    ASSERT_GE(top, 0);
    int row = 3 - top;  // the top frame edge on screen
    // The window follows the pointer's travel, not its position: from column 20 to 30 and two rows
    // down takes it from (2,3) to (12,5).
    run.session.mouse(MouseAction::press, 20, row);
    run.session.mouse(MouseAction::drag, 25, row + 1);
    run.session.mouse(MouseAction::drag, 30, row + 2);
    ASSERT_TRUE(ok(run.session.wait_text("Move at (12,5)")));
    run.session.mouse(MouseAction::release, 30, row + 2);
    ASSERT_TRUE(becomes(run.session, [&] { return textBelowTop(6, 26, 12); }, "A - Programs")) << "dragged";
    // Bottom-right corner: now at (12 + 39, 5 + 11).
    int cornerRow = 16 - top;
    // The last column of a window 40 wide that starts at 12 is 12 + 39 = 51. Dragging it by 4 and
    // 2 turns 40 by 12 into 44 by 14, and the title moves to 12 + (44 - 12) / 2 = 28.
    run.session.mouse(MouseAction::press, 51, cornerRow);
    run.session.mouse(MouseAction::drag, 55, cornerRow + 2);
    ASSERT_TRUE(ok(run.session.wait_text("Size at (44,14)")));
    run.session.mouse(MouseAction::release, 55, cornerRow + 2);
    ASSERT_TRUE(becomes(run.session, [&] { return textBelowTop(6, 28, 12); }, "A - Programs"))
        << "the title centred in the wider frame";
}

TEST_F(SampleDesktop, IconRestoreAndZoom) {
    ASSERT_TRUE(run.session.key("Alt-W"));
    ASSERT_TRUE(ok(waitMenuOpen("Previous  S-TAB")));
    run.session.type("i");
    // The full title has to go first: "B - DOS" is the start of "B - DOS Shell", so the next wait
    // alone would be met by the window that is still open.
    ASSERT_TRUE(ok(run.session.wait_gone("B - DOS Shell")));
    EXPECT_TRUE(ok(run.session.wait_text("B - DOS")));
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(ok(run.session.wait_text("B - DOS Shell")));
    ASSERT_TRUE(run.session.key("Alt-W"));
    ASSERT_TRUE(ok(waitMenuOpen("Previous  S-TAB")));
    run.session.type("z");
    // The mark on the bar's left tells the two states apart. Its cell is given as row 0, column 1;
    // the click further down names the same place as column 1, row 0.
    ASSERT_TRUE(becomes(run.session, [&] { return run.session.screen().cell(0, 1).ch; }, U'\u25A0')) << "zoomed mark";
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().cell(12, 40).ch; }, U' '))
        << "the viewport is the window";
    EXPECT_TRUE(ok(run.session.wait_gone("B - DOS Shell")));
    run.session.click(1, 0);  // the mark toggles back
    ASSERT_TRUE(ok(run.session.wait_text("B - DOS Shell")));
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().cell(0, 1).ch; }, U'\u2261'));
}

TEST_F(SampleDesktop, DesignCascadeChangesTheLookAndItStaysAfterARestart) {
    ASSERT_TRUE(run.session.key("Alt-L"));
    ASSERT_TRUE(ok(waitMenuOpen("Setup windows")));
    // Each choice opens the next menu: design, style, line mode and then colours. The scheme is in
    // force only after the last one.
    run.session.type("d");
    ASSERT_TRUE(ok(waitMenuOpen("Metallic")));
    run.session.type("s");  // Standard
    ASSERT_TRUE(ok(waitMenuOpen("25 line mode")));
    run.session.type("2");
    ASSERT_TRUE(ok(waitMenuOpen("Cyan on blue")));
    run.session.type("c");
    // Scheme 14: the desktop is light shade in bright blue.
    auto shaded = [&] {
        // Row 23 is the one just above the status line, at the left edge, where the bare desktop
        // shows. The screen is fetched anew on each call, so the same check works for the second
        // start too.
        auto c = run.session.screen().cell(23, 0);
        return c.ch == 0x2591u && c.fg.index == 12;
    };
    ASSERT_TRUE(ok(run.session.wait_for(shaded, vesk::pty::patience_ms, "the new scheme")));
    ASSERT_TRUE(run.session.key("F10"));
    // The first run must have ended before the second starts, since the second reads the
    // configuration that the first leaves behind.
    ASSERT_TRUE(run.session.wait_exit(vesk::pty::patience_ms).exited);
    ASSERT_EQ(run.start(), 0);
    ASSERT_TRUE(ok(run.waitReady()));
    EXPECT_TRUE(ok(run.session.wait_for(shaded, vesk::pty::patience_ms, "the scheme after a restart")));
    EXPECT_TRUE(ok(waitTitle("DOS Shell"))) << "the same window in front";
    EXPECT_FALSE(run.session.screen().contains("Create sample configuration?"));
}

TEST_F(SampleDesktop, WindowsStayWhereTheyWereMovedAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(focus('A', "Programs"));
    ASSERT_TRUE(run.session.key("Alt-W"));
    ASSERT_TRUE(ok(waitMenuOpen("Previous  S-TAB")));
    run.session.type("m");
    ASSERT_TRUE(ok(run.session.wait_text("Move at (2,3)")));
    // Two columns right take the window from (2,3) to (4,3), so after the restart its title is
    // expected at column 4 + 14 = 18, still on row 4.
    run.session.keys("Right Right Enter");
    ASSERT_TRUE(ok(run.session.wait_gone("Move at")));
    ASSERT_TRUE(run.session.key("F10"));
    ASSERT_TRUE(run.session.wait_exit(vesk::pty::patience_ms).exited);
    ASSERT_EQ(run.start(), 0);
    ASSERT_TRUE(ok(run.waitReady()));
    ASSERT_TRUE(ok(waitTitle("Programs")));
    EXPECT_TRUE(becomes(run.session, [&] { return textBelowTop(4, 18, 12); }, "A - Programs"));
}

// The menu window a command works on comes to the front where it can be
// seen (the sample's lies far above the DOS shell), and the file manager
// comes back into view after meNu program.
TEST_F(SampleDesktop, TheWindowACommandWorksOnIsInView) {
    ASSERT_TRUE(run.session.key("Alt-L"));
    ASSERT_TRUE(ok(waitMenuOpen("Setup windows")));
    run.session.keys("m a");
    ASSERT_TRUE(ok(run.session.wait_text("Select a program")));
    // Declining the program picker leads on to an empty form. Its fields are the description, the
    // directory and the commands, so the two Tabs below leave the directory blank.
    ASSERT_TRUE(run.session.key("Esc"));
    ASSERT_TRUE(ok(run.session.wait_text("CREATE A MENU ENTRY")));
    EXPECT_TRUE(ok(run.session.wait_text("A - Programs")));
    run.session.type("Pager");
    run.session.keys("Tab Tab");
    run.session.type("less");
    run.session.keys("Tab Enter");
    ASSERT_TRUE(ok(run.session.wait_gone("CREATE A MENU ENTRY")));
    ASSERT_TRUE(ok(waitTitle("Programs")));
    EXPECT_TRUE(ok(run.session.wait_text(" Pager "))) << "the new entry in its window";

    // meNu program on GO.BAT, the first file the file manager lists in
    // C:\VESK once it lists the directory again.
    std::ofstream(run.vesk + "/go.bat") << "@echo off\r\n";
    // The stream above is a temporary, closed at the end of its statement, so go.bat is complete
    // on disk before the file manager is told to read the directory again.
    ASSERT_NO_FATAL_FAILURE(focus('D', "File Manager"));
    run.session.keys("Left Enter Right");
    ASSERT_TRUE(ok(run.session.wait_text("from 2")));
    run.session.keys("Alt-n");
    ASSERT_TRUE(ok(run.session.wait_text("CREATE A MENU ENTRY")));
    EXPECT_TRUE(ok(run.session.wait_text("go.bat")));
    // The form comes already filled in from the chosen file, so three Tabs go past its fields to
    // the button.
    run.session.keys("Tab Tab Tab Enter");
    ASSERT_TRUE(ok(run.session.wait_gone("CREATE A MENU ENTRY")));
    ASSERT_TRUE(ok(waitTitle("File Manager")));
    EXPECT_TRUE(ok(run.session.wait_text("D - File Manager"))) << "the file manager back in view";
}

TEST(EmptyDesktop, AClickOnTheDesktopOpensTheFocusPickerOnlyWithWindows) {
    DesktopRun run;
    ASSERT_TRUE(ok(run.startEmpty()));
    run.session.click(40, 12);
    // The Window menu still works with nothing in it; it opening also
    // shows the click is done with (a picker would have taken the key).
    ASSERT_TRUE(run.session.key("Alt-W"));
    ASSERT_TRUE(ok(run.session.wait_text("Previous  S-TAB")));
    EXPECT_FALSE(run.session.screen().contains("Switch window focus to?")) << "no windows: nothing to pick";
    // Move without a window has nothing to work on: the menu closes and the empty desktop stays.
    run.session.type("m");
    EXPECT_TRUE(ok(run.session.wait_gone("Previous  S-TAB")));
    EXPECT_TRUE(ok(run.session.wait_text("Vesk Desktop 1.0")));
}

}  // namespace

namespace {

TEST_F(SampleDesktop, AClickOnTheDesktopOpensTheFocusPicker) {
    run.session.click(70, 20);
    ASSERT_TRUE(ok(run.session.wait_text("Switch window focus to?")));
    EXPECT_TRUE(ok(run.session.wait_text("B - DOS Shell"))) << "the focused window first";
    ASSERT_TRUE(run.session.key("Esc"));
}

TEST_F(SampleDesktop, DraggingTheDesktopScrollsIt) {
    int before = -1;
    ASSERT_TRUE(ok(run.session.wait_for([&] { return (before = viewportTop()) >= 0; }, vesk::pty::patience_ms,
                                        "the status line")));
    ASSERT_GT(before, 2);
    run.session.mouse(MouseAction::press, 70, 20);
    run.session.mouse(MouseAction::drag, 70, 21);  // 8 mickeys down: 4 rows up on 25 lines
    run.session.mouse(MouseAction::release, 70, 21);
    // The viewport moves against the pointer. With a top of 10 the status line shows 11, and after
    // the drag it must show 10 + 1 - 4 = 7.
    std::string want = " Line = " + std::to_string(before + 1 - 4) + " ";
    EXPECT_TRUE(ok(run.waitRowStarts(24, want)));
    EXPECT_FALSE(run.session.screen().contains("Switch window focus to?")) << "the mouse moved: no picker";
}

TEST_F(SampleDesktop, F9SavesAndSaysSo) {
    ASSERT_TRUE(run.session.key("F9"));
    ASSERT_TRUE(ok(run.session.wait_text("Buffers saved ... Shutdown computer now")));
    EXPECT_TRUE(ok(run.session.wait_text("Press any key to continue")));
    ASSERT_TRUE(run.session.key("Enter"));
    EXPECT_TRUE(ok(run.session.wait_gone("Buffers saved")));
    EXPECT_TRUE(ok(run.session.wait_text("B - DOS Shell"))) << "the desktop as it was";
}

TEST(TallDesktop, SwitchingBetween50And25LinesWorksLive) {
    DesktopRun run;
    ASSERT_EQ(run.start(50), 0);
    ASSERT_TRUE(ok(run.waitReady()));
    ASSERT_TRUE(ok(run.answerSampleQuestion(false)));
    EXPECT_TRUE(ok(run.waitRowStarts(49, " Line = 1 ")));
    ASSERT_TRUE(run.session.key("Alt-End"));
    ASSERT_TRUE(ok(run.waitRowStarts(49, " Line = 100 ")));
    ASSERT_TRUE(run.session.key("Alt-L"));
    ASSERT_TRUE(ok(run.session.wait_text("Design/colors")));
    run.session.type("d");
    ASSERT_TRUE(ok(run.session.wait_text("Metallic")));
    run.session.type("m");
    ASSERT_TRUE(ok(run.session.wait_text("50 line mode")));
    run.session.type("2");
    // 25 lines in the middle of the 50-row terminal: rows 12 to 36.
    ASSERT_TRUE(ok(run.waitRowStarts(36, " Line = 1 ")));
    // The menu bar is on the first of the 25 lines, (50 - 25) / 2 = 12 rows down. Rows 11 and 37
    // are the nearest ones outside and would show leftovers of the 50-line screen.
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().text(12, 3, 12); }, "File  Layout"));
    EXPECT_TRUE(becomes(run.session, [&] { return trimmedRow(run, 11); }, ""))
        << "the rows around the screen are cleared";
    EXPECT_TRUE(becomes(run.session, [&] { return trimmedRow(run, 37); }, ""));
    run.session.key("Alt-L");
    ASSERT_TRUE(ok(run.session.wait_text("Design/colors")));
    run.session.keys("d m 5");
    EXPECT_TRUE(ok(run.waitRowStarts(49, " Line = 1 ")));
}

TEST(PlainAdapter, OnlyThreeStylesAndNoLineModes) {
    DesktopRun run;
    ASSERT_TRUE(ok(run.startEmpty(25, 80, {"VESK_ADAPTER=cga"})));
    // A fresh configuration on a plain colour card is scheme 13.
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().cell(10, 10).ch; }, U'\u2592'));
    ASSERT_TRUE(run.session.key("Alt-L"));
    ASSERT_TRUE(ok(run.session.wait_text("Design/colors")));
    run.session.type("d");
    // Waiting for a style that this adapter does offer makes sure the menu is drawn before the
    // missing ones are checked.
    ASSERT_TRUE(ok(run.session.wait_text("Austere")));
    EXPECT_FALSE(run.session.screen().contains("Metallic"));
    EXPECT_FALSE(run.session.screen().contains("Rounded"));
    run.session.type("p");  // Parallel: straight to the colours
    ASSERT_TRUE(ok(run.session.wait_text("Grey on blue")));
    // With no line modes to choose from, the colours come straight after the style.
    EXPECT_FALSE(run.session.screen().contains("line mode"));
    run.session.type("g");  // scheme 11: solid dark grey fill
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().cell(10, 10).ch; }, U'\u2588')) << "scheme 11";
}

TEST(MonochromeScreen, EveryStyleGivesAMonochromeScheme) {
    DesktopRun run;
    ASSERT_TRUE(ok(run.startEmpty(50, 80, {"VESK_ADAPTER=mono"})));
    EXPECT_TRUE(ok(run.waitRowStarts(49, " Line = 1 ")));
    ASSERT_TRUE(run.session.key("Alt-L"));
    ASSERT_TRUE(ok(run.session.wait_text("Design/colors")));
    // On this screen the line mode is the last choice, so the scheme applies without a colour
    // menu. The status line lands on row 12 + 24 = 36, and row 22 is within the centred part.
    run.session.keys("d a 2");  // Austere, 25 lines: scheme 8, light shade, centred in the 50 rows
    EXPECT_TRUE(ok(run.session.wait_for(
        [&] { return run.row(36).rfind(" Line = 1 ", 0) == 0 && run.session.screen().cell(22, 10).ch == 0x2591u; },
        vesk::pty::patience_ms, "scheme 8")));
    EXPECT_FALSE(run.session.screen().contains("Blue on cyan")) << "no colour sets on a monochrome screen";
}

}  // namespace

namespace {

TEST(TallDesktop, The50LineModeFollowsTheTerminalsHeight) {
    DesktopRun run;
    ASSERT_TRUE(ok(run.startEmpty(25)));
    // The fresh configuration wants 50 lines; 25 rows only fit 25.
    EXPECT_TRUE(ok(run.waitRowStarts(24, " Line = 1 ")));
    run.session.resize(50, 80);
    ASSERT_TRUE(ok(run.waitRowStarts(49, " Line = 1 ")));
    // 40 rows are too few for 50 lines, so the desktop falls back to 25. It starts at (40 - 25) /
    // 2 = 7, rounded down, which puts the status line on 7 + 24 = 31.
    run.session.resize(40, 80);
    // 25 lines centred in the 40 rows: rows 7 to 31.
    ASSERT_TRUE(ok(run.waitRowStarts(31, " Line = 1 ")));
    EXPECT_FALSE(run.session.screen().contains("needs a terminal"));
}

}  // namespace

/*
 * Exercises the window table, where slot 0 is the window in front and the used slots are packed
 * from there towards the back. The tests create windows, change their order or state through the
 * window commands, and then read the table directly. Position follows the window's id, which stays
 * with it while its slot changes. Table, viewport and screen height are globals, so the loops over
 * several screen heights wipe the table and reset the viewport themselves.
 */
#include "desktop_fixture.h"

#include "console/screen.h"
#include "desktop/core/config.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/filemgr/file_manager_window.h"
#include "desktop/menus/window_commands.h"
#include "platform/pc/pc.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

class WindowTableTest : public DesktopTest {
protected:
    // Each window is created in front of the earlier ones, so afterwards the titles run backwards:
    // three windows give W2, W1, W0.
    void addWindows(int n) {
        for (int i = 0; i < n; i++) {
            std::string title = "W" + std::to_string(i);
            createWindow(findFreeSlot(), title.c_str(), 0, 0);
        }
    }
    // Titles from front to back. It stops at the first unused slot, so a gap in the table shows up
    // as missing titles.
    std::vector<std::string> order() {
        std::vector<std::string> titles;
        for (int s = 0; s < windowSlots && WindowTable[s].inUse; s++) titles.push_back(WindowTable[s].title);
        return titles;
    }
};

// Id 0 goes to column 2, row 3, and id 1 lies 12 columns and 28 rows further on, at 14, 31.
TEST_F(WindowTableTest, NewWindowsArePlacedByTheirId) {
    addWindows(2);
    const WindowRecord& first = WindowTable[1];  // the second window is in front
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(first.x, 2);
    EXPECT_EQ(first.y, 3);
    EXPECT_EQ(first.width, 40);
    EXPECT_EQ(first.height, 12);
    const WindowRecord& second = WindowTable[0];
    EXPECT_EQ(second.id, 1);
    EXPECT_EQ(second.x, 14);
    EXPECT_EQ(second.y, 31);
}

TEST_F(WindowTableTest, TheSmallestFreeIdIsReused) {
    addWindows(3);
    // Slot and id happen to agree here: with W2, W1, W0 in the table, slot 1 holds id 1. Removing
    // it leaves ids 0 and 2, so the new window takes 1 and not 3.
    bringToFront(1);  // id 1
    removeWindow();
    createWindow(findFreeSlot(), "again", 0, 0);
    EXPECT_EQ(WindowTable[0].id, 1);
}

TEST_F(WindowTableTest, NextAndPreviousRotateTheFocusOrder) {
    addWindows(3);  // front to back: W2 W1 W0
    EXPECT_EQ(order(), (std::vector<std::string>{"W2", "W1", "W0"}));
    // Next sends the front window to the back and previous fetches the last one to the front, so
    // the pair cancels out. Bringing a slot forward moves the windows ahead of it back by one.
    nextWindow();
    EXPECT_EQ(order(), (std::vector<std::string>{"W1", "W0", "W2"}));
    previousWindow();
    EXPECT_EQ(order(), (std::vector<std::string>{"W2", "W1", "W0"}));
    bringToFront(2);
    EXPECT_EQ(order(), (std::vector<std::string>{"W0", "W2", "W1"}));
    bringToFront(20);  // clamped to the last window
    EXPECT_EQ(order(), (std::vector<std::string>{"W1", "W0", "W2"}));
}

TEST_F(WindowTableTest, WithOneWindowNextAndPreviousDoNothing) {
    addWindows(1);
    nextWindow();
    previousWindow();
    EXPECT_EQ(order(), std::vector<std::string>{"W0"});
}

TEST_F(WindowTableTest, RemovingTheFocusedWindowKeepsTheSlotsPacked) {
    addWindows(3);
    removeWindow();
    EXPECT_EQ(order(), (std::vector<std::string>{"W1", "W0"}));
    // The windows behind move up by one slot, so the slot that falls free is the last one and not
    // slot 0.
    EXPECT_FALSE(WindowTable[2].inUse);
    removeWindow();
    removeWindow();
    EXPECT_FALSE(WindowTable[0].inUse);
}

TEST_F(WindowTableTest, AFullTableSaysSoAndCreatesNothing) {
    addWindows(windowSlots);
    // Queued before the call because findFreeSlot shows its message and waits for a key before it
    // returns -1.
    pcHeadlessPushKeystroke(0x011B);  // dismisses the message
    EXPECT_EQ(findFreeSlot(), -1);
    EXPECT_EQ(pcHeadlessPending(), 0) << "the message waited for a key";
    bool seen = false;
    for (int r = 0; r < ScreenRows && !seen; r++) {
        std::string row;
        for (int c = 0; c < 80; c++) row += static_cast<char>(pcVideoCells()[r * 80 + c].ch);
        seen = row.find("Cannot create more than 20 windows.") != std::string::npos;
    }
    EXPECT_FALSE(seen) << "the screen is restored after the message";
}

TEST_F(WindowTableTest, EnsureVisibleScrollsTheWindowIntoView) {
    addWindows(2);  // W1 at row 31, 12 rows high
    ViewportTop = 0;
    ensureVisible();
    // The window starts at row 31, so a top of 29 puts it on screen row 2.
    EXPECT_EQ(ViewportTop, 29) << "a window that fits lands on the second desktop row";
    WindowTable[0].height = 40;
    ViewportTop = 0;
    ensureVisible();
    // 40 rows do not fit on a 25-row screen, so the window's top goes one row higher, to screen
    // row 1, to show as much as possible.
    EXPECT_EQ(ViewportTop, 30);
    WindowTable[0].y = 146;
    WindowTable[0].height = 5;
    ensureVisible();
    // Two rows above 146 would be 144, but the viewport stops at 124, where 25 rows reach down to
    // row 148.
    EXPECT_EQ(ViewportTop, 124) << "kept within the desktop";
}

// Every new window lands in view, the fifth (row 115) too, on each of the
// screen heights the desktop runs with.
TEST_F(WindowTableTest, ANewWindowIsScrolledIntoView) {
    for (int rows : {24, 25, 43, 50}) {
        // Wiping the table makes the ids start at 0 again, so each screen height sees the same
        // eight positions.
        std::memset(WindowTable, 0, sizeof(WindowRecord) * windowSlots);
        ScreenRows = rows;
        ViewportTop = 0;
        for (int i = 0; i < 8; i++) {
            createWindow(findFreeSlot(), "W", 0, 0);
            const WindowRecord& w = WindowTable[0];
            // The two bounds keep the window off the first and last screen rows. The viewport is
            // left where the previous window put it, so scrolling is tried from different starting
            // points.
            EXPECT_GE(w.y, ViewportTop + 1) << rows << " rows, window " << i;
            EXPECT_LE(w.y + w.height - 1, ViewportTop + rows - 2) << rows << " rows, window " << i << " at " << w.y;
        }
    }
    // The height was set by hand, so it is put back to the usual 25 rows.
    ScreenRows = 25;
}

// A new file manager is tall enough to show its panes (an interior of 12
// rows, or half the screen where that is more), 60 wide at half the
// column of its id, and in view, on every screen height and for the
// first id and the last.
TEST_F(WindowTableTest, ANewFileManagerShowsItsPanes) {
    struct Case {
        int rows, windowsBefore, x, y, height;
    } cases[] = {
        {24, 0, 1, 3, 16},   {25, 0, 1, 3, 16},   {43, 0, 1, 3, 21},   {50, 0, 1, 3, 25},
        {24, 25, 7, 53, 16}, {25, 25, 7, 53, 16}, {43, 25, 7, 98, 21}, {50, 25, 7, 118, 25},
    };
    for (const Case& c : cases) {
        std::memset(WindowTable, 0, sizeof(WindowRecord) * windowSlots);
        ScreenRows = c.rows;
        ViewportTop = 0;
        // The windows made first take ids 0 to 24, which leaves id 25 for the file manager.
        addWindows(c.windowsBefore);
        ASSERT_EQ(createAccessoryWindow(kindFileManager), 0);
        const WindowRecord& w = WindowTable[0];
        std::string at = std::to_string(c.rows) + " rows, id " + std::to_string(w.id);
        EXPECT_EQ(w.kind, kindFileManager) << at;
        EXPECT_EQ(w.x, c.x) << at;
        EXPECT_EQ(w.y, c.y) << at;
        EXPECT_EQ(w.width, 60) << at;
        // Half of 24 or 25 rows is 12, so the interior of 12 decides and the window is 16 high.
        // With 43 and 50 rows the halves, 21 and 25, are larger and win.
        EXPECT_EQ(w.height, c.height) << at;
        EXPECT_GE(fileManagerListRows(), 5) << at;
        EXPECT_GE(w.y, ViewportTop + 1) << at;
        EXPECT_LE(w.y + w.height - 1, ViewportTop + c.rows - 2) << at << ": in view";
        EXPECT_LE(w.y + w.height, 148) << at;
    }
    ScreenRows = 25;
}

// The height is for a new window only: one stored smaller keeps its size.
TEST_F(WindowTableTest, AStoredFileManagerKeepsItsSize) {
    ASSERT_EQ(createAccessoryWindow(kindFileManager), 0);
    WindowTable[0].height = 12;
    saveWindows();
    // Clears the table so that the height found afterwards can come only from the stored file.
    std::memset(WindowTable, 0, sizeof(WindowRecord) * windowSlots);
    load();
    EXPECT_EQ(WindowTable[0].kind, kindFileManager);
    EXPECT_EQ(WindowTable[0].height, 12);
}

TEST_F(WindowTableTest, RestoreBringsAWindowBackOntoTheDesktop) {
    addWindows(1);
    WindowRecord& w = WindowTable[0];
    w.state = stateIcon;
    w.x = 75;
    w.y = 145;
    restoreWindow();
    EXPECT_EQ(w.state, stateNormal);
    // The window is 40 wide and 12 high, so column 75 is pulled back to 80 - 40 = 40 and row 145
    // to 148 - 12 = 136.
    EXPECT_EQ(w.x, 40);
    EXPECT_EQ(w.y, 136);
}

TEST_F(WindowTableTest, IconAndZoomChangeOnlyTheState) {
    addWindows(1);
    iconWindow();
    EXPECT_EQ(WindowTable[0].state, stateIcon);
    zoomWindow();
    EXPECT_EQ(WindowTable[0].state, stateZoomed);
    // The normal width survives both changes, so the window can return to its old size.
    EXPECT_EQ(WindowTable[0].width, 40);
}

TEST_F(WindowTableTest, CreatingAWindowSavesTheTable) {
    addWindows(1);
    std::string cfg = fileBytes("vesk.cfg");
    // The table starts at byte 1508 and takes 1248 bytes, which ends it at 2756. A record begins
    // with its title and has its in-use byte at offset 24.
    ASSERT_GE(cfg.size(), 2756u);
    EXPECT_EQ(cfg.substr(1508, 2), "W0");
    EXPECT_EQ(cfg[1508 + 24], 1) << "in use";
}

}  // namespace

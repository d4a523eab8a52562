// Cursor movement and scrolling in a pane, the focus between panes and
// type-ahead.
#include "tests/filemgr/filemgr_fixture.h"

#include "desktop/core/desktop_settings.h"
#include "desktop/filemgr/drives.h"
#include "desktop/filemgr/pane_views.h"

#include <string>

// Checks the arithmetic of a single pane first, then the rules between panes on real directories.
// The first test needs no drive: each case is a view given as top, count and cursor, a move, and
// the view expected, so "page down again" takes cursor 4 to 8 and top to 4, which keeps the cursor
// on the fifth row. The later tests make files on C:, let listDirectory load them and set the
// shared FileManager state by hand before calling the function under test. What they set must come
// after listDirectory or not depend on it.
TEST(PaneMoves, CursorAndViewFollowTheRules) {
    // Five rows shown: the page step is 4.
    struct Case {
        const char* what;
        PaneView start;
        void (*move)(PaneView*);
        PaneView end;
    } cases[] = {
        {"down one", {0, 10, 0}, [](PaneView* v) { paneDown(v, 1, 5); }, {0, 10, 1}},
        {"down past the page", {0, 10, 4}, [](PaneView* v) { paneDown(v, 1, 5); }, {1, 10, 5}},
        {"down beyond the end", {5, 10, 8}, [](PaneView* v) { paneDown(v, 5, 5); }, {5, 10, 9}},
        {"up into the view", {5, 10, 6}, [](PaneView* v) { paneUp(v, 3); }, {3, 10, 3}},
        {"up below zero", {0, 10, 2}, [](PaneView* v) { paneUp(v, 9); }, {0, 10, 0}},
        {"page down", {0, 10, 0}, [](PaneView* v) { panePageDown(v, 5); }, {0, 10, 4}},
        {"page down again", {0, 10, 4}, [](PaneView* v) { panePageDown(v, 5); }, {4, 10, 8}},
        {"page up", {4, 10, 8}, [](PaneView* v) { panePageUp(v, 5); }, {4, 10, 4}},
        {"end", {0, 10, 0}, [](PaneView* v) { paneEnd(v, 5); }, {5, 10, 9}},
        {"home", {5, 10, 9}, [](PaneView* v) { paneHome(v); }, {0, 10, 0}},
        {"empty pane", {0, 0, 0}, [](PaneView* v) { paneEnd(v, 5); }, {0, 0, 0}},
        {"no page step", {0, 10, 0}, [](PaneView* v) { paneDown(v, 3, 1); }, {0, 10, 0}},
        {"step to below", {0, 10, 0}, [](PaneView* v) { paneStepTo(v, 7, 5); }, {3, 10, 7}},
        {"step to above", {3, 10, 7}, [](PaneView* v) { paneStepTo(v, 1, 5); }, {1, 10, 1}},
    };
    for (const Case& k : cases) {
        PaneView view = k.start;
        k.move(&view);
        EXPECT_EQ(view.top, k.end.top) << k.what;
        EXPECT_EQ(view.cursor, k.end.cursor) << k.what;
    }
}

class Panes : public FileManagerTest {};

TEST_F(Panes, EmptyPanesAreSkipped) {
    makeDirectory(driveC, "nofiles/sub");
    // The drives pane gets its count by hand, so that the file pane is the one left empty.
    FileManager.views[paneDrives].count = presentDriveCount;
    // The directory holds one subdirectory and no file; the zero below shows that subdirectories
    // do not count for the file pane.
    listDirectory("C:\\NOFILES");
    EXPECT_EQ(fileCount(), 0);
    FileManager.pane = paneDirectories;
    focusNextPane();
    EXPECT_EQ(FileManager.pane, paneDrives) << "Right from the directories skips the empty file pane";
    focusPreviousPane();
    EXPECT_EQ(FileManager.pane, paneDirectories) << "Left from the drives wraps past the files";
    FileManager.pane = paneFiles;
    // Focus that already sits on the empty file pane is moved as well, not just focus that is
    // about to enter it.
    applyEmptyPaneRule();
    EXPECT_EQ(FileManager.pane, paneDirectories);
}

TEST_F(Panes, TypeAhead) {
    makeDirectory(driveC, "t");
    for (const char* name : {"apple", "banana", "bravo", "cherry", "beta"}) makeFile(driveC, std::string("t/") + name);
    Settings->fileSortMode = 0;
    listDirectory("C:\\T");  // APPLE BANANA BETA BRAVO CHERRY
    FileManager.views[paneDrives].count = presentDriveCount;
    FileManager.pane = paneFiles;
    struct Case {
        int32_t cursor;
        char typed;
        int32_t target;
    } cases[] = {{0, 'b', 1}, {1, 'b', 2}, {3, 'b', 1}, {4, 'B', 1}, {2, 'z', 2}, {0, 'c', 4}, {4, 'a', 0}};
    // The search starts after the cursor and wraps. From BANANA (1) a 'b' leads to BETA (2), and
    // from BRAVO (3) it goes round past CHERRY and APPLE to BANANA (1). Case does not matter, and
    // without a match the cursor's own index comes back, as for 'z' at 2.
    for (const Case& k : cases) {
        FileManager.views[paneFiles].cursor = k.cursor;
        EXPECT_EQ(typeAheadTarget(k.typed), k.target) << k.cursor << " " << k.typed;
    }
    FileManager.pane = paneDrives;  // C: D: Z: present
    EXPECT_EQ(typeAheadTarget('d'), 1);
    EXPECT_EQ(typeAheadTarget('q'), presentDriveCount) << "a drive not present leads past the last one";
    PaneView& drives = FileManager.views[paneDrives];
    drives.cursor = 0;
    // With three drives the target for 'q' is 3, one past the last index. paneStepTo limits it, so
    // the cursor lands on 2.
    paneStepTo(&drives, typeAheadTarget('q'), 10);
    EXPECT_EQ(drives.cursor, presentDriveCount - 1);
}

TEST_F(Panes, FileCursorAndRefit) {
    makeDirectory(driveC, "t");
    for (int i = 0; i < 30; i++) makeFile(driveC, "t/f" + std::to_string(10 + i));
    listDirectory("C:\\T");
    // The cursor put on file 20, then the window sized to show other rows:
    // none at all (too small for the panes), one, five, twelve.
    struct Case {
        int setRows, refitRows;
        int32_t top;
    } cases[] = {{5, 12, 9}, {5, 0, 20}, {5, 1, 20}, {0, 12, 9}, {1, 5, 16}, {0, 0, 20}};
    // The refit puts the cursor on the last row shown: with 12 rows the top is 20 - 11 = 9, with 5
    // rows it is 20 - 4 = 16. With one row or none the top is the cursor itself, 20, so a window
    // too small for the panes does not lose the place.
    for (const Case& k : cases) {
        setFileCursor(20, k.setRows);
        EXPECT_EQ(FileManager.views[paneFiles].cursor, 20) << k.setRows;
        refitViews(k.refitRows);
        EXPECT_EQ(FileManager.views[paneFiles].cursor, 20) << k.setRows << " then " << k.refitRows;
        EXPECT_EQ(FileManager.views[paneFiles].top, k.top) << k.setRows << " then " << k.refitRows;
    }
    setFileCursor(40, 0);
    EXPECT_EQ(FileManager.views[paneFiles].cursor, 29) << "not beyond the last file";
}

// Clicks in the window: the command bar, the three lists and their
// scroll bars.
#include "desktop/filemgr/file_manager_window.h"

#include "console/dialog.h"
#include "console/input.h"
#include "console/screen.h"
#include "console/scroll_bar.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/filemgr/file_list.h"
#include "desktop/filemgr/pane_views.h"

#include <cstring>

namespace {

// Interior size as the click rules count it: a zoomed window is 78 wide.
void interiorSize(int* width, int* height) {
    // A normal window of 80 by 25 counts as 76 by 21.
    const WindowRecord& w = focusedWindow();
    if (w.state == stateZoomed) {
        *width = 78;
        *height = ScreenRows - 2;
    } else {
        *width = w.width - 4;
        *height = w.height - 4;
    }
}

// Each label takes its length plus two columns: in the drive pane "Deldrive" answers to columns 1
// to 10 and "Room" to 11 to 16. The first label that would end beyond width + 2 stops the search,
// so neither it nor any after it can be clicked.
void clickCommandBar(int column, int width) {
    int at = 1;  // click columns count from 1
    for (int n = 0; n < fileManagerCommandCount; ++n) {
        if (CommandBar[n].pane != FileManager.pane) continue;
        int length = static_cast<int>(std::strlen(CommandBar[n].label)) + 2;
        int last = at + length - 1;
        if (last > width + 2) return;
        if (column >= at && column <= last) {
            runFileManagerCommand(n);
            return;
        }
        at += length;
    }
}

// An empty pane does not take the focus.
void focusPane(int pane) {
    if (FileManager.views[pane].count > 0) FileManager.pane = static_cast<int16_t>(pane);
}

// The same as Enter on the item, for the drive and directory panes.
void actOnItem() { fileManagerKey(keyEnter); }

// The first click on another pane only moves the focus there. After that, a click in the file pane
// flips the mark, while a drive or directory opens only when the cursor was already on it.
void clickList(int pane, int listRow, int rows) {
    if (FileManager.pane != pane) {
        focusPane(pane);
        return;
    }
    PaneView& view = FileManager.views[pane];
    int32_t item = view.top + listRow;
    if (item >= view.count) return;
    // Must be read before paneStepTo moves the cursor.
    bool wasCursor = item == view.cursor;
    paneStepTo(&view, item, rows);
    if (pane == paneFiles) {
        FileEntry* entry = fileAt(item);
        entry->marked = entry->marked ? 0 : 1;
        updateStatusLine();
    } else if (wasCursor) {
        actOnItem();
    }
}

void clickScrollBar(int pane, int listRow, int rows) {
    if (FileManager.pane != pane) {
        FileManager.pane = static_cast<int16_t>(pane);
        return;
    }
    PaneView& view = FileManager.views[pane];
    // The ends of the bar step by one and the rows between jump: with 14 rows, 0 goes up, 13 goes
    // down, and 1 to 12 become track positions 0 to 11 of 12.
    if (listRow == 0) paneUp(&view, 1);
    else if (listRow == rows - 1) paneDown(&view, 1, rows);
    else paneStepTo(&view, scrollBarPosition(view.count, view.cursor, listRow - 1, rows - 2), rows);
}

}  // namespace

void fileManagerWheel(int slot, int rows) {
    // The window comes from the slot and not from the focus, since the wheel may turn over a
    // window behind.
    const WindowRecord& w = WindowTable[slot];
    int listRows = fileManagerListRows();
    if (listRows <= 1) {
        scrollViewport(rows);
        return;
    }
    int c, r;
    mousePosition(&c, &r);
    // Columns as clicks count them: 1 at the first column drawn in.
    int column = w.state == stateZoomed ? c + 1 : c - w.x - 1;
    // Columns between the panes, such as 6 and 26, keep this default. Scrolling another pane does
    // not focus it.
    int pane = FileManager.pane;
    if (column >= 1 && column <= 5) pane = paneDrives;
    else if (column >= 7 && column <= 25) pane = paneDirectories;
    else if (column >= 27 && column <= 75) pane = paneFiles;
    PaneView& view = FileManager.views[pane];
    ListPosition list = {view.cursor, view.top, view.count, listRows};
    listScroll(&list, rows);
    view.cursor = list.selected;
    view.top = list.firstVisible;
    RedrawLevel = slot == 0 ? redrawFocusedWindow : redrawAll;
}

void fileManagerClick(int column, int row) {
    int width;
    int height;
    interiorSize(&width, &height);
    if (height <= 2) return;
    RedrawLevel = redrawFocusedWindow;
    // At height 21 the command bar is row 19 and the lists are rows 2 to 15, which makes 14 list
    // rows.
    if (row == height - 2) {
        clickCommandBar(column, width);
        updateStatusLine();
        // Also needed when the click hit no label and no command ran.
        FileManager.activeCommand = -1;
        applyEmptyPaneRule();
        return;
    }
    if (height <= 8 || row < 2 || row > height - 6) return;
    int listRow = row - 2;
    int rows = height - 7;
    // The file pane's scroll bar is tested before its list, because in a window narrower than 75
    // it stands inside the list's range: at width 60 it is column 60.
    if (column >= 1 && column <= 4) clickList(paneDrives, listRow, rows);
    else if (column == 5) clickScrollBar(paneDrives, listRow, rows);
    else if (column >= 7 && column <= 24) clickList(paneDirectories, listRow, rows);
    else if (column == 25) clickScrollBar(paneDirectories, listRow, rows);
    else if (width > 28 && column == (width < 75 ? width : 75)) clickScrollBar(paneFiles, listRow, rows);
    else if (column >= 27 && column <= 74) clickList(paneFiles, listRow, rows);
}

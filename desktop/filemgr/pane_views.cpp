/*
 * Moves the cursor and scroll position of the views in FileManager.views, and the focus in
 * FileManager.pane. The stepping functions come down to paneUp and paneDown, which clamp the step
 * and scroll no further than the cursor needs. Placing a cursor starts again from the top, and
 * typeAheadTarget moves nothing but returns an index.
 */
#include "desktop/filemgr/pane_views.h"

#include "desktop/filemgr/drives.h"

namespace {

constexpr int focusTries = 7;

bool paneEmpty(int pane) { return FileManager.views[pane].count == 0; }

// Leaves the current pane even when it has items. Adding paneCount keeps the remainder from going
// negative: with three panes, -1 from pane 0 gives 2. The limit on tries ends the loop when every
// pane is empty.
void stepFocus(int direction) {
    int pane = FileManager.pane;
    for (int tries = 0; tries < focusTries; ++tries) {
        pane = (pane + direction + paneCount) % paneCount;
        if (!paneEmpty(pane)) break;
    }
    FileManager.pane = static_cast<int16_t>(pane);
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text of item i of the directory or file pane.
const char* itemText(int pane, int32_t i) {
    return pane == paneDirectories ? fileEntryAt(i)->text : fileAt(i)->text;
}

}  // namespace

void paneUp(PaneView* view, int32_t n) {
    if (n > view->cursor) n = view->cursor;
    if (n > 0) view->cursor -= n;
    if (view->cursor < view->top) view->top = view->cursor;
}

// Rows top to top + page are visible. With 10 rows, top 0 and a step from 5 to 12, page is 9 and
// top becomes 3, so the cursor is on the last row. In an empty view room is -1 and the cursor
// stays.
void paneDown(PaneView* view, int32_t n, int visibleRows) {
    int page = visibleRows - 1;
    if (page <= 0) return;
    int32_t room = view->count - 1 - view->cursor;
    if (n > room) n = room;
    if (n > 0) view->cursor += n;
    if (view->cursor > view->top + page) view->top = view->cursor - page;
    if (view->top < 0) view->top = 0;
}

void paneHome(PaneView* view) { paneUp(view, view->count); }
void paneEnd(PaneView* view, int visibleRows) { paneDown(view, view->count, visibleRows); }
void panePageUp(PaneView* view, int visibleRows) { paneUp(view, visibleRows - 1); }
void panePageDown(PaneView* view, int visibleRows) { paneDown(view, visibleRows - 1, visibleRows); }

void paneStepTo(PaneView* view, int32_t target, int visibleRows) {
    if (target < view->cursor) paneUp(view, view->cursor - target);
    else if (target > view->cursor) paneDown(view, target - view->cursor, visibleRows);
}

namespace {

// The cursor on an item, the view scrolled as from the top. A window too
// small to show its panes (no page step) keeps the cursor all the same:
// it shows again where it was once the window is large enough.
void placeCursor(PaneView* view, int32_t index, int visibleRows) {
    view->top = 0;
    view->cursor = 0;
    if (visibleRows - 1 > 0) {
        paneDown(view, index, visibleRows);
        return;
    }
    // An empty view gives -1 here, which the next check lifts to 0.
    if (index > view->count - 1) index = view->count - 1;
    if (index < 0) index = 0;
    view->cursor = index;
    view->top = index;
}

}  // namespace

void setFileCursor(int32_t file, int visibleRows) { placeCursor(&FileManager.views[paneFiles], file, visibleRows); }

void setDirectoryCursor(int32_t index, int visibleRows) {
    placeCursor(&FileManager.views[paneDirectories], index, visibleRows);
}

void refitViews(int visibleRows) {
    // The cursor is passed by value, so placeCursor can zero the view's own before stepping back
    // to it.
    for (PaneView& view : FileManager.views) placeCursor(&view, view.cursor, visibleRows);
}

void applyEmptyPaneRule() {
    for (int tries = 0; tries < focusTries && paneEmpty(FileManager.pane); ++tries)
        FileManager.pane = static_cast<int16_t>((FileManager.pane + paneCount - 1) % paneCount);
}

void focusPreviousPane() { stepFocus(-1); }
void focusNextPane() { stepFocus(1); }

int32_t typeAheadTarget(char c) {
    c = upper(c);
    int pane = FileManager.pane;
    const PaneView& view = FileManager.views[pane];
    if (pane == paneDrives) {
        int index = 0;
        for (int d = 0; d < driveLetterCount; ++d) {
            if (!drivePresent[d]) continue;
            if ('A' + d == c) return index;
            ++index;
        }
        return presentDriveCount;
    }
    // The search starts after the cursor and wraps: with 5 items and the cursor on 3 it tries 4,
    // 0, 1, 2, 3. In an empty view the loop is skipped, so nothing is divided by zero.
    for (int32_t step = 1; step <= view.count; ++step) {
        int32_t i = (view.cursor + step) % view.count;
        if (itemText(pane, i)[0] == c) return i;
    }
    return view.cursor;
}

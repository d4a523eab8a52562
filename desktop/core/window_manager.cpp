/*
 * Keeps the window table in stacking order: slot 0 is the focused window, and used slots must
 * follow one another without a gap. Reordering moves whole records, so a slot number is valid only
 * until the next reorder, while a window's id travels with it. Operations change the records or
 * ViewportTop and raise RedrawLevel; the icon, restore and zoom operations also redraw at once.
 */
#include "desktop/core/window_manager.h"

#include "console/copy_text.h"
#include "console/dialog.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/config.h"
#include "desktop/core/desktop_hooks.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_table.h"

#include <cstring>

namespace {

constexpr int iconWidth = 12;
constexpr int iconHeight = 3;
// The lowest row a window may reach: the shadow needs the row below.
constexpr int desktopBottom = 148;

int lastSlotInUse() { return windowsInUse() - 1; }

// Restore and zoom of an iconised window locked on a locked desktop
// need the password.
bool passwordAllowsOpening() {
    const WindowRecord& w = focusedWindow();
    if (w.state != stateIcon || !Settings->desktopLocked || !w.lockFlag) return true;
    // Without a password callback the answer is no, and the icon stays closed.
    return DesktopCallbacks.askPassword != nullptr && DesktopCallbacks.askPassword() == 1;
}

}  // namespace

int windowsInUse() {
    // Counting stops at the first free slot, so a gap would hide the windows behind it.
    int n = 0;
    while (n < windowSlots && WindowTable[n].inUse) n++;
    return n;
}

int findFreeSlot() {
    for (int i = 0; i < windowSlots; i++)
        if (!WindowTable[i].inUse) return i;
    showMessage(messageTooManyWindows);
    return -1;
}

int newWindowId() {
    // Takes the lowest id no window holds, so the id of a removed window is used again.
    for (int id = 0; id < windowSlots; id++) {
        bool used = false;
        for (int i = 0; i < windowSlots && !used; i++) used = WindowTable[i].inUse && WindowTable[i].id == id;
        if (!used) return id;
    }
    return 0;
}

void createWindow(int slot, const char* title, int kind, int lockFlag) {
    WindowRecord& w = WindowTable[slot];
    // This also clears inUse, so newWindowId below does not count the slot being filled.
    std::memset(&w, 0, sizeof w);
    copyText(w.title, title);
    w.lockFlag = static_cast<int16_t>(lockFlag);
    w.kind = static_cast<int16_t>(kind);
    w.state = stateNormal;
    w.id = static_cast<int16_t>(newWindowId());
    // The id spreads windows out: on 25 rows, id 0 lands at (2,3), id 4 at (14,115) and id 5 wraps
    // round to (26,13).
    w.x = static_cast<int16_t>((w.id * 12) % 36 + 2);
    w.y = static_cast<int16_t>((w.id * 28) % (142 - ScreenRows / 2) + 3);
    w.width = 40;
    w.height = static_cast<int16_t>(ScreenRows / 2);
    w.inUse = 1;
    // Needs inUse set first, because the slot is limited to the last one in use. For a slot above
    // 0, w no longer refers to the new window afterwards.
    bringToFront(slot);
    if (slot == 0) tellFrontWindow();  // the first window: in front already
    // Placed by its id, a new window may lie far down the desktop: it is
    // scrolled into view, so the user sees what was made.
    ensureVisible();
    saveWindows();
}

int findWindowOfKind(int kind) {
    for (int i = 0; i < windowSlots; i++)
        if (WindowTable[i].inUse && WindowTable[i].kind == kind) return i;
    return -1;
}

void bringToFront(int slot) {
    int last = lastSlotInUse();
    if (slot > last) slot = last;
    if (slot > 0) {
        WindowRecord w = WindowTable[slot];
        // Windows A B C D with slot 2 brought forward become C A B D.
        std::memmove(&WindowTable[1], &WindowTable[0], sizeof(WindowRecord) * static_cast<size_t>(slot));
        WindowTable[0] = w;
        tellFrontWindow();
    }
    RedrawLevel = redrawAll;
}

void nextWindow() {
    if (!WindowTable[1].inUse) return;
    // Counted from slot 1, so that a slot 0 just marked free goes behind
    // the windows too.
    int last = 1;
    while (last + 1 < windowSlots && WindowTable[last + 1].inUse) last++;
    WindowRecord w = WindowTable[0];
    // A B C becomes B C A.
    std::memmove(&WindowTable[0], &WindowTable[1], sizeof(WindowRecord) * static_cast<size_t>(last));
    WindowTable[last] = w;
    tellFrontWindow();
    ensureVisible();
}

void previousWindow() {
    if (!WindowTable[1].inUse) return;
    bringToFront(lastSlotInUse());
    ensureVisible();
}

void removeWindow() {
    if (!WindowTable[0].inUse) return;
    // Marked free first, the record is then rotated behind the remaining windows, which keeps the
    // used slots together. A sole window simply leaves slot 0 free.
    WindowTable[0].inUse = 0;
    nextWindow();
    RedrawLevel = redrawAll;
}

void ensureVisible() {
    hideCursor();
    RedrawLevel = redrawAll;
    if (!anyWindowInUse()) return;
    const WindowRecord& w = focusedWindow();
    if (w.state == stateZoomed) return;
    int rows = w.state == stateIcon ? iconHeight : w.height;
    int first = ViewportTop + 1;
    int last = ViewportTop + ScreenRows - 2;
    if (w.y >= first && w.y + rows - 1 <= last) return;
    // From 0 the relative scroll becomes an absolute one: a window at row 50 with 12 rows on a
    // 25-row screen gives top 48, one row below the bar. A window too tall for that starts
    // directly under the bar.
    ViewportTop = 0;
    scrollViewport(rows <= ScreenRows - 4 ? w.y - 2 : w.y - 1);
}

void scrollViewport(int rows) {
    int top = ViewportTop + rows;
    int highest = shadowRows - 1 - ScreenRows;
    if (top < 0) top = 0;
    if (top > highest) top = highest;
    ViewportTop = top;
    composeStatusText();
    RedrawLevel = redrawAll;
}

void iconWindow() {
    if (!anyWindowInUse()) return;
    focusedWindow().state = stateIcon;
    ensureVisible();
    hideCursor();
    RedrawLevel = redrawAll;
    redraw();
}

void restoreWindow() {
    if (!anyWindowInUse() || !passwordAllowsOpening()) return;
    WindowRecord& w = focusedWindow();
    w.state = stateNormal;
    // An icon can be dragged to where the full window does not fit: on 80 columns, x 68 with width
    // 40 is pulled back to 40.
    if (w.x + w.width > screenColumns) w.x = static_cast<int16_t>(screenColumns - w.width);
    if (w.y + w.height > desktopBottom) w.y = static_cast<int16_t>(desktopBottom - w.height);
    ensureVisible();
    // Comes after the state and position are set, since clientArea depends on both.
    relayoutWindow();
    redraw();
}

void zoomWindow() {
    if (!anyWindowInUse() || !passwordAllowsOpening()) return;
    focusedWindow().state = stateZoomed;
    relayoutWindow();
    RedrawLevel = redrawAll;
    redraw();
}

void relayoutWindow() {
    if (anyWindowInUse()) relayoutSlot(0);
}

ClientArea clientArea(int slot) {
    const WindowRecord& w = WindowTable[slot];
    // Zooming leaves the stored position and size alone, so restoring can return to them.
    if (w.state == stateZoomed) return {0, ViewportTop + 1, screenColumns, ScreenRows - 2};
    // A 40 by 12 window at (2,3) has its client area at (4,6), 36 by 8.
    return {w.x + 2, w.y + 3, w.width - 4, w.height - 4};
}

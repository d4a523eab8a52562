/*
 * Decides what a press, release or wheel turn means from where the pointer is. Screen rows become
 * desktop rows by adding ViewportTop, and windows are tested from slot 0 backwards so that the
 * front one wins. Presses open menus, start drags or go to the focused content; releases change
 * focus, zoom, restore or iconise. The drag loops read the button release themselves, so it does
 * not also reach handleMouseRelease.
 */
#include "desktop/core/window_mouse.h"

#include "console/input.h"
#include "console/screen.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/focus_picker.h"
#include "desktop/core/pulldown.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_move.h"
#include "desktop/core/window_table.h"

namespace {

constexpr int iconWidth = 12;
constexpr int iconHeight = 3;

// The desktop scrolls 2 rows per mickey divisor step in the 25-line mode
// (24 rows on a 24-row terminal), more slowly on taller screens.
int scrollDivisor() { return ScreenRows <= 25 ? 2 : 4; }

bool zoomedWindowExists() {
    for (int s = 0; s < windowSlots; s++)
        if (WindowTable[s].inUse && WindowTable[s].state == stateZoomed) return true;
    return false;
}

void scrollByMotion(int mickeys) {
    // Division truncates the same way in both directions: with divisor 2, a motion of 5 scrolls 2
    // rows up, -5 scrolls 2 down, and 1 scrolls none.
    int d = scrollDivisor();
    if (mickeys > 0) scrollViewport(-(mickeys / d));
    if (mickeys < 0) scrollViewport(-mickeys / d);
    redraw();
}

// Pressed on the desktop: the desktop follows the mouse while the button
// is held; a press without movement asks which window to focus.
void desktopDrag() {
    bool moved = false;
    for (;;) {
        int m = mouseMotion();
        if (m != 0) {
            moved = true;
            scrollByMotion(m);
        }
        // Waiting events are read before idling; those other than the release are dropped while
        // the button is held.
        if (inputPending()) {
            if (readKey() == keyMouseLeftReleased) break;
            continue;
        }
        idle(1);
    }
    if (!moved) focusPicker();
}

// Released on the bar's scroll mark: the desktop follows the mouse until
// anything else happens.
void scrollMode() {
    // The result is dropped, so movement reported up to now does not scroll the desktop.
    mouseMotion();
    while (!inputPending()) {
        int m = mouseMotion();
        if (m != 0) scrollByMotion(m);
        idle(1);
    }
    // Reads away the event that ended the mode and whatever is queued. After a press it waits for
    // one more event, so the matching release is not taken as a click.
    KeyCode last = 0;
    do {
        last = readKey();
    } while (inputPending() || last == keyMouseLeftPressed);
}

bool insideRect(int c, int v, int x, int y, int width, int height) {
    // The far edges are exclusive: x 2 with width 40 covers columns 2 to 41.
    return c >= x && c < x + width && v >= y && v < y + height;
}

void pressToKind(int slot, int column, int row) {
    const WindowKindModule& k = kindModule(WindowTable[slot].kind);
    if (k.mousePress) k.mousePress(column, row);
}

void releaseToKind(int slot, int column, int row) {
    const WindowKindModule& k = kindModule(WindowTable[slot].kind);
    if (k.mouseRelease) k.mouseRelease(column, row);
}

}  // namespace

void handleMousePress() {
    int c, r;
    mousePosition(&c, &r);
    int v = r + ViewportTop;
    if (r == 0) {
        // The marks at the ends of the bar act on release, so a press there does nothing.
        if (c <= 2 || c >= 77) return;
        int m = barMenuAt(c);
        if (m >= 0) {
            openMenu(m);
            return;
        }
    } else if (r != ScreenRows - 1) {
        for (int s = 0; s < windowSlots && WindowTable[s].inUse; s++) {
            const WindowRecord& w = WindowTable[s];
            if (w.state == stateIcon) {
                if (!insideRect(c, v, w.x, w.y, iconWidth, iconHeight)) continue;
                // Inside its border an icon has just one row of 10 cells. A press there is left
                // for the release, which opens the icon or brings it forward.
                bool border = !insideRect(c, v, w.x + 1, w.y + 1, iconWidth - 2, iconHeight - 2);
                if (border) {
                    bringToFront(s);
                    redraw();
                    dragWindow(dragMove, c, r);
                }
                return;
            }
            if (w.state == stateZoomed) {
                // The row is reduced by 1 because zoomed content starts below the bar. The return
                // keeps windows further back from being reached.
                if (s == 0) pressToKind(0, c, r - 1);
                return;
            }
            if (!insideRect(c, v, w.x, w.y, w.width, w.height)) continue;
            bool interior = insideRect(c, v, w.x + 1, w.y + 1, w.width - 2, w.height - 2);
            if (interior) {
                // The rows at w.y + 1 and w.y + 2 lie above the content, so w.y + 3 is passed as
                // row 0. A window behind gets no press; it comes forward on release.
                if (s == 0 && v > w.y + 2) pressToKind(0, c - w.x - 1, v - w.y - 3);
                return;
            }
            // Worked out before bringToFront, which moves the records and can leave w referring to
            // another window. dragWindow then works on slot 0.
            bool left = c == w.x, right = c == w.x + w.width - 1;
            bool top = v == w.y, bottom = v == w.y + w.height - 1;
            bringToFront(s);
            redraw();
            int kind = dragMove;
            if (top && left) kind = dragTopLeft;
            else if (top && right) kind = dragTopRight;
            else if (bottom && left) kind = dragBottomLeft;
            else if (bottom && right) kind = dragBottomRight;
            dragWindow(kind, c, r);
            return;
        }
    }
    // Also reached from the status line and from a part of the bar where barMenuAt finds no menu.
    if (!zoomedWindowExists()) desktopDrag();
}

void handleMouseRelease() {
    int c, r;
    mousePosition(&c, &r);
    int v = r + ViewportTop;
    if (r == 0) {
        // Column 1 of the bar switches the focused window between zoomed and normal; an icon is
        // zoomed too.
        if (c == 1 && anyWindowInUse()) {
            if (focusedWindow().state == stateZoomed) {
                restoreWindow();
            } else {
                zoomWindow();
            }
            RedrawLevel = redrawAll;
        } else if (c == 78) {
            scrollMode();
        }
        return;
    }
    for (int s = 0; s < windowSlots && WindowTable[s].inUse; s++) {
        const WindowRecord& w = WindowTable[s];
        if (w.state == stateIcon) {
            if (!insideRect(c, v, w.x, w.y, iconWidth, iconHeight)) continue;
            // An icon in front opens, while one further back only comes forward and needs a second
            // click.
            if (s == 0) {
                restoreWindow();
            } else {
                bringToFront(s);
            }
            return;
        }
        if (w.state == stateZoomed) {
            if (r == ScreenRows - 1) return;
            if (s != 0) {
                bringToFront(s);
            } else {
                releaseToKind(0, c, r - 1);
            }
            return;
        }
        if (!insideRect(c, v, w.x + 1, w.y + 1, w.width - 2, w.height - 2)) continue;
        if (s != 0) {
            bringToFront(s);
            redraw();
            return;
        }
        // A click on the title row iconises the window, and the row beneath it does nothing.
        if (v == w.y + 1) {
            iconWindow();
        } else if (v > w.y + 2) {
            releaseToKind(0, c - w.x - 1, v - w.y - 3);
        }
        return;
    }
}

void handleMouseWheel(int rows) {
    int c, r;
    mousePosition(&c, &r);
    int v = r + ViewportTop;
    int hit = -1;
    if (r > 0 && r < ScreenRows - 1) {
        for (int s = 0; s < windowSlots && WindowTable[s].inUse && hit < 0; s++) {
            const WindowRecord& w = WindowTable[s];
            if (w.state == stateIcon) {
                // Leaving the loop here keeps hit at -1, so the desktop scrolls and no window
                // behind the icon does.
                if (insideRect(c, v, w.x, w.y, iconWidth, iconHeight)) break;  // an icon shows nothing to scroll
                continue;
            }
            if (w.state == stateZoomed || insideRect(c, v, w.x, w.y, w.width, w.height)) hit = s;
        }
    }
    if (hit >= 0) {
        const WindowKindModule& k = kindModule(WindowTable[hit].kind);
        // A kind without a wheel routine falls through to scrolling the desktop.
        if (k.mouseWheel) {
            k.mouseWheel(hit, rows);
            return;
        }
    }
    if (!zoomedWindowExists()) scrollViewport(rows);
}

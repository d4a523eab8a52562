/*
 * Moves or sizes the focused window by changing a proposed rectangle and showing it as an outline
 * over a saved copy of the screen. The window record is written only when the user finishes, by
 * Enter or by releasing the button; Esc abandons a keyboard change. StatusText is borrowed for the
 * figures and composed afresh at the end. Both ways finish by raising RedrawLevel and leave the
 * redraw to the caller.
 */
#include "desktop/core/window_move.h"

#include "console/input.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/pulldown.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int minimumWidth = 6;
constexpr int minimumHeight = 5;
constexpr int desktopBottom = 148;

// Uses the coordinates of a window record, so y is a desktop row, not a screen row.
struct Rectangle {
    int x, y, width, height;
};

void showProposal(const Rectangle& r, bool sizing) {
    // Putting the saved screen back first wipes the previous outline.
    restoreVisible();
    drawOutline(r.x, r.y, r.width, r.height);
    if (sizing) {
        std::snprintf(StatusText, sizeof StatusText, "Size at (%d,%d)", r.width, r.height);
    } else {
        std::snprintf(StatusText, sizeof StatusText, "Move at (%d,%d)", r.x, r.y);
    }
    drawStatusLine();
    copyFullScreen();
}

void keyboardLoop(bool sizing) {
    if (!anyWindowInUse() || focusedWindow().state != stateNormal) return;
    // Menus are closed before the screen is saved, or each restoreVisible would bring them back.
    closeMenus();
    saveVisible();
    hideCursor();
    WindowRecord& w = focusedWindow();
    Rectangle r = {w.x, w.y, w.width, w.height};
    for (;;) {
        showProposal(r, sizing);
        KeyCode key = readKey();
        if (key == keyEsc) break;
        if (key == keyEnter) {
            w.x = static_cast<int16_t>(r.x);
            w.y = static_cast<int16_t>(r.y);
            w.width = static_cast<int16_t>(r.width);
            w.height = static_cast<int16_t>(r.height);
            // A move keeps the client size, so the kind is told only after sizing.
            if (sizing) relayoutWindow();
            break;
        }
        if (sizing) {
            if (key == keyUp && r.height > minimumHeight) r.height--;
            if (key == keyDown && r.y + r.height < desktopBottom) r.height++;
            if (key == keyLeft && r.width > minimumWidth) r.width--;
            if (key == keyRight && r.x + r.width < screenColumns) r.width++;
        } else {
            if (key == keyUp && r.y > 1) r.y--;
            // The last row stays below 148: a window of 12 rows stops at y 136.
            if (key == keyDown && r.y + r.height < desktopBottom) r.y++;
            if (key == keyLeft && r.x > 0) r.x--;
            if (key == keyRight && r.x + r.width < screenColumns) r.x++;
        }
    }
    restoreVisible();
    composeStatusText();
    RedrawLevel = redrawAll;
}

}  // namespace

void moveWindowByKeyboard() { keyboardLoop(false); }
void sizeWindowByKeyboard() { keyboardLoop(true); }

void dragWindow(int kind, int pressColumn, int pressRow) {
    WindowRecord& w = focusedWindow();
    bool icon = w.state == stateIcon;
    // An icon is dragged at its drawn size; its record still holds the size of the full window,
    // which must survive for restoring.
    Rectangle r = {w.x, w.y, icon ? 12 : w.width, icon ? 3 : w.height};
    const Rectangle start = r;
    // Kept because ViewportTop may differ later in the drag.
    int pressTop = ViewportTop;
    saveVisible();
    hideCursor();
    setMouseWindow(0, 1, screenColumns, ScreenRows - 3);
    bool sizing = kind != dragMove;
    showProposal(r, sizing);
    for (;;) {
        // Follow the pointer as it moves; the button events say when to stop.
        mouseFollow();
        int column, row;
        mousePosition(&column, &row);
        Rectangle next = r;
        int v = row + ViewportTop;
        if (kind == dragMove) {
            next.x = std::clamp(column + (start.x - pressColumn), 0, screenColumns - r.width);
            // Keeps the grabbed cell under the pointer. With y 30, pressed at row 10 and top 20, a
            // pointer at row 14 and top 26 gives y 40.
            next.y = row + ViewportTop + (start.y - pressRow - pressTop);
            if (next.y <= 0) next.y = 1;
            if (next.y + r.height > desktopBottom) next.y = desktopBottom - r.height;
        } else {
            if (kind == dragTopLeft || kind == dragTopRight) {
                // The bottom edge stays fixed: with y 10 and height 12, a pointer at row 8 gives
                // height 14 and y 8, while row 20 gives the minimum height 5 and y 17.
                int bottom = r.y + r.height;
                next.height = std::max(bottom - v, minimumHeight);
                next.y = bottom - next.height;
            } else {
                next.height = std::max(v - r.y + 1, minimumHeight);
            }
            if (kind == dragTopRight || kind == dragBottomRight) {
                next.width = std::max(column - r.x + 1, minimumWidth);
            } else {
                // The right edge is held in the same way: x 10 and width 40 with the pointer at
                // column 48 give width 6 and x 44.
                int right = r.x + r.width;
                next.width = std::max(right - column, minimumWidth);
                next.x = right - next.width;
            }
        }
        // A pointer at rest causes no repeated screen copies.
        if (next.x != r.x || next.y != r.y || next.width != r.width || next.height != r.height) {
            r = next;
            showProposal(r, sizing);
        }
        if (inputPending()) {
            KeyCode key = readKey();
            if (key == keyMouseLeftReleased) break;
            continue;
        }
        idle(1);
    }
    w.x = static_cast<int16_t>(r.x);
    w.y = static_cast<int16_t>(r.y);
    // Writing the 12 by 3 of an icon here would lose the window's real size.
    if (!icon) {
        w.width = static_cast<int16_t>(r.width);
        w.height = static_cast<int16_t>(r.height);
    }
    restoreVisible();
    composeStatusText();
    setMouseWindow(0, 0, screenColumns, ScreenRows);
    if (!icon) relayoutWindow();
    RedrawLevel = redrawAll;
}

/*
 * Draws a window in two stages: frame and title first, then the content through the routine
 * registered for the window's kind. A zoomed window gets a cleared desktop instead of a frame, and
 * an icon stops after its title. Content is placed by clientArea.
 */
#include "desktop/core/window_draw.h"

#include "console/schemes.h"
#include "console/screen.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr int iconWidth = 12;
constexpr int iconHeight = 3;
}  // namespace

void drawWindow(int slot) {
    const WindowRecord& w = WindowTable[slot];
    char title[windowTitleSize + 8];
    std::snprintf(title, sizeof title, "%c - %.23s", 'A' + w.id, w.title);
    if (w.state == stateZoomed) {
        clearDesktop(true);
    } else {
        bool icon = w.state == stateIcon;
        int width = icon ? iconWidth : w.width;
        int height = icon ? iconHeight : w.height;
        drawWindowFrame(w.x, w.y, width, height, icon);
        setTextRole(slot == 0 ? roleTitleFocused : roleTitleBehind);
        int length = static_cast<int>(std::strlen(title));
        if (length > width - 4) {
            moveOutput(w.x + 2, w.y + 1);
            putTextInWidth(title, width - 4);
        } else {
            moveOutput(w.x + (width - length) / 2, w.y + 1);
            putText(title);
        }
    }
    // Set before the content routine runs and read after it, so that routine can clear the flag to
    // keep the cursor showing.
    HideCursorAfterDrawing = true;
    // With ViewportTop 0 and 25 screen rows, a window starting at row 24 is skipped.
    bool offScreen = w.state == stateNormal && (w.y + w.height <= ViewportTop || w.y > ViewportTop + ScreenRows - 2);
    if (w.state != stateIcon && !offScreen) {
        KindDrawRoutine draw = kindDrawRoutine(w.kind);
        if (draw) {
            ClientArea a = clientArea(slot);
            draw(slot, a.column, a.row, a.width, a.height);
        }
    }
    if (HideCursorAfterDrawing) hideCursor();
}

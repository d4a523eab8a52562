#include "desktop/core/main_loop.h"

#include "console/input.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/exit.h"
#include "desktop/core/window_draw.h"
#include "desktop/core/window_table.h"

void scrollViewport(int rows) {
    int top = ViewportTop + rows;
    if (top < 0) top = 0;
    if (top > shadowRows - 1 - ScreenRows) top = shadowRows - 1 - ScreenRows;
    ViewportTop = top;
    composeStatusText();
    RedrawLevel = redrawAll;
}

void redraw() {
    if (RedrawLevel == redrawFocusedWindow) {
        if (anyWindowInUse()) drawWindow(0);
        copyChangedRectangle();
        RedrawLevel = redrawRenderOnly;
        return;
    }
    clearDesktop(false);
    int zoomed = windowSlots - 1;
    for (int slot = 0; slot < windowSlots; slot++) {
        if (WindowTable[slot].inUse && WindowTable[slot].state == stateZoomed) {
            zoomed = slot;
            break;
        }
    }
    for (int slot = zoomed; slot >= 0; slot--)
        if (WindowTable[slot].inUse) drawWindow(slot);
    drawMenuBar();
    drawStatusLine();
    if (RedrawLevel == redrawAll) {
        copyFullScreen();
    } else {
        FlushPending = 1;
    }
    RedrawLevel = redrawRenderOnly;
}

void dispatchKey(KeyCode key) {
    int half = ScreenRows / 2;
    switch (key) {
    case keyF9:
        shutDown();
        return;
    case keyF10:
        exitDesktop();
        return;
    case keyAltHome:
        scrollViewport(-shadowRows);
        return;
    case keyAltUp:
        scrollViewport(-1);
        return;
    case keyAltPgUp:
        scrollViewport(-half);
        return;
    case keyAltEnd:
        scrollViewport(shadowRows);
        return;
    case keyAltDown:
        scrollViewport(1);
        return;
    case keyAltPgDn:
        scrollViewport(half);
        return;
    default:
        break;
    }
    // Keys for the focused window's kind arrive with the window manager.
    if (!anyWindowInUse() || focusedWindow().state == stateIcon) return;
}

void runMainLoop() {
    for (;;) {
        KeyCode key = readKey();
        dispatchKey(key);
        redraw();
    }
}

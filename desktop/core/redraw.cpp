/*
 * Renders the desktop into the shadow and copies it as RedrawLevel asks: the focused window alone,
 * everything, or no copy yet.
 */
#include "desktop/core/redraw.h"

#include "console/dialog.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_draw.h"
#include "desktop/core/window_table.h"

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
    // Slots are drawn from back to front, so the focused slot 0 ends on top; those behind the
    // first zoomed window are skipped.
    for (int slot = zoomed; slot >= 0; slot--)
        if (WindowTable[slot].inUse) drawWindow(slot);
    drawMenuBar();
    drawStatusLine();
    if (RedrawLevel == redrawAll) {
        copyFullScreen();
        DeferredFullCopy = false;
    } else {
        // Notes that the shadow is newer than the screen.
        DeferredFullCopy = true;
    }
    RedrawLevel = redrawRenderOnly;
}

void redrawUnderDialogs() {
    RedrawLevel = redrawRenderOnly;
    redraw();
}

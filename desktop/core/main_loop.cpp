/*
 * Runs the desktop: wait for a key or mouse event, dispatch it, then repaint. Keys with a
 * desktop-wide meaning are handled here and the rest go to the handler of the focused window's
 * kind. Handlers leave their wish in RedrawLevel, which redraw() reads and resets, so a request
 * lasts for one pass.
 */
#include "desktop/core/main_loop.h"

#include "console/dialog.h"
#include "console/input.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/exit.h"
#include "desktop/core/focus_picker.h"
#include "desktop/core/pending_commands.h"
#include "desktop/core/pulldown.h"
#include "desktop/core/window_draw.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_mouse.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/editor_state.h"
#include "desktop/settings/help.h"

void redraw() {
    // The focused window in slot 0 lies on top, so it can be redrawn alone without painting over
    // another.
    if (RedrawLevel == redrawFocusedWindow) {
        if (anyWindowInUse()) drawWindow(0);
        copyChangedRectangle();
        RedrawLevel = redrawRenderOnly;
        return;
    }
    clearDesktop(false);
    // Without a zoomed window, drawing starts at the last slot. Otherwise it starts at the
    // frontmost zoomed one, as those behind it are hidden: zoomed in slot 2 draws 2, 1, 0.
    int zoomed = windowSlots - 1;
    for (int slot = 0; slot < windowSlots; slot++) {
        if (WindowTable[slot].inUse && WindowTable[slot].state == stateZoomed) {
            zoomed = slot;
            break;
        }
    }
    // Back to front, so that nearer windows overwrite farther ones.
    for (int slot = zoomed; slot >= 0; slot--)
        if (WindowTable[slot].inUse) drawWindow(slot);
    drawMenuBar();
    drawStatusLine();
    if (RedrawLevel == redrawAll) {
        copyFullScreen();
        DeferredFullCopy = false;
    } else {
        // The picture is rendered but not yet on the screen; the flag records that a full copy is
        // still owed.
        DeferredFullCopy = true;
    }
    RedrawLevel = redrawRenderOnly;
}

// Resetting the level first turns even a focused-window request into a full render without a copy.
void redrawUnderDialogs() {
    RedrawLevel = redrawRenderOnly;
    redraw();
}

namespace {

void passToFocusedKind(KeyCode key) {
    // An icon gets no keys, and with no window in use slot 0 has no valid kind to look up.
    if (!anyWindowInUse() || focusedWindow().state == stateIcon) return;
    int kind = focusedWindow().kind;
    // A kind without a key handler ignores the key.
    if (handlersOf(kind).handleKey) handlersOf(kind).handleKey(key);
}

void handleTab() {
    // The editor may want the Tab itself; it decides once it exists.
    if (anyWindowInUse() && focusedWindow().kind == kindEditor && editorWantsTab()) {
        // The editor receives Ctrl-Tab in place of the plain Tab, which otherwise moves to the
        // next window.
        passToFocusedKind(keyCtrlTab);
        return;
    }
    nextWindow();
}

}  // namespace

// A case that returns has used up the key; one that breaks lets it reach the focused window.
void dispatchKey(KeyCode key) {
    int half = ScreenRows / 2;
    switch (key) {
    case keyTab:
        handleTab();
        return;
    case keyEnter:
        if (anyWindowInUse() && focusedWindow().state == stateIcon) {
            restoreWindow();
            return;
        }
        // On a window that is not an icon, Enter belongs to that window.
        break;
    case keyMouseLeftPressed:
        handleMousePress();
        return;
    case keyMouseLeftReleased:
        handleMouseRelease();
        return;
    case keyMouseRightPressed:
    case keyF1:
        commandHelp(-1);
        return;
    case keyShiftTab:
        previousWindow();
        return;
    case keyAltF:
        openMenu(0);
        return;
    case keyAltL:
        openMenu(1);
        return;
    case keyAltW:
        openMenu(2);
        return;
    case keyAltH:
        openMenu(3);
        return;
    case keyF5:
    case keyAltTab:
        focusPicker();
        return;
    case keyF8:
        commandLockDesktop(-1);
        return;
    case keyF9:
        shutDown();
        return;
    case keyF10:
        exitDesktop();
        return;
    case keyAltHome:
        // Asks for the full shadow height; the limits are left to scrollViewport.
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
    passToFocusedKind(key);
}

void runMainLoop() {
    for (;;) {
        KeyCode key = readKey();
        dispatchKey(key);
        // Acted on after the handler has returned, so the window order does not change underneath
        // it.
        if (FocusEditorPending) {
            int editor = findWindowOfKind(kindEditor);
            if (editor >= 0) {
                bringToFront(editor);
                ensureVisible();
            }
            // Cleared even when no editor window was found, or the request would linger until one
            // opened.
            FocusEditorPending = 0;
        }
        redraw();
    }
}

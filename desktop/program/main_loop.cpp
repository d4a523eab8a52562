/*
 * Reads one key or mouse event at a time, acts on it and redraws. Desktop-wide keys are handled in
 * dispatchKey; whatever is left goes to the handler of the focused window's kind. Handlers mostly
 * just set RedrawLevel or FocusEditorPending, which the loop acts on once they return.
 */
#include "desktop/program/main_loop.h"

#include "console/input.h"
#include "console/screen.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/focus_picker.h"
#include "desktop/core/pulldown.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_mouse.h"
#include "desktop/core/window_table.h"
#include "desktop/program/exit.h"
#include "desktop/program/pulldown_items.h"

namespace {

void passToFocusedKind(KeyCode key) {
    // Keys are dropped when no window is open or the focused one is an icon, so a kind's handler
    // can count on an open focused window.
    if (!anyWindowInUse() || focusedWindow().state == stateIcon) return;
    KindKeyHandler handle = kindKeyHandler(focusedWindow().kind);
    if (handle) handle(key);
}

// The focused kind may take the Tab as its own key (the editor's tab).
void handleTab() {
    if (anyWindowInUse() && focusedWindow().state != stateIcon) {
        const WindowKindModule& k = kindModule(focusedWindow().kind);
        if (k.wantsTab && k.wantsTab()) {
            // The kind is given keyCtrlTab, not keyTab, so its handler must look for that code.
            passToFocusedKind(keyCtrlTab);
            return;
        }
    }
    nextWindow();
}

// F1 and F8 do what their menu items do, and nothing while those are
// disabled.
void runItemAsKey(const MenuItem& item) {
    if (item.enabled && item.command) item.command(-1);
}

}  // namespace

void dispatchKey(KeyCode key) {
    int half = ScreenRows / 2;
    switch (key) {
    case keyTab:
        handleTab();
        return;
    case keyEnter:
        // Enter opens an icon; for an open window it leaves the switch and reaches the focused
        // kind like any other key.
        if (anyWindowInUse() && focusedWindow().state == stateIcon) {
            restoreWindow();
            return;
        }
        break;
    case keyMouseLeftPressed:
        handleMousePress();
        return;
    case keyMouseLeftReleased:
        handleMouseRelease();
        return;
    case keyMouseWheelUp:
        handleMouseWheel(-wheelRows);
        return;
    case keyMouseWheelDown:
        handleMouseWheel(wheelRows);
        return;
    case keyMouseRightPressed:
    case keyF1:
        runItemAsKey(HelpItem);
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
        // One key serves both ways: the lock state picks the item, and that item's own enabled
        // flag still decides whether anything happens.
        runItemAsKey(Settings->desktopLocked ? UnlockScreenItem : LockDesktopItem);
        return;
    case keyF9:
        shutDown();
        return;
    case keyF10:
        // This returns when the exit is refused or work could not be saved, and the loop then
        // carries on.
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
    passToFocusedKind(key);
}

void runMainLoop() {
    // The loop has no way out of its own; the program ends inside a handler, such as exitDesktop.
    for (;;) {
        KeyCode key = readKey();
        dispatchKey(key);
        // Handled after the key and before the redraw, so the editor appears in front in the same
        // pass. The request is dropped even when no editor window exists, so it cannot take effect
        // later.
        if (FocusEditorPending) {
            int editor = findWindowOfKind(kindEditor);
            if (editor >= 0) {
                bringToFront(editor);
                ensureVisible();
            }
            FocusEditorPending = 0;
        }
        redraw();
    }
}

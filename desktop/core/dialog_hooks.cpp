/*
 * Connects the dialog engine to the desktop by filling its callback table, so the engine needs no
 * desktop code by name.
 */
#include "desktop/core/dialog_hooks.h"

#include "console/dialog.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/exit.h"
#include "desktop/filemgr/picker.h"
#include "desktop/settings/help.h"

namespace {

// Reads Settings, so the blocks must be reserved before a dialog asks.
bool exitIsLocked() { return Settings->desktopLocked && Settings->lockExit; }

void drawBothBars() {
    drawMenuBar();
    drawStatusLine();
}

// Draws nothing itself: redraw() honours the request after the current event.
void fullRedrawAfterwards() { RedrawLevel = redrawAll; }

}  // namespace

void installDialogHooks() {
    ActiveDialogs = desktopDialogs;
    DialogCallbacks.showHelp = helpShowTopic;
    DialogCallbacks.exitProgram = exitDesktop;
    DialogCallbacks.exitLocked = exitIsLocked;
    DialogCallbacks.drawBars = drawBothBars;
    DialogCallbacks.listBackspace = pickerBackspace;
    DialogCallbacks.requestFullRedraw = fullRedrawAfterwards;
}

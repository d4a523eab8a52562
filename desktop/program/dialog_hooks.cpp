/*
 * Fills the callback tables through which the dialog engine and the desktop's core reach help,
 * exit, the password and the bars without depending on the program's own modules. Exit and help go
 * into both tables, so they act the same from a dialog as from the desktop.
 */
#include "desktop/program/dialog_hooks.h"

#include "console/dialog.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_hooks.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/filemgr/picker.h"
#include "desktop/program/exit.h"
#include "desktop/program/pulldown_items.h"
#include "desktop/settings/help.h"
#include "desktop/settings/locks.h"

namespace {

// The exit lock counts only while the desktop itself is locked; exitDesktop tests the same pair
// before asking for the password.
bool exitIsLocked() { return Settings->desktopLocked && Settings->lockExit; }

void drawBothBars() {
    drawMenuBar();
    drawStatusLine();
}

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
    DesktopCallbacks.exitDesktop = exitDesktop;
    DesktopCallbacks.showHelpTopic = helpShowTopic;
    DesktopCallbacks.askPassword = askPassword;
    DesktopCallbacks.prepareBarMenu = prepareBarMenu;
}

#include "desktop/program/exit.h"

#include "console/console.h"
#include "console/dialog.h"
#include "console/paths.h"
#include "desktop/core/config.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/pulldown.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_table.h"
#include "desktop/menus/handoff.h"
#include "desktop/settings/locks.h"
#include "platform/dos/dos.h"

#include <cstdlib>

namespace {

// Each kind's duties first (the editor saves its buffer and history),
// then the settings and the window table. 0 when a kind could not keep
// its work (the editor's unsaved text on a full disk).
int saveWork() {
    int kept = atExitDuties();
    saveSettingsAndWindows();
    return kept;
}

}  // namespace

void exitDesktop() {
    // Unsaved work that could not be kept stays in the running desktop,
    // where the user can save it elsewhere or make room.
    if (!saveWork()) {
        showMessage(messageSaveError);
        return;
    }
    if (Settings->desktopLocked && Settings->lockExit && askPassword() != 1) return;
    stopConsole();
    writeRestartBatch();
    if (ReturnMode) {
        handOffClosingBatch();
        int shell = -1;
        for (int s = 0; s < windowSlots && WindowTable[s].inUse; s++)
            if (WindowTable[s].kind == kindDosShell) shell = s;
        if (shell >= 0) restoreDosScreen(WindowTable[shell].kindWord3);
    } else {
        changeDriveAndDirectory(Settings->ShellWorkingDirectory);
    }
    std::exit(0);
}

void shutDown() {
    closeMenus();
    showMessage(saveWork() ? messageShutdown : messageSaveError);
}

void terminateBySignal(int) {
    // Asked to end from outside: keep what exit keeps, then let go (a
    // duty that fails cannot stop this end).
    if (Settings != nullptr) saveWork();
    stopConsole();
}

#include "desktop/core/exit.h"

#include "console/console.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "platform/dos/dos.h"

#include <cstdlib>

namespace {

void saveEverything() {
    // The editor's buffer and vesk.cfg join this as their parts arrive.
}

}  // namespace

void exitDesktop() {
    saveEverything();
    stopConsole();
    if (!ReturnMode) dosChangeDir(Settings->ShellWorkingDirectory);
    std::exit(0);
}

void shutDown() { saveEverything(); }

void terminateBySignal(int) {
    saveEverything();
    stopConsole();
}

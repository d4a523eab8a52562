/*
 * Locks and unlocks the desktop and changes its password. Settings->desktopLocked holds the state:
 * unlocking asks for the password before clearing it, and a completed change either way is saved
 * and redrawn.
 */
#include "desktop/core/bars.h"
#include "desktop/core/config.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/pulldown.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_table.h"
#include "desktop/settings/locks.h"
#include "desktop/settings/password.h"

void applyLocks() {
    // The scan ends at the first slot not in use, so it relies on used slots being packed from 0.
    for (int slot = 0; slot < windowSlots && WindowTable[slot].inUse; slot++) {
        WindowRecord& w = WindowTable[slot];
        if (!w.lockFlag) continue;
        const WindowKindModule& k = kindModule(w.kind);
        if (k.iconWhenLocked) w.state = stateIcon;
        if (k.locked) k.locked(slot);
    }
    RedrawLevel = redrawAll;
}

int commandLockDesktop(int) {
    closeMenus();
    if (Settings->desktopLocked) {
        if (askPassword() != 1) {
            applyLocks();
            return 1;
        }
        Settings->desktopLocked = 0;
    } else {
        // The lock needs a password to ask for later; without one, the desktop stays unlocked.
        if (!passwordIsSet() && !setPassword()) return 1;
        Settings->desktopLocked = 1;
        applyLocks();
    }
    saveSettingsAndWindows();
    composeStatusText();
    RedrawLevel = redrawAll;
    return 1;
}

int commandPassword(int) {
    closeMenus();
    if (passwordIsSet() && askPassword() != 1) return 1;
    setPassword();
    return 1;
}

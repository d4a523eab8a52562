// The item lists of the pull-down menus: the fixed ones, and the File and
// Layout lists that change with the focused window and the lock state.
#pragma once

#include "desktop/core/pulldown.h"

// The Help menu's "Help      F1" and the Layout menu's lock item: F1 and
// F8 run the same commands as these items, and only while they are enabled.
extern const MenuItem HelpItem;
extern const MenuItem LockDesktopItem;
extern const MenuItem UnlockScreenItem;

// Fills the File and Layout menus for the focused window and lock state
// (the kernel's prepareBarMenu hook).
void prepareBarMenu(int menu);
void prepareFileMenu();
void prepareLayoutMenu();
// The menus whose items never change, set once at start-up.
void installFixedMenus();

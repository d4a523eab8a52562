/*
 * Defines the single hook table, zero-initialised, so its hooks start null.
 */
#include "desktop/core/desktop_hooks.h"

DesktopHooks DesktopCallbacks;

// The main loop: one KeyCode at a time, global keys first, then the
// focused window's kind; then the redraw its handler asked for.
#pragma once

#include "console/input.h"

void runMainLoop();
void dispatchKey(KeyCode key);
void redraw();
// Re-renders the desktop without copying it, so that the next dialog
// shows it whole (after a picker, which leaves its own image behind).
void redrawUnderDialogs();


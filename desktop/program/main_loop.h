// The main loop: one KeyCode at a time, global keys first, then the
// focused window's kind; then the redraw its handler asked for.
#pragma once

#include "console/input.h"

void runMainLoop();
void dispatchKey(KeyCode key);

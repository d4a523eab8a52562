// The editor window's key handler, and the Tab rule the desktop asks it.
#pragma once

#include "console/input.h"

// Every key the focused editor window gets (ignored while it is an icon).
void editorKey(KeyCode key);

// Tab with the editor focused: 1 when the editor took it (a tab inserted,
// or the question answered with Esc), 0 when the focus is to move on.
int editorTab();

// The editor window's key handler, and the Tab rule the desktop asks it.
#pragma once

#include "console/input.h"

// Every key the focused editor window gets (ignored while it is an icon).
void editorKey(KeyCode key);

// Tab with the editor focused, once a key reached it since it came to the
// front: true when the Tab is the editor's (it then gets Ctrl-Tab, which
// inserts a tab, or nothing when the question was answered with Esc),
// false when the focus is to move to the next window.
bool editorTakesTab();

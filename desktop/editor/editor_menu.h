// The editor's items of the File menu, which change with its state.
#pragma once

#include "desktop/core/pulldown.h"

// Writes the items of now (at most capacity) and returns how many.
int editorMenuItems(MenuItem* out, int capacity);

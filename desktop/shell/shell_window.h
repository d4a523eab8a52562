// The DOS shell window on the desktop: its start, keys, drawing, size
// changes and the mouse drag that scrolls its buffer.
#pragma once

#include "console/input.h"

// At start-up and when the window is created: the buffer's lines counted,
// the history counted, the command line and prompt reset, the lock check
// due again, paging from the start.
void shellInit(int slot);
void shellKey(KeyCode key);
void drawShellWindow(int slot, int column, int row, int width, int height);
// After the window manager changed the focused shell window's size or state.
void shellRelayout(int slot);
// A left press in the text area: the view follows the mouse until the
// release; a click without movement runs the history.
void shellMousePress(int column, int row);

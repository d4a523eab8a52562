// Where the shell window's view of the buffer stands: its first visible
// line moves back and forward within the buffer, so that when idle the
// last text rows but one show the end of the buffer and the prompt row
// follows, and while a command prints the last rows show its output.
#pragma once

#include "desktop/core/window_table.h"

void shellViewBack(WindowRecord& w, int lines);
// Forward one line per step while the first visible line is below
// line count - (rows - 1) - OutputBusy.
void shellViewForward(WindowRecord& w, int lines);
// As far forward as the limit allows.
void shellViewToEnd(WindowRecord& w);
// From the first line, then to the end.
void shellViewReset(WindowRecord& w);

// Choosing a window from a list of the windows in use.
#pragma once

// Lines "X - title" for the windows that pass the filter, the focused one
// first and the others by id; one line is taken without asking. Returns
// the chosen slot, or -1 (none, or Esc).
int windowPicker(const char* prompt, bool menuWindowsOnly);
// F5, Alt-Tab: the chosen window comes to the front and into view.
void focusPicker();

// The menu window: its list of program entries on screen, its keys and
// mouse clicks.
#pragma once

#include "console/input.h"

void drawMenuWindow(int slot, int column, int row, int width, int height);
void menuWindowKey(KeyCode key);
void menuWindowRelease(int column, int row);
// The wheel over the window in slot: its entries scroll by `rows`, the
// selection kept among those shown.
void menuWindowWheel(int slot, int rows);
// Keeps the window's selection inside its visible rows.
void menuWindowKeepSelectionVisible(int slot);

// Index in the entry table of the first entry of a window id (where its
// entries start, whether or not it has any).
int firstEntryOfWindow(int id);
// Selects entry `index` (among the focused window's entries) and scrolls
// it into view.
void selectMenuEntry(int index);

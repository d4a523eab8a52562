// Program entries of the menu windows: the 512-entry table stored in
// vesk.cfg and the variable-length definitions it points to.
#pragma once

#include "desktop/core/entry_records.h"

int entriesInUse();
// Inserts an entry with the current definition into the focused menu
// window, writes the definition and saves the table. While the
// configuration is being created the new entry is not selected.
void insertEntry(const char* title, const char* directory, bool creatingConfiguration);
void removeEntry(int index);
// Removes every entry of a window id.
void removeEntriesOf(int owner);
// At start-up: each menu window's entry count from the table.
void recountMenuWindows();
// Titles are ordered with a..z folded to upper case.
int compareEntryTitles(const char* a, const char* b);

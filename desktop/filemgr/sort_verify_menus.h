// The file manager's "Sort by" and "Verify" items: the submenus that set
// the sort mode and the per-file confirmation in the settings.
#pragma once

// Opens the sort-key menu on the current key; choosing a key opens the
// order menu on the current order, choosing an order stores the mode.
int commandSortBy(int menu);
// Opens the one-item menu that turns the confirmation on or off.
int commandVerify(int menu);

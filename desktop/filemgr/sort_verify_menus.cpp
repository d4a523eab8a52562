/*
 * Builds small menus from the current settings and writes the choice back. Sorting takes two menus
 * in a chain: the key menu opens the order menu, and only the choice of an order stores both as
 * one number. Verify is a single item that flips a flag and saves it.
 */
#include "desktop/filemgr/sort_verify_menus.h"

#include "desktop/core/config.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/pulldown.h"
#include "desktop/filemgr/file_list.h"

#include <cstdint>

namespace {

int commandSortKey(int menu);
int commandSortOrder(int menu);
int commandVerifyToggle(int menu);

// An item's position is its key number in fileSortMode, so reordering the items changes what a
// stored mode means.
constexpr MenuItem sortKeyItems[] = {
    {"Name", 'n', commandSortKey}, {"Extension", 'e', commandSortKey},
    {"Size", 's', commandSortKey}, {"Time", 't', commandSortKey},
};
constexpr MenuItem sortOrderItems[] = {{"Ascending", 'a', commandSortOrder}, {"Descending", 'd', commandSortOrder}};
constexpr MenuItem verifyOnItem[] = {{"Turn on", 't', commandVerifyToggle}};
constexpr MenuItem verifyOffItem[] = {{"Turn off", 't', commandVerifyToggle}};

int commandSortKey(int menu) {
    setMenuItems(menuSortOrder, sortOrderItems, 2, Settings->fileSortMode / 4);
    return openSubmenu(menuSortOrder, menu);
}

int commandSortOrder(int) {
    int key = PullDownMenus[menuSortKey].selection;
    int order = PullDownMenus[menuSortOrder].selection;
    // Descending (1) by Size (2) is stored as 1 * 4 + 2 = 6; 6 % 4 and 6 / 4 give the two
    // selections back.
    Settings->fileSortMode = static_cast<int16_t>(order * 4 + key);
    resortFiles();
    RedrawLevel = redrawAll;
    return 1;
}

int commandVerifyToggle(int) {
    Settings->verifyOff = static_cast<int16_t>((Settings->verifyOff + 1) % 2);
    saveSettings();
    return 1;
}

}  // namespace

int commandSortBy(int menu) {
    setMenuItems(menuSortKey, sortKeyItems, 4, Settings->fileSortMode % 4);
    return openSubmenu(menuSortKey, menu);
}

int commandVerify(int menu) {
    // verifyOff 1 means confirmation is off: the item offers to turn it on.
    setMenuItems(menuVerify, Settings->verifyOff ? verifyOnItem : verifyOffItem, 1, 0);
    return openSubmenu(menuVerify, menu);
}

#include "desktop/menus/menu_kind.h"

#include "desktop/menus/entries.h"
#include "desktop/menus/menu_window.h"

namespace {

constexpr int16_t menuWindowTopics[] = {73, 74, 33, 0};

const int16_t* menuWindowHelpTopics(int) { return menuWindowTopics; }

// Entries may have gone from vesk.cfg since the windows were saved.
void recountEntries(int) { recountMenuWindows(); }

}  // namespace

// A menu window has no File-menu items of its own and stays open while
// the desktop is locked (its entries ask for the password instead).
const WindowKindModule MenuWindowKind = {
    .name = "Menu",
    .start = recountEntries,
    .handleKey = menuWindowKey,
    .mouseRelease = menuWindowRelease,
    .mouseWheel = menuWindowWheel,
    .drawContent = drawMenuWindow,
    .relayout = menuWindowKeepSelectionVisible,
    .helpTopics = menuWindowHelpTopics,
};

/*
 * Supplies the item lists of the pull-down menus. installFixedMenus hands over the four lists that
 * stay the same, while prepareBarMenu rebuilds the File or Layout list from the focused window's
 * kind, the lock state and the presence of a menu window. The rebuilt lists go straight into
 * PullDownMenus as a pointer and a count, and the stored selection is left alone.
 */
#include "desktop/program/pulldown_items.h"

#include "desktop/core/desktop_settings.h"
#include "desktop/core/pulldown.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/program/menu_commands.h"
#include "desktop/settings/help.h"
#include "desktop/settings/locks.h"

// F1 and F8 run these items too.
const MenuItem HelpItem = {"Help      F1", 'h', commandHelp};
const MenuItem LockDesktopItem = {"Lock desktop   F8", 'l', commandLockDesktop};
// Runs the same command as LockDesktopItem; only the label and the letter differ.
const MenuItem UnlockScreenItem = {"Unlock screen  F8", 'u', commandLockDesktop};

namespace {

constexpr MenuItem shutDownItem = {"shutdoWn      F9", 'w', commandShutDown};
constexpr MenuItem exitItem = {"eXit program  F10", 'x', commandExit};

constexpr MenuItem windowItems[] = {
    {"Move", 'm', commandMove},           {"Size", 's', commandSize},
    {"Focus        F5", 'f', commandFocus}, {"Next        TAB", 'n', commandNext},
    {"Previous  S-TAB", 'p', commandPrevious}, {"Icon", 'i', commandIcon},
    {"Restore", 'r', commandRestore},     {"Zoom", 'z', commandZoom},
};
// Holds a copy of HelpItem, which therefore has to be defined earlier in this file.
MenuItem helpItems[] = {HelpItem, {"Index", 'i', commandHelpIndex}};
constexpr MenuItem setupItems[] = {
    {"Add window", 'a', commandAddWindowList},
    {"Change window", 'c', commandChangeWindow},
    {"Remove window", 'r', commandRemoveWindow},
};
constexpr MenuItem entryItems[] = {
    {"Add program", 'a', commandAddProgram},
    {"Change program", 'c', commandChangeProgram},
    {"Duplicate program", 'd', commandDuplicateProgram},
    {"Remove program", 'r', commandRemoveProgram},
};

constexpr MenuItem designScreenItem = {"Design screen", 'd', commandDesign};
constexpr MenuItem setupWindowsItem = {"Setup windows", 's', commandSetupWindows};
constexpr MenuItem menuEntriesItem = {"Menu entries", 'm', commandMenuEntries};
constexpr MenuItem configurationItem = {"Configuration", 'c', commandConfiguration};
constexpr MenuItem designItem = {"Design/colors", 'd', commandDesign};
constexpr MenuItem passwordItem = {"Password", 'p', commandPassword};

// The File and Layout lists change with the focused window; they are
// built here each time the menu opens.
MenuItem fileMenuItems[maxMenuItems];
// PullDownMenus keeps pointers to these two arrays, so they must outlive the functions that fill
// them.
MenuItem layoutMenuItems[maxMenuItems];

// The count is also the next free index. An item that no longer fits is dropped silently and the
// count stays as it was.
void append(MenuItem* list, int* count, const MenuItem& item) {
    if (*count < maxMenuItems) list[(*count)++] = item;
}

// The focused window's kind's own items, at most maxKindMenuItems.
int kindItems(MenuItem* out) {
    // focusedWindow is asked only when some window is in use. An icon contributes no items, so its
    // File menu holds just the two common ones.
    if (!anyWindowInUse() || focusedWindow().state == stateIcon) return 0;
    const WindowKindModule& k = kindModule(focusedWindow().kind);
    // A kind that supplies a function decides its items at the moment of opening, and its fixed
    // list is then ignored. The returned count is forced into 0 to maxKindMenuItems: -1 becomes 0.
    if (k.fileMenuItems) {
        int n = k.fileMenuItems(out, maxKindMenuItems);
        return n < 0 ? 0 : (n > maxKindMenuItems ? maxKindMenuItems : n);
    }
    int n = 0;
    for (int i = 0; i < k.menuItemCount && n < maxKindMenuItems; i++) out[n++] = k.menuItems[i];
    return n;
}

}  // namespace

// If the kind gives three items, they take places 0 to 2, shut down goes to 3, exit to 4, and
// itemCount becomes 5.
void prepareFileMenu() {
    int n = kindItems(fileMenuItems);
    append(fileMenuItems, &n, shutDownItem);
    append(fileMenuItems, &n, exitItem);
    PullDownMenus[menuFile].items = fileMenuItems;
    PullDownMenus[menuFile].itemCount = static_cast<int16_t>(n);
}

void prepareLayoutMenu() {
    int n = 0;
    MenuItem* items = layoutMenuItems;
    // A locked desktop offers just unlocking and the design. Unlocked, there are five items, or
    // six when a menu window exists, whether or not it has the focus.
    if (Settings->desktopLocked) {
        append(items, &n, UnlockScreenItem);
        append(items, &n, designScreenItem);
    } else {
        append(items, &n, LockDesktopItem);
        append(items, &n, setupWindowsItem);
        if (findWindowOfKind(kindMenu) >= 0) append(items, &n, menuEntriesItem);
        append(items, &n, configurationItem);
        append(items, &n, designItem);
        append(items, &n, passwordItem);
    }
    PullDownMenus[menuLayout].items = items;
    PullDownMenus[menuLayout].itemCount = static_cast<int16_t>(n);
}

void prepareBarMenu(int menu) {
    if (menu == menuFile) prepareFileMenu();
    if (menu == menuLayout) prepareLayoutMenu();
}

// The counts must match the array lengths, since they are written by hand. The Window and Help
// menus keep their stored selection; the two submenus start at their first item.
void installFixedMenus() {
    setMenuItems(menuWindow, windowItems, 8, PullDownMenus[menuWindow].selection);
    setMenuItems(menuHelp, helpItems, 2, PullDownMenus[menuHelp].selection);
    setMenuItems(menuSetupWindows, setupItems, 3, 0);
    setMenuItems(menuEntries, entryItems, 4, 0);
}

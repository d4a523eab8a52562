/*
 * Maps each chosen menu item to one call into the window, entry or settings code and hands back
 * the value the menu acts on. Commands that ask the user something or add, change or remove a
 * window or entry call closeMenus before doing so, while the submenu openers leave the parent open
 * and return what the submenu returned. Adding a window only sets RedrawLevel; the drawing happens
 * later.
 */
#include "desktop/program/menu_commands.h"

#include "console/input.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/focus_picker.h"
#include "desktop/core/pulldown.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_move.h"
#include "desktop/core/window_table.h"
#include "desktop/menus/entries.h"
#include "desktop/menus/entry_commands.h"
#include "desktop/menus/window_commands.h"
#include "desktop/program/config_dialogs.h"
#include "desktop/program/exit.h"
#include "desktop/settings/design.h"

int commandShutDown(int) {
    shutDown();
    return 1;
}

int commandExit(int) {
    exitDesktop();
    return 1;  // a locked exit was refused
}

int commandMove(int) {
    moveWindowByKeyboard();
    return 1;
}

int commandSize(int) {
    sizeWindowByKeyboard();
    return 1;
}

int commandFocus(int) {
    closeMenus();
    focusPicker();
    return 1;
}

int commandNext(int) {
    nextWindow();
    return 1;
}

int commandPrevious(int) {
    previousWindow();
    return 1;
}

int commandIcon(int) {
    iconWindow();
    return 1;
}

int commandRestore(int) {
    restoreWindow();
    return 1;
}

int commandZoom(int) {
    zoomWindow();
    return 1;
}

int commandSetupWindows(int menu) {
    // With no window in use there is nothing to change or remove, so the list of addable windows
    // opens in place of the Setup windows submenu, beside the same parent menu.
    if (!anyWindowInUse()) return commandAddWindowList(menu);
    return openSubmenu(menuSetupWindows, menu);
}

int commandMenuEntries(int menu) {
    // Without entries only adding makes sense, so this goes straight to commandAddProgram, which
    // closes the menus itself and returns 1.
    if (entriesInUse() == 0) return commandAddProgram(menu);
    return openSubmenu(menuEntries, menu);
}

int commandConfiguration(int) {
    closeMenus();
    desktopOptions();
    return 1;
}

int commandDesign(int menu) { return openDesignCascade(menu); }

namespace {

// commandAddWindowList picks rows by kind - 1, so the five accessories must stay in the order of
// their kind numbers and Menu must stay last, at index 5.
constexpr MenuItem addWindowChoices[] = {
    {"cAlculator", 'a', commandAddCalculator}, {"Calendar", 'c', commandAddCalendar},
    {"DOS shell", 'd', commandAddDosShell},    {"Editor", 'e', commandAddEditor},
    {"File manager", 'f', commandAddFileManager}, {"Menu", 'm', commandAddMenuWindow},
};
// Six places are enough: at most five accessories and the Menu item.
MenuItem addWindowItems[6];

int addAccessory(int kind) {
    closeMenus();
    createAccessoryWindow(kind);
    RedrawLevel = redrawAll;
    return 1;
}

}  // namespace

int commandAddWindowList(int menu) {
    // Accessories exist once; the list offers only those not on the desktop.
    int n = 0;
    // With only the calculator on the desktop its row is skipped, four accessories are copied to
    // places 0 to 3, and Menu follows at 4, giving n = 5.
    for (int kind = kindCalculator; kind <= kindFileManager; kind++)
        if (findWindowOfKind(kind) < 0) addWindowItems[n++] = addWindowChoices[kind - 1];
    // Menu windows are not limited to one, so this row is added without a search, and the list is
    // never empty.
    addWindowItems[n++] = addWindowChoices[5];
    setMenuItems(menuAddWindow, addWindowItems, n, PullDownMenus[menuAddWindow].selection);
    return openSubmenu(menuAddWindow, menu);
}

int commandAddCalculator(int) { return addAccessory(kindCalculator); }
int commandAddCalendar(int) { return addAccessory(kindCalendar); }
int commandAddDosShell(int) { return addAccessory(kindDosShell); }
int commandAddEditor(int) { return addAccessory(kindEditor); }
int commandAddFileManager(int) { return addAccessory(kindFileManager); }

int commandAddMenuWindow(int) {
    closeMenus();
    createMenuWindow();
    RedrawLevel = redrawAll;
    return 1;
}

int commandChangeWindow(int) {
    closeMenus();
    changeWindowDefinition();
    return 1;
}

int commandRemoveWindow(int) {
    closeMenus();
    deleteWindow();
    return 1;
}

int commandAddProgram(int) {
    closeMenus();
    addEntry(nullptr, nullptr);
    return 1;
}

int commandChangeProgram(int) {
    closeMenus();
    changeEntry();
    return 1;
}

int commandDuplicateProgram(int) {
    closeMenus();
    duplicateEntry();
    return 1;
}

int commandRemoveProgram(int) {
    closeMenus();
    deleteEntry();
    return 1;
}

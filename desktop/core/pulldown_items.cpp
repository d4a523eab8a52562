/*
 * Holds item lists of the pull-down menus and puts them into PullDownMenus, from which the menu
 * loop draws and runs them. Lists that do not depend on state are constants, installed by
 * installFixedMenus before a menu opens. The File and Layout lists are put together in two static
 * arrays from fragments that suit the focused window, the editor and the lock, so their prepare
 * functions must run before the menu's height is worked out from itemCount. prepareVerifyMenu
 * chooses between two one-line lists.
 */
#include "console/console.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/menu_commands.h"
#include "desktop/core/pending_commands.h"
#include "desktop/core/pulldown.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/editor_state.h"
#include "desktop/filemgr/file_manager_state.h"
#include "desktop/menus/entries.h"
#include "desktop/settings/help.h"
#include "desktop/settings/locks.h"

// A row's position is its MenuNumber, so table and enum must keep the same order. Left and right
// link the bar menus in a ring, File, Layout, Window, Help and back to File, while a submenu names
// itself. Height and count start at 0 and are filled in when a list is installed or prepared.
PullDownMenu PullDownMenus[pullDownMenuCount] = {
    // title, on bar, bar column, bar width, open, selection, box x, y, width, height, count, left, right, help
    {"File", 1, 2, 6, 0, 0, 2, 1, 23, 0, 0, 3, 1, 67, nullptr},
    {"Layout", 1, 8, 8, 0, 0, 8, 1, 23, 0, 0, 0, 2, 68, nullptr},
    {"Window", 1, 64, 8, 0, 0, 51, 1, 21, 0, 0, 1, 3, 69, nullptr},
    {"Help", 1, 72, 6, 0, 0, 60, 1, 18, 0, 0, 2, 0, 70, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 19, 0, 0, 4, 4, 26, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 24, 0, 0, 5, 5, 71, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 21, 0, 0, 6, 6, 72, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 7, 7, 27, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 8, 8, 27, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 9, 9, 27, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 10, 10, 40, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 11, 11, 40, nullptr},
    {"", 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 12, 12, 41, nullptr},
};

namespace {

// The capital in the text shows the hot letter; hotLetter itself is lower case because runMenu
// lowers the typed key before comparing. The w keeps clear of the s and d in the file manager
// lists that this item follows.
constexpr MenuItem shutDownItem = {"shutdoWn      F9", 'w', commandShutDown};
constexpr MenuItem exitItem = {"eXit program  F10", 'x', commandExit};

constexpr MenuItem windowItems[] = {
    {"Move", 'm', commandMove},           {"Size", 's', commandSize},
    {"Focus        F5", 'f', commandFocus}, {"Next        TAB", 'n', commandNext},
    {"Previous  S-TAB", 'p', commandPrevious}, {"Icon", 'i', commandIcon},
    {"Restore", 'r', commandRestore},     {"Zoom", 'z', commandZoom},
};
constexpr MenuItem helpItems[] = {{"Help      F1", 'h', commandHelp}, {"Index", 'i', commandHelpIndex}};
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
// The four items share one command, which is given only the menu number. runItem stores the chosen
// index in the menu's selection before the call, so the choice can be read there: 2 for Size.
// Reordering the items changes what an index means.
constexpr MenuItem sortKeyItems[] = {
    {"Name", 'n', commandSortKey}, {"Extension", 'e', commandSortKey},
    {"Size", 's', commandSortKey}, {"Time", 't', commandSortKey},
};
constexpr MenuItem sortOrderItems[] = {{"Ascending", 'a', commandSortOrder}, {"Descending", 'd', commandSortOrder}};
constexpr MenuItem verifyOnItem[] = {{"Turn on", 't', commandVerifyToggle}};
constexpr MenuItem verifyOffItem[] = {{"Turn off", 't', commandVerifyToggle}};

constexpr MenuItem calculatorItems[] = {{"Clear buffer", 'c', commandCalculatorClear}};
constexpr MenuItem calendarItems[] = {
    {"Current Date", 'c', commandCalendarToday},     {"Forward Month", 'f', commandCalendarForward},
    {"Back Month", 'b', commandCalendarBack},        {"Next Year", 'n', commandCalendarNextYear},
    {"Previous Year", 'p', commandCalendarPreviousYear},
};
constexpr MenuItem shellItems[] = {{"Clear history", 'c', commandShellClearHistory},
                                   {"Run history   F3", 'r', commandShellRunHistory}};
// The first two items are the ones offered while the editor has no file; prepareFileMenu picks
// them by index, so they must stay in front.
constexpr MenuItem editorItems[] = {
    {"Open file     F4", 'o', commandEditorOpen}, {"List history  F3", 'l', commandEditorHistory},
    {"Save file     F2", 's', commandEditorSave}, {"save As       C-A", 'a', commandEditorSaveAs},
    {"Kill buffer   C-K", 'k', commandEditorKill}, {"Find text     C-S", 'f', commandEditorFind},
    {"Repeat find   C-R", 'r', commandEditorRepeatFind}, {"Mark block    C-J", 'm', commandEditorMark},
};
// Cut, copy and paste stand apart from the array because each depends on a marked block or a full
// copy buffer.
constexpr MenuItem editorCutItem = {"Cut block   C-Del", 'c', commandEditorCut};
constexpr MenuItem editorCopyItem = {"copY block    C-C", 'y', commandEditorCopy};
constexpr MenuItem editorPasteItem = {"Paste block C-Ins", 'p', commandEditorPaste};
constexpr MenuItem driveItems[] = {
    {"Delete drive  A-A", 'd', commandDeleteDrive}, {"Room          A-R", 'r', commandRoom},
    {"Sort by", 's', commandSortBy},               {"Verify", 'v', commandVerify},
};
constexpr MenuItem directoryItems[] = {
    {"Copy dir      A-C", 'c', commandCopyDirectory}, {"Delete dir    A-D", 'd', commandDeleteDirectory},
    {"Mkdir         A-M", 'm', commandMakeDirectory}, {"mOve dir      A-O", 'o', commandMoveDirectory},
    {"Rmdir         A-R", 'r', commandRemoveDirectory}, {"Sort by", 's', commandSortBy},
    {"Usage         A-U", 'u', commandUsage},         {"Verify", 'v', commandVerify},
};
constexpr MenuItem fileItems[] = {
    {"Attribute     A-A", 'a', commandAttribute},   {"Copy files    A-C", 'c', commandCopyFiles},
    {"clOne files   A-O", 'o', commandCloneFiles},   {"Delete files  A-D", 'd', commandDeleteFiles},
    {"Edit file     A-E", 'e', commandEditFile},     {"meNu program  A-N", 'n', commandMenuProgram},
    {"Move files    A-M", 'm', commandMoveFiles},    {"Print files   A-P", 'p', commandPrintFiles},
    {"Rename file   A-R", 'r', commandRenameFile},   {"rUn program   A-U", 'u', commandRunProgram},
    {"Sort by", 's', commandSortBy},                 {"Verify", 'v', commandVerify},
};

// Unlocking runs the same command as locking; only the text and the hot letter differ.
constexpr MenuItem lockedLayoutItems[] = {{"Unlock screen  F8", 'u', commandLockDesktop},
                                          {"Design screen", 'd', commandDesign}};
constexpr MenuItem lockItem = {"Lock desktop   F8", 'l', commandLockDesktop};
constexpr MenuItem setupWindowsItem = {"Setup windows", 's', commandSetupWindows};
constexpr MenuItem menuEntriesItem = {"Menu entries", 'm', commandMenuEntries};
constexpr MenuItem configurationItem = {"Configuration", 'c', commandConfiguration};
constexpr MenuItem designItem = {"Design/colors", 'd', commandDesign};
constexpr MenuItem passwordItem = {"Password", 'p', commandPassword};

// The File and Layout lists change with the focused window; they are
// built here each time the menu opens.
MenuItem fileMenuItems[maxMenuItems];
MenuItem layoutMenuItems[maxMenuItems];

// N is deduced from the array, so a fragment can grow without a count to update. The caller keeps
// the total within maxMenuItems: the longest File list is the file pane's, 12 items plus the two
// closing ones, 14 of 16.
template <int N>
void append(MenuItem* list, int* count, const MenuItem (&items)[N]) {
    for (int i = 0; i < N; i++) list[(*count)++] = items[i];
}

void append(MenuItem* list, int* count, const MenuItem& item) { list[(*count)++] = item; }

}  // namespace

// Rebuilds the list from nothing on each call, so no item of the previously focused window stays
// behind. The selection is left alone; prepareBarMenu sets it to 0 when it no longer fits, for
// example 12 from a file pane against a list of 2.
void prepareFileMenu() {
    int n = 0;
    MenuItem* items = fileMenuItems;
    // anyWindowInUse is asked first, so focusedWindow is consulted only when there is a window. An
    // icon gets no items of its own, just shutdown and exit.
    if (anyWindowInUse() && focusedWindow().state != stateIcon) {
        switch (focusedWindow().kind) {
        case kindCalculator: append(items, &n, calculatorItems); break;
        case kindCalendar: append(items, &n, calendarItems); break;
        case kindDosShell: append(items, &n, shellItems); break;
        case kindEditor:
            if (!editorHasFile()) {
                append(items, &n, editorItems[0]);
                append(items, &n, editorItems[1]);
            } else {
                append(items, &n, editorItems);
                if (editorBlockMarked()) {
                    append(items, &n, editorCutItem);
                    append(items, &n, editorCopyItem);
                }
                // Paste depends on the copy buffer alone, not on a marked block. With both present
                // the editor list has 8 + 2 + 1 items before the closing two, 13 in all.
                if (editorCopyBufferFull()) append(items, &n, editorPasteItem);
            }
            break;
        case kindFileManager:
            // Pane 0 gets the drive items, pane 1 the directory items and any other pane the file
            // items.
            if (fileManagerPane() == 0) append(items, &n, driveItems);
            else if (fileManagerPane() == 1) append(items, &n, directoryItems);
            else append(items, &n, fileItems);
            break;
        default: break;
        }
    }
    // These two come last for every kind of window, and they are the whole menu when no window
    // adds anything.
    append(items, &n, shutDownItem);
    append(items, &n, exitItem);
    // The menu keeps a pointer to the static array, so a later rebuild changes what an open File
    // menu shows.
    PullDownMenus[menuFile].items = items;
    PullDownMenus[menuFile].itemCount = static_cast<int16_t>(n);
}

// A locked desktop offers just unlocking and the design screen; setup, configuration and password
// are left out rather than dimmed.
void prepareLayoutMenu() {
    int n = 0;
    MenuItem* items = layoutMenuItems;
    if (Settings->desktopLocked) {
        append(items, &n, lockedLayoutItems);
    } else {
        append(items, &n, lockItem);
        append(items, &n, setupWindowsItem);
        // Menu entries is offered only while a menu window exists; findWindowOfKind gives a
        // negative result when there is none.
        if (findWindowOfKind(kindMenu) >= 0) append(items, &n, menuEntriesItem);
        append(items, &n, configurationItem);
        append(items, &n, designItem);
        append(items, &n, passwordItem);
    }
    PullDownMenus[menuLayout].items = items;
    PullDownMenus[menuLayout].itemCount = static_cast<int16_t>(n);
}

// Window and Help pass their present selection back in, so installing the lists again would keep
// it, while the submenus start at their first item. The counts are written out and must follow the
// arrays; 8 window items, for instance, give a box 10 rows high.
void installFixedMenus() {
    setMenuItems(menuWindow, windowItems, 8, PullDownMenus[menuWindow].selection);
    setMenuItems(menuHelp, helpItems, 2, PullDownMenus[menuHelp].selection);
    setMenuItems(menuSetupWindows, setupItems, 3, 0);
    setMenuItems(menuEntries, entryItems, 4, 0);
    setMenuItems(menuSortKey, sortKeyItems, 4, 0);
    setMenuItems(menuSortOrder, sortOrderItems, 2, 0);
}

// Has to run before the Verify submenu opens, since openSubmenu takes the list as it finds it.
// Both lists hold one item with the same command, so a single box height serves either state.
void prepareVerifyMenu() {
    // verifyOff 1 means confirmation is off: the item offers to turn it on.
    setMenuItems(menuVerify, Settings->verifyOff ? verifyOnItem : verifyOffItem, 1, 0);
}

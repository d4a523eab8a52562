/*
 * Connects the file manager to the desktop through one WindowKindModule record of callbacks. The
 * File menu and the help topics are chosen by the focused pane at the moment they are asked for.
 * Menu items that stand for commands go through runFileManagerCommand, so they share its focus
 * check and its tidying up with the keys and the command bar. The small adapters drop arguments
 * the file manager does not use and translate mouse columns.
 */
#include "desktop/filemgr/file_manager_kind.h"

#include "desktop/core/pulldown.h"
#include "desktop/core/window_table.h"
#include "desktop/filemgr/file_list.h"
#include "desktop/filemgr/file_manager_state.h"
#include "desktop/filemgr/file_manager_window.h"
#include "desktop/filemgr/pane_views.h"
#include "desktop/filemgr/sort_verify_menus.h"

namespace {

// A File-menu item runs its command as the command's Alt key does.
template <int N>
int menuCommand(int) {
    // Each N makes a function of its own, since a handler is not told which command it stands for.
    // The menus close before the command starts, and 1 is returned even if runFileManagerCommand
    // declines to run it.
    closeMenus();
    runFileManagerCommand(N);
    return 1;
}

constexpr MenuItem driveItems[] = {
    {"Delete drive  A-A", 'd', menuCommand<commandDeleteDrive>},
    {"Room          A-R", 'r', menuCommand<commandRoom>},
    {"Sort by", 's', commandSortBy},
    {"Verify", 'v', commandVerify},
};
constexpr MenuItem directoryItems[] = {
    {"Copy dir      A-C", 'c', menuCommand<commandCopyDir>},
    {"Delete dir    A-D", 'd', menuCommand<commandDeleteDir>},
    {"Mkdir         A-M", 'm', menuCommand<commandMakeDir>},
    {"mOve dir      A-O", 'o', menuCommand<commandMoveDir>},
    {"Rmdir         A-R", 'r', menuCommand<commandRemoveDir>},
    {"Sort by", 's', commandSortBy},
    {"Usage         A-U", 'u', menuCommand<commandUsage>},
    {"Verify", 'v', commandVerify},
};
// Select has no item here; it is reached by its Alt key or the command bar. Sort by and Verify
// have their own handlers and no row in CommandBar.
constexpr MenuItem fileItems[] = {
    {"Attribute     A-A", 'a', menuCommand<commandAttribute>},
    {"Copy files    A-C", 'c', menuCommand<commandCopyFiles>},
    {"clOne files   A-O", 'o', menuCommand<commandCloneFiles>},
    {"Delete files  A-D", 'd', menuCommand<commandDeleteFiles>},
    {"Edit file     A-E", 'e', menuCommand<commandEditFile>},
    {"meNu program  A-N", 'n', menuCommand<commandMenuProgram>},
    {"Move files    A-M", 'm', menuCommand<commandMoveFiles>},
    {"Print files   A-P", 'p', menuCommand<commandPrintFiles>},
    {"Rename file   A-R", 'r', menuCommand<commandRenameFile>},
    {"rUn program   A-U", 'u', menuCommand<commandRunProgram>},
    {"Sort by", 's', commandSortBy},
    {"Verify", 'v', commandVerify},
};

// N comes from the array itself, so a menu can grow without a count to maintain. Items beyond the
// capacity are left out: four drive items with room for three return 3.
template <int N>
int copyItems(const MenuItem (&items)[N], MenuItem* out, int capacity) {
    int n = 0;
    for (; n < N && n < capacity; n++) out[n] = items[n];
    return n;
}

int fileManagerMenuItems(MenuItem* out, int capacity) {
    switch (fileManagerPane()) {
    case paneDrives: return copyItems(driveItems, out, capacity);
    case paneDirectories: return copyItems(directoryItems, out, capacity);
    default: return copyItems(fileItems, out, capacity);
    }
}

// The 0 ends each list, because fileManagerHelpTopics hands out a bare pointer without a length.
constexpr int16_t driveTopics[] = {38, 39, 40, 41, 42, 43, 0};
constexpr int16_t directoryTopics[] = {38, 39, 40, 41, 44, 45, 46, 47, 48, 49, 0};
constexpr int16_t fileTopics[] = {38, 39, 40, 41, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 0};

const int16_t* fileManagerHelpTopics(int) {
    switch (fileManagerPane()) {
    case paneDrives: return driveTopics;
    case paneDirectories: return directoryTopics;
    default: return fileTopics;
    }
}

// Clicks count from 1 at the first column the window draws in: the
// client's for a normal window, the screen's first for a zoomed one,
// whose releases come with screen columns.
void releaseInWindow(int column, int row) {
    // The focused window is looked at only if there is one. Column 0 of a zoomed window becomes 1.
    bool zoomed = anyWindowInUse() && focusedWindow().state == stateZoomed;
    fileManagerClick(zoomed ? column + 1 : column, row);
}

void startKind(int) { startFileManager(); }
// Creation repeats the whole start, because without a window startFileManager stops after the
// drives.
void createdWindow(int) { startFileManager(); }
void deletedWindow(int) { releaseFileList(); }
// A new size changes the number of list rows, so the views are fitted to it again.
void relayoutWindow(int) { refitViews(fileManagerListRows()); }

}  // namespace

// The initialisers must keep the order in which WindowKindModule declares its members.
const WindowKindModule FileManagerKind = {
    .name = "File manager",
    .start = startKind,
    .created = createdWindow,
    .deleted = deletedWindow,
    .handleKey = fileManagerKey,
    .mouseRelease = releaseInWindow,
    .mouseWheel = fileManagerWheel,
    .drawContent = drawFileManager,
    .relayout = relayoutWindow,
    .fileMenuItems = fileManagerMenuItems,
    .helpTopics = fileManagerHelpTopics,
    .iconWhenLocked = 1,
};

// The window's start, its keys and the command table they share with the
// command bar and the File menu.
#include "desktop/filemgr/file_manager_window.h"

#include "desktop/core/bars.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "console/screen.h"
#include "desktop/filemgr/directory_commands.h"
#include "desktop/filemgr/drives.h"
#include "desktop/filemgr/file_commands.h"
#include "desktop/filemgr/file_list.h"
#include "desktop/filemgr/pane_views.h"

#include <cstring>

// A row's position is its command number, so the order must match FileManagerCommand:
// runFileManagerCommand indexes the table directly, with commandRoom = 1 reaching the second row.
// Within a pane the order also decides the columns clickCommandBar gives each label. An Alt key
// may recur in different panes (keyAltD is in all three) because commandOfKey compares the pane
// too.
const CommandBarLabel CommandBar[fileManagerCommandCount] = {
    {paneDrives, "Deldrive", keyAltD, deleteDriveCommand},
    {paneDrives, "Room", keyAltR, roomCommand},
    {paneDirectories, "Copydir", keyAltC, copyDirCommand},
    {paneDirectories, "Deldir", keyAltD, deleteDirCommand},
    {paneDirectories, "Mkdir", keyAltM, makeDirCommand},
    {paneDirectories, "mOvedir", keyAltO, moveDirCommand},
    {paneDirectories, "Rmdir", keyAltR, removeDirCommand},
    {paneDirectories, "Usage", keyAltU, usageCommand},
    {paneFiles, "Attrib", keyAltA, attributeCommand},
    {paneFiles, "Copy", keyAltC, copyFilesCommand},
    {paneFiles, "clOne", keyAltO, cloneFilesCommand},
    {paneFiles, "Delete", keyAltD, deleteFilesCommand},
    {paneFiles, "Edit", keyAltE, editFileCommand},
    {paneFiles, "meNu", keyAltN, menuProgramCommand},
    {paneFiles, "Move", keyAltM, moveFilesCommand},
    {paneFiles, "Print", keyAltP, printFilesCommand},
    {paneFiles, "Rename", keyAltR, renameFileCommand},
    {paneFiles, "rUn", keyAltU, runProgramCommand},
    {paneFiles, "Select", keyAltS, selectCommand},
};

namespace {

int fileManagerSlot() { return findWindowOfKind(kindFileManager); }

// After a command or any key but the movement keys: the status line, no
// label marked, a pane that is not empty, and the bottom line without
// what a command left there.
void settleAfterCommand() {
    updateStatusLine();
    // The mark goes once the command has returned; -1 is no index of the table.
    FileManager.activeCommand = -1;
    applyEmptyPaneRule();
    composeStatusText();
    drawStatusLine();
    copyStatus();
}

// The index counts present drives and skips the gaps: with A, C and D present, index 1 stops at d
// = 2 and lists "C:". An index past the last present drive changes nothing.
void listDrive(int index) {
    int n = 0;
    for (int d = 0; d < driveLetterCount; ++d) {
        if (!drivePresent[d]) continue;
        if (n == index) {
            char drive[3] = {static_cast<char>('A' + d), ':', 0};
            listDirectory(drive);
            FileManager.listedDrive = static_cast<int16_t>(index);
            FileManager.views[paneDrives].cursor = index;
            return;
        }
        ++n;
    }
}

// The directory pane's entry at the cursor: the root, a directory of the
// path, the listed one again, or a subdirectory.
void listDirectoryAtCursor() {
    int32_t index = FileManager.views[paneDirectories].cursor;
    if (index < 0 || index >= dirCount()) return;
    const FileEntry* entry = fileEntryAt(index);
    int level = entry->level;
    char path[dosMaxPath + 16];
    std::memcpy(path, Settings->fileManagerPath, sizeof Settings->fileManagerPath);
    // The copy takes the whole field, so a terminator behind its last byte keeps the string
    // functions below inside path.
    path[sizeof Settings->fileManagerPath] = 0;
    if (level == 1) {
        // Three characters are kept for the root, as in "C:\".
        path[3] = 0;
    } else if (level > FileManager.depth) {
        // An entry deeper than the listed directory is a subdirectory: its name is appended, after
        // a backslash unless the path already ends in one, as a root does.
        size_t length = std::strlen(path);
        if (length > 0 && path[length - 1] != '\\') path[length++] = '\\';
        size_t name = std::strlen(entry->text);
        // The terminator needs a byte as well, hence >=; a path that would not fit leaves the
        // listing as it is.
        if (length + name >= sizeof path) return;
        std::memcpy(path + length, entry->text, name + 1);
    } else if (level < FileManager.depth) {
        // The path is cut at the backslash numbered level: in C:\A\B\C, level 2 finds the one
        // after A and leaves C:\A. A level equal to the depth enters none of these branches, so
        // the unchanged path is listed again.
        int seen = 0;
        char* p = path;
        for (; *p; ++p)
            if (*p == '\\' && ++seen == level) break;
        if (!*p) return;  // fewer backslashes than that: nothing happens
        *p = 0;
    }
    listDirectory(path);
}

// In the file pane this flips the mark and steps down a row, so pressing the key repeatedly marks
// a run of files.
void actOnCursor() {
    switch (FileManager.pane) {
    case paneDrives:
        listDrive(FileManager.views[paneDrives].cursor);
        break;
    case paneDirectories:
        listDirectoryAtCursor();
        break;
    default: {
        PaneView& view = FileManager.views[paneFiles];
        if (view.count == 0) return;
        FileEntry* entry = fileAt(view.cursor);
        entry->marked = entry->marked ? 0 : 1;
        paneDown(&view, 1, fileManagerListRows());
        break;
    }
    }
}

// True means the key was a movement key; fileManagerKey then returns without settleAfterCommand,
// so what a command left on the bottom line outlasts cursor movement.
bool moveCursor(KeyCode key) {
    PaneView* view = &FileManager.views[FileManager.pane];
    int rows = fileManagerListRows();
    switch (key) {
    case keyUp: paneUp(view, 1); return true;
    case keyDown: paneDown(view, 1, rows); return true;
    case keyPgUp: panePageUp(view, rows); return true;
    case keyPgDn: panePageDown(view, rows); return true;
    case keyHome: paneHome(view); return true;
    case keyEnd: paneEnd(view, rows); return true;
    default: return false;
    }
}

// The result is -1 when the focused pane has no command on this key, even if another pane has one.
int commandOfKey(KeyCode key) {
    for (int n = 0; n < fileManagerCommandCount; ++n)
        if (CommandBar[n].pane == FileManager.pane && CommandBar[n].key == key) return n;
    return -1;
}

}  // namespace

int fileManagerListRows() {
    int slot = fileManagerSlot();
    if (slot < 0) return 0;
    // Seven client rows are not list rows: a height of 21 gives 14, and 7 or less gives 0.
    int rows = clientArea(slot).height - 7;
    return rows > 0 ? rows : 0;
}

void startFileManager() {
    FileManager.listedDrive = 0;
    FileManager.views[paneDrives] = PaneView{0, 0, 0};
    if (!Settings->fileManagerPath[0]) {
        // The bound leaves one byte for the terminator, so a longer home directory is cut short.
        size_t length = strnlen(HomeDirectory, sizeof Settings->fileManagerPath - 1);
        std::memcpy(Settings->fileManagerPath, HomeDirectory, length);
        Settings->fileManagerPath[length] = 0;
    }
    detectDrives();
    FileManager.views[paneDrives].count = presentDriveCount;
    placeDriveCursor();
    // Drives are detected with or without a window; only the listing and the focus need one.
    if (fileManagerSlot() < 0) return;
    listDirectory(Settings->fileManagerPath);
    FileManager.pane = paneFiles;
    // This must follow the listing, which decides whether the file pane just focused has anything
    // in it.
    applyEmptyPaneRule();
    updateStatusLine();
}

void runFileManagerCommand(int n) {
    if (n < 0 || n >= fileManagerCommandCount) return;
    if (!anyWindowInUse() || focusedWindow().kind != kindFileManager) return;
    FileManager.activeCommand = static_cast<int16_t>(n);
    CommandBar[n].run();
    settleAfterCommand();
    // Set last, so it replaces the redrawFocusedWindow that fileManagerKey and fileManagerClick
    // store before they call this.
    RedrawLevel = redrawAll;
}

void fileManagerKey(KeyCode key) {
    RedrawLevel = redrawFocusedWindow;
    if (moveCursor(key)) return;
    switch (key) {
    case keyLeft:
        focusPreviousPane();
        break;
    case keyRight:
        focusNextPane();
        break;
    case keyEnter:
    case ' ':
        actOnCursor();
        break;
    case keyBackspace:
        if (FileManager.pane == paneDirectories && FileManager.depth >= 2) {
            // At depth 3 the cursor goes to index 1, the entry one level up, and is then handled
            // as if Enter had been pressed there. Depth 1 has no parent, hence the test for 2.
            FileManager.views[paneDirectories].cursor = FileManager.depth - 2;
            listDirectoryAtCursor();
        }
        break;
    default: {
        int n = commandOfKey(key);
        if (n >= 0) {
            // The command has already settled the window and asked for a full redraw, so the call
            // at the end is skipped.
            runFileManagerCommand(n);
            return;
        }
        // A key with an empty high byte is a plain character and moves the cursor by type-ahead.
        // Space never gets this far, being taken above as Enter.
        if ((key & 0xFF00) == 0 && key != 0) {
            PaneView* view = &FileManager.views[FileManager.pane];
            paneStepTo(view, typeAheadTarget(static_cast<char>(key)), fileManagerListRows());
        }
        break;
    }
    }
    settleAfterCommand();
}

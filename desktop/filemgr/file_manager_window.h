// The file manager window: start, drawing, keys and clicks, and the
// command table that the keys, the command bar and the File menu share.
#pragma once

#include "console/input.h"

// Drive detection at every start of the desktop and when the window is
// created; with a window it lists fileManagerPath (the home directory when
// empty) and focuses the file pane.
void startFileManager();
// The list rows the window shows (V), 0 when there is no window.
int fileManagerListRows();

void drawFileManager(int slot, int column, int row, int width, int height);
void fileManagerKey(KeyCode key);
// A left release at (column, row): column 1 is the first client column,
// row 0 the first client row, as the window manager passes them.
void fileManagerClick(int column, int row);
// The wheel over the window in slot: the pane under the pointer (the
// focused pane elsewhere in the window) shows `rows` further on, its
// cursor moved along only as far as it must stay shown; a window too
// small to show its panes lets the desktop scroll instead.
void fileManagerWheel(int slot, int rows);

// The 19 commands, numbered as the command bar numbers them.
enum FileManagerCommand : int {
    commandDeleteDrive = 0, commandRoom, commandCopyDir, commandDeleteDir, commandMakeDir, commandMoveDir,
    commandRemoveDir, commandUsage, commandAttribute, commandCopyFiles, commandCloneFiles, commandDeleteFiles,
    commandEditFile, commandMenuProgram, commandMoveFiles, commandPrintFiles, commandRenameFile,
    commandRunProgram, commandSelect,
};
constexpr int fileManagerCommandCount = 19;

struct CommandBarLabel {
    int16_t pane;
    const char* label;
    KeyCode key;  // its Alt key in that pane
    void (*run)();
};
extern const CommandBarLabel CommandBar[fileManagerCommandCount];

// Runs command n as its Alt key does: its label marked meanwhile, then
// the status line, the empty-pane rule and the bottom line brought up to
// date. Nothing when the file manager is not focused or n is out of
// range.
void runFileManagerCommand(int n);

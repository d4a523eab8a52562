// The picker: one modal dialog (form 14) that chooses a drive, a directory,
// a file or a program, or takes a typed name in a chosen directory, by
// browsing the disks. While it is open the process's current drive and
// directory really follow the browsing, so the names in its lists are
// relative to the directory shown; both are put back when it closes.
#pragma once

#include "console/dialog.h"

enum PickerMode : int {
    pickDrive = 1,              // "Which drive?": the drive as letter and colon
    pickDirectory = 2,          // "Select a directory"
    pickFile = 3,               // "Select a file": directory and file
    pickFileOrName = 4,         // directory and a file or a typed name
    pickFileHere = 5,           // a file of the starting directory only
    pickNameOrFileHere = 6,     // a typed name or a file of the starting directory
    pickName = 7,               // a typed name in the starting directory
    pickDirectoryChooser = 8,   // caller's title: a subdirectory, "<current>" or "<root>"
    pickNameTitled = 9,         // caller's title, as pickName
    pickDirectoryTitled = 10,   // caller's title, as pickDirectory
    pickProgram = 11,           // "Select a program": .EXE, .COM, .BAT and executable files
    pickFileOrNameTitled = 12,  // caller's title, as pickFileOrName
};

// The caller's buffers: the path buffer holds pickerPathSize bytes, the
// name buffer (may be null) pickerNameSize.
constexpr int pickerPathSize = 80;
constexpr int pickerNameSize = 13;

// Runs the picker. The path buffer gives the starting directory (empty:
// the current one; one that cannot be entered: the root of its drive) and
// receives the browsed directory, without a trailing backslash unless it
// is a root (pickDrive: the chosen drive, "c:"). The name buffer receives
// the name field's text or the chosen list item; it is emptied whenever
// the browsed directory changes. 1 when chosen, 0 when cancelled (also for
// an unknown mode, which changes nothing).
int runPicker(int mode, char* pathBuffer, char* nameBuffer);

// The title of pickDirectoryChooser, pickNameTitled, pickDirectoryTitled
// and pickFileOrNameTitled, already formatted ("Rename %s to?" with the
// name in it). Kept until set again.
void setPickerTitle(const char* title);

// Asks the next picker to start with its name field focused; only
// pickFileOrNameTitled does so, but every picker run consumes the request.
void pickerFocusNameFirst();

// The file search specification for the next picker's file list instead
// of "*.*" (an argument prompt's stored one); every picker run consumes
// it. Null or empty: "*.*".
void setPickerSearchSpec(const char* spec);

// Backspace in a focused dialog list: in the picker's directory list below
// a root, selects ".." and returns 1 so that the list is chosen and the
// picker goes up a level; otherwise 0. The desktop's listBackspace hook.
int pickerBackspace(DialogField* list);

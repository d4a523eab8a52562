// What the five file operation dialogs share: the Source and Destination
// directories, their opening, the name lists and count line, progress,
// and the end of an operation.
#pragma once

#include "winfiles/walk_report.h"
#include "winfiles/wvesk.h"

// The Source directory (the active pane's path line) and the Destination
// directory (the other pane's).
struct OperationPaths {
    char source[ListPathSize];
    char destination[ListPathSize];
};
void ReadOperationPaths(OperationPaths* paths);
// The active pane's selection.
SelectionTable* ActiveSelection(void);

// On opening: a brush of the dialog's own for the colour rule, the Helv
// font for the given fields, and the dialog's place.
void OpenOperationDialog(HWND dialog, HBRUSH* brush, const int* helvFields, int fieldCount);
void CloseOperationDialog(HBRUSH* brush);
// The colour messages of an operation dialog; 0 for other messages.
int OperationColours(UINT message, WPARAM wParam, HBRUSH brush, INT_PTR* result);

// A name list receives the selected names from the last slot down to slot
// 0, the list's top-to-bottom order, and shows its first entry.
void FillNameList(HWND dialog, int list, const SelectionTable* selection);
// The count line for the first `count` slots (or just slot 0).
void FillCountLine(HWND dialog, int line, const char* directory, const SelectionTable* selection, int onlySlotZero);
// Progress: the first entry of a name list is done.
void DropFirstName(HWND dialog, int list);

// The hourglass while an operation runs, the arrow afterwards.
void ShowBusy(int busy);
// Both panes are listed again after an operation, the lower pane first.
void RefreshBothPanes(void);
// The problems of an operation, when it had any, in a message box
// captioned "<caption> problems".
void ShowProblems(HWND dialog, const char* caption, const WalkReport* report);

// What the file operation dialogs share.
#include "winfiles/operation_dialogs.h"

#include "winfiles/file_operations.h"

// The panes have the indices 0 and 1, so 1 - active is the other one. The paths come from the path
// lines on the screen, not from pane.path.
void ReadOperationPaths(OperationPaths* paths)
{
    int active = ActivePane();
    GetDlgItemTextA(MainDialog, Panes[active].pathLine, paths->source, sizeof paths->source);
    GetDlgItemTextA(MainDialog, Panes[1 - active].pathLine, paths->destination, sizeof paths->destination);
}

// The pointer leads into the pane itself, not to a copy, so a RefreshPane sets the count seen
// through it to 0.
SelectionTable* ActiveSelection(void)
{
    return &Panes[ActivePane()].selection;
}

void OpenOperationDialog(HWND dialog, HBRUSH* brush, const int* helvFields, int fieldCount)
{
    // An existing brush is kept. The dialog owns it and must hand it to CloseOperationDialog when
    // it is destroyed.
    if (*brush == nullptr)
        *brush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    for (int i = 0; i < fieldCount; ++i)
        SendDlgItemMessageA(dialog, helvFields[i], WM_SETFONT, (WPARAM)HelvFont, FALSE);
    // On a 640 pixel screen the left edge lies at 320 - 161 = 159.
    SetWindowPos(dialog, nullptr, ScreenWidth / 2 - 161, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Setting the pointer to null lets the next opening make a new brush, and makes a second call do
// nothing.
void CloseOperationDialog(HBRUSH* brush)
{
    if (*brush != nullptr)
        DeleteObject(*brush);
    *brush = nullptr;
}

// The result is written only when 1 is returned, so a caller may read it only then. Without a
// brush the message is reported as not handled.
int OperationColours(UINT message, WPARAM wParam, HBRUSH brush, INT_PTR* result)
{
    if (message != WM_CTLCOLORBTN && message != WM_CTLCOLORDLG && message != WM_CTLCOLORSTATIC)
        return 0;
    if (brush == nullptr)
        return 0;
    *result = DialogColours((HDC)wParam, brush);
    return 1;
}

void FillNameList(HWND dialog, int list, const SelectionTable* selection)
{
    for (int slot = selection->count - 1; slot >= 0; --slot)
        SendDlgItemMessageA(dialog, list, CB_ADDSTRING, 0, (LPARAM)selection->names[slot]);
    SendDlgItemMessageA(dialog, list, CB_SETCURSEL, 0, 0);
}

void FillCountLine(HWND dialog, int line, const char* directory, const SelectionTable* selection, int onlySlotZero)
{
    // AddBytes stops the sum at the largest 32-bit value instead of letting it wrap.
    int32_t bytes = 0;
    int names = onlySlotZero ? 1 : selection->count;
    for (int slot = 0; slot < names; ++slot)
        bytes = AddBytes(bytes, NameSize(directory, selection->names[slot]));
    char text[64];
    CountLineText(selection->count, bytes, text, sizeof text);
    SetDlgItemTextA(dialog, line, text);
}

// After the deletion the next name moves up to index 0, so selecting 0 again shows the name now
// being worked on.
void DropFirstName(HWND dialog, int list)
{
    HWND names = GetDlgItem(dialog, list);
    SendMessageA(names, CB_DELETESTRING, 0, 0);
    SendMessageA(names, CB_SETCURSEL, 0, 0);
    // Nothing else is painted while an operation runs.
    UpdateWindow(names);
}

void ShowBusy(int busy)
{
    SetCursor(LoadCursor(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void RefreshBothPanes(void)
{
    RefreshPane(LowerPane);
    RefreshPane(UpperPane);
}

void ShowProblems(HWND dialog, const char* caption, const WalkReport* report)
{
    if (report->problems == 0)
        return;
    // Room for the full number of report lines, with 64 characters to spare for text around them.
    char text[ReportLines * ReportLineSize + 64];
    ReportText(report, text, sizeof text);
    char title[64];
    wsprintfA(title, "%s problems", caption);
    MessageBoxA(dialog, text, title, MB_OK | MB_ICONEXCLAMATION);
}

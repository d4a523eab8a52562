// The Delete dialog: the selected names in the Source directory,
// directories with all they hold. There is no question per file; what
// refuses to go (read-only files) stays without a word.
#include "winfiles/file_operations.h"
#include "winfiles/operation_dialogs.h"

#include "platform/bwcc/bwcc.h"

// Shows the source path and the active selection in a modal dialog and deletes those names once OK
// arrives. DeleteProc fills the controls at WM_INITDIALOG and passes OK to DeleteNow, which
// deletes, refreshes the panes and closes the dialog. The brush is shared by setup, colour
// handling and WM_DESTROY.
static HBRUSH deleteBrush;

static void DeleteNow(HWND dialog)
{
    // A posted OK is retrieved ahead of WM_PAINT, so without this the dialog could still be
    // unpainted when deleting starts.
    UpdateWindow(dialog);
    char directory[ListPathSize];
    GetDlgItemTextA(dialog, ID_DELETE_IN, directory, sizeof directory);
    const SelectionTable* selection = ActiveSelection();
    WalkReport report;
    ReportStart(&report);
    ShowBusy(1);
    // Three names go in slot order 2, 1, 0; an empty selection skips the loop. DeleteName returns
    // no result, so a name that stays does not stop the rest.
    for (int slot = selection->count - 1; slot >= 0; --slot) {
        DeleteName(directory, selection->names[slot], &report);
        DropFirstName(dialog, ID_DELETE_NAMES);
    }
    RefreshBothPanes();
    ShowBusy(0);
    ShowProblems(dialog, "Delete", &report);
    EndDialog(dialog, 1);
}

static INT_PTR CALLBACK DeleteProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    INT_PTR colours;
    if (OperationColours(message, wParam, deleteBrush, &colours))
        return colours;
    switch (message) {
    case WM_INITDIALOG: {
        static const int helv[] = {ID_DELETE_IN, ID_DELETE_COUNT};
        OpenOperationDialog(dialog, &deleteBrush, helv, 2);
        OperationPaths paths;
        ReadOperationPaths(&paths);
        const SelectionTable* selection = ActiveSelection();
        SetDlgItemTextA(dialog, ID_DELETE_IN, paths.source);
        FillNameList(dialog, ID_DELETE_NAMES, selection);
        FillCountLine(dialog, ID_DELETE_COUNT, paths.source, selection, 0);
        // Posted, not sent, so initialisation returns before DeleteNow runs and ends the dialog.
        if (ConfirmMode == ConfirmNone)
            PostMessageA(dialog, WM_COMMAND, ID_DELETE_OK, 0);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case ID_DELETE_OK:
        case IDOK:
            DeleteNow(dialog);
            return TRUE;
        case ID_DELETE_CANCEL:
        case IDCANCEL:
            EndDialog(dialog, 1);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        CloseOperationDialog(&deleteBrush);
        return FALSE;
    default:
        return FALSE;
    }
}

void RunDeleteDialog(void)
{
    BorModalDialog(ProgramInstance, "DELETE", MainDialog, DeleteProc);
}

// The Create dialog: an empty file or a directory in the Source directory.
// It always waits for its OK, whatever the confirmation mode.
#include "winfiles/file_operations.h"
#include "winfiles/operation_dialogs.h"

#include "platform/bwcc/bwcc.h"

static HBRUSH createBrush;

static void CreateNow(HWND dialog)
{
    char directory[ListPathSize];
    char name[EntryNameSize + 2];
    GetDlgItemTextA(dialog, ID_CREATE_IN, directory, sizeof directory);
    GetDlgItemTextA(dialog, ID_CREATE_NAME, name, sizeof name);
    ShowBusy(1);
    // Nothing of that name is touched; a failure is not reported.
    CreateName(directory, name, IsDlgButtonChecked(dialog, ID_CREATE_DIRECTORY) == BST_CHECKED);
    SetDlgItemTextA(dialog, ID_CREATE_NAME, "");
    RefreshBothPanes();
    ShowBusy(0);
    EndDialog(dialog, 1);
}

static INT_PTR CALLBACK CreateProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    INT_PTR colours;
    if (OperationColours(message, wParam, createBrush, &colours))
        return colours;
    switch (message) {
    case WM_INITDIALOG: {
        static const int helv[] = {ID_CREATE_IN};
        OpenOperationDialog(dialog, &createBrush, helv, 1);
        OperationPaths paths;
        ReadOperationPaths(&paths);
        SetDlgItemTextA(dialog, ID_CREATE_IN, paths.source);
        // The field takes no more than the name that is read from it.
        SendDlgItemMessageA(dialog, ID_CREATE_NAME, EM_LIMITTEXT, EntryNameSize + 1, 0);
        if (!IsDlgButtonChecked(dialog, ID_CREATE_FILE) && !IsDlgButtonChecked(dialog, ID_CREATE_DIRECTORY))
            CheckDlgButton(dialog, ID_CREATE_FILE, BST_CHECKED);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case ID_CREATE_FILE:
        case ID_CREATE_DIRECTORY:
            CheckRadioButton(dialog, ID_CREATE_FILE, ID_CREATE_DIRECTORY, LOWORD(wParam));
            return TRUE;
        case ID_CREATE_OK:
        case IDOK:
            CreateNow(dialog);
            return TRUE;
        case ID_CREATE_CANCEL:
        case IDCANCEL:
            EndDialog(dialog, 1);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        CloseOperationDialog(&createBrush);
        return FALSE;
    default:
        return FALSE;
    }
}

void RunCreateDialog(void)
{
    BorModalDialog(ProgramInstance, "CREATE", MainDialog, CreateProc);
}

// The Rename dialog: one name, slot 0 of the selection (the pane's last
// selected name), renamed or moved into the target directory, which starts
// as the Destination directory.
#include "winfiles/file_operations.h"
#include "winfiles/operation_dialogs.h"

#include "platform/bwcc/bwcc.h"

static HBRUSH renameBrush;

static void RenameNow(HWND dialog)
{
    // Paints the dialog now, as no messages are handled while the rename runs.
    UpdateWindow(dialog);
    char source[ListPathSize], target[ListPathSize];
    // oldName starts empty because nothing is read into it when the list has no chosen entry.
    char oldName[EntryNameSize + 2] = "", newName[EntryNameSize + 2];
    GetDlgItemTextA(dialog, ID_RENAME_IN, source, sizeof source);
    GetDlgItemTextA(dialog, ID_RENAME_TARGET, target, sizeof target);
    GetDlgItemTextA(dialog, ID_RENAME_NEW, newName, sizeof newName);
    HWND list = GetDlgItem(dialog, ID_RENAME_OLD);
    LRESULT chosen = SendMessageA(list, CB_GETCURSEL, 0, 0);
    // The length is tested first, as CB_GETLBTEXT takes no buffer size. It must be below the size
    // to leave room for the terminator.
    if (chosen >= 0 && SendMessageA(list, CB_GETLBTEXTLEN, chosen, 0) < (LRESULT)sizeof oldName)
        SendMessageA(list, CB_GETLBTEXT, chosen, (LPARAM)oldName);
    ShowBusy(1);
    // A name taken, another drive or a name not there: nothing happens.
    RenameName(source, oldName, target, newName);
    DropFirstName(dialog, ID_RENAME_OLD);
    SetDlgItemTextA(dialog, ID_RENAME_NEW, "");
    // Both panes are listed again, since a move into the target directory can change either of
    // them. This also sets their selection counts to 0.
    RefreshBothPanes();
    ShowBusy(0);
    EndDialog(dialog, 1);
}

static INT_PTR CALLBACK RenameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    INT_PTR colours;
    // Handled before the switch because the value returned must be the brush, not TRUE or FALSE.
    if (OperationColours(message, wParam, renameBrush, &colours))
        return colours;
    switch (message) {
    case WM_INITDIALOG: {
        static const int helv[] = {ID_RENAME_IN, ID_RENAME_COUNT};
        OpenOperationDialog(dialog, &renameBrush, helv, 2);
        OperationPaths paths;
        ReadOperationPaths(&paths);
        // Points into the active pane, so the values are used here, before RenameNow refreshes the
        // panes.
        const SelectionTable* selection = ActiveSelection();
        SetDlgItemTextA(dialog, ID_RENAME_IN, paths.source);
        // Each limit is one less than the matching buffer in RenameNow: newName has EntryNameSize
        // + 2 bytes, so EntryNameSize + 1 characters and the terminator fit. Longer typing is
        // stopped here instead of being cut later.
        SendDlgItemMessageA(dialog, ID_RENAME_TARGET, EM_LIMITTEXT, ListPathSize - 1, 0);
        SendDlgItemMessageA(dialog, ID_RENAME_NEW, EM_LIMITTEXT, EntryNameSize + 1, 0);
        SetDlgItemTextA(dialog, ID_RENAME_TARGET, paths.destination);
        // The test is on the name, not on the count, because slot 0 keeps its name after a refresh
        // has set the count to 0.
        if (selection->names[0][0]) {
            SendDlgItemMessageA(dialog, ID_RENAME_OLD, CB_ADDSTRING, 0, (LPARAM)selection->names[0]);
            SendDlgItemMessageA(dialog, ID_RENAME_OLD, CB_SETCURSEL, 0, 0);
        }
        SetDlgItemTextA(dialog, ID_RENAME_NEW, selection->names[0]);
        FillCountLine(dialog, ID_RENAME_COUNT, paths.source, selection, 1);
        // Without confirmation the dialog presses its own OK. The message is posted, not sent, so
        // that the fields are set and this opening step has returned before RenameNow runs and
        // ends the dialog.
        if (ConfirmMode == ConfirmNone)
            PostMessageA(dialog, WM_COMMAND, ID_RENAME_OK, 0);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        // The dialog manager sends IDOK for Enter when there is no other default button, and
        // IDCANCEL for Esc, so both ids of each pair lead to the same action.
        case ID_RENAME_OK:
        case IDOK:
            RenameNow(dialog);
            return TRUE;
        case ID_RENAME_CANCEL:
        case IDCANCEL:
            EndDialog(dialog, 1);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        // The brush lasts exactly as long as the window, and the next opening makes its own.
        CloseOperationDialog(&renameBrush);
        return FALSE;
    default:
        return FALSE;
    }
}

void RunRenameDialog(void)
{
    BorModalDialog(ProgramInstance, "RENAME", MainDialog, RenameProc);
}

// The Copy and Move dialogs: the selected names from the Source directory
// to the Destination directory, files one by one, directories as trees.
// The lists shrink as the names are done; an operation that has to stop
// leaves the dialog open with the names not yet done.
#include "winfiles/file_operations.h"
#include "winfiles/operation_dialogs.h"

#include "platform/bwcc/bwcc.h"

// Runs one dialog procedure for both Copy and Move, with the differences held in a single static
// record. RunCopyDialog or RunMoveDialog fills the record before the dialog opens, since
// TransferProc takes its control numbers from it. OK leads to TransferNow, which works through the
// active selection and counts the finished names in the record, so that a later OK resumes where
// the last one stopped.
struct TransferDialog {
    int move;
    const char* caption;
    int writeList;
    int okButton;
    int cancelButton;
    int done; // names of the selection already copied or moved
    HBRUSH brush;
};

static TransferDialog transfer;

static void TransferNow(HWND dialog)
{
    UpdateWindow(dialog);
    OperationPaths paths;
    GetDlgItemTextA(dialog, ID_TRANSFER_IN, paths.source, sizeof paths.source);
    GetDlgItemTextA(dialog, ID_TRANSFER_TO, paths.destination, sizeof paths.destination);
    const SelectionTable* selection = ActiveSelection();
    WalkReport report;
    ReportStart(&report);
    ShowBusy(1);
    // Works from the highest slot down and skips the names already done: with 5 names and 2 done
    // it starts at slot 2. The selection must stay unchanged while the dialog is open, or the
    // count would point at other names.
    for (int slot = selection->count - 1 - transfer.done; slot >= 0; --slot) {
        if (!CopyName(paths.source, paths.destination, selection->names[slot], transfer.move, &report)) {
            // The failed name is not counted, so the next OK tries it again first, with a fresh
            // report.
            ShowBusy(0);
            ShowProblems(dialog, transfer.caption, &report);
            return;
        }
        ++transfer.done;
        DropFirstName(dialog, ID_TRANSFER_NAMES);
        DropFirstName(dialog, transfer.writeList);
    }
    RefreshBothPanes();
    ShowBusy(0);
    ShowProblems(dialog, transfer.caption, &report);
    EndDialog(dialog, 1);
}

static INT_PTR CALLBACK TransferProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    INT_PTR colours;
    if (OperationColours(message, wParam, transfer.brush, &colours))
        return colours;
    switch (message) {
    case WM_INITDIALOG: {
        static const int helv[] = {ID_TRANSFER_IN, ID_TRANSFER_TO, ID_TRANSFER_COUNT};
        OpenOperationDialog(dialog, &transfer.brush, helv, 3);
        OperationPaths paths;
        ReadOperationPaths(&paths);
        const SelectionTable* selection = ActiveSelection();
        SetDlgItemTextA(dialog, ID_TRANSFER_IN, paths.source);
        SetDlgItemTextA(dialog, ID_TRANSFER_TO, paths.destination);
        FillNameList(dialog, ID_TRANSFER_NAMES, selection);
        FillNameList(dialog, transfer.writeList, selection);
        FillCountLine(dialog, ID_TRANSFER_COUNT, paths.source, selection, 0);
        transfer.done = 0;
        // The command is posted, not sent, so the transfer starts only after this message has been
        // answered. Its high word is 0, as in a real button click.
        if (ConfirmMode == ConfirmNone)
            PostMessageA(dialog, WM_COMMAND, transfer.okButton, 0);
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        // The button numbers must come from the record: 102 is OK in the Copy dialog but the list
        // of names to write in the Move dialog. IDOK and IDCANCEL also let Enter and Escape work.
        if (id == transfer.okButton || id == IDOK) {
            TransferNow(dialog);
            return TRUE;
        }
        if (id == transfer.cancelButton || id == IDCANCEL) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        CloseOperationDialog(&transfer.brush);
        return FALSE;
    default:
        return FALSE;
    }
}

void RunCopyDialog(void)
{
    transfer = {0, "Copy", ID_COPY_WRITE, ID_COPY_OK, ID_COPY_CANCEL, 0, nullptr};
    BorModalDialog(ProgramInstance, "COPY", MainDialog, TransferProc);
}

void RunMoveDialog(void)
{
    transfer = {1, "Move", ID_MOVE_WRITE, ID_MOVE_OK, ID_MOVE_CANCEL, 0, nullptr};
    BorModalDialog(ProgramInstance, "MOVE", MainDialog, TransferProc);
}

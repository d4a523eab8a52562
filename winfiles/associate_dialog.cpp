// The Associate dialog: an extension and the program that opens files with
// it, written to the "Extensions" section of the profile.
#include "winfiles/wvesk.h"

#include "platform/bwcc/bwcc.h"

// Lives as long as the dialog: made in WM_INITDIALOG, deleted and set back to null in WM_DESTROY.
static HBRUSH associateBrush;

static void FocusField(HWND dialog, int id)
{
    SetFocus(GetDlgItem(dialog, id));
}

// Closes the dialog only after the association was handed to the profile; each refusal moves the
// focus to the field at fault and leaves the box open.
static void Associate(HWND dialog)
{
    char extension[8] = "", program[130] = "";
    // The size 5 counts the ending zero, so up to four characters are read, matching the limit set
    // on the field.
    GetDlgItemTextA(dialog, ID_ASSOCIATE_EXTENSION, extension, 5);
    GetDlgItemTextA(dialog, ID_ASSOCIATE_PROGRAM, program, sizeof program);
    if (program[0] == 0) {
        // With both fields empty the extension comes first; once it is filled in, the program is
        // what is missing.
        FocusField(dialog, extension[0] ? ID_ASSOCIATE_PROGRAM : ID_ASSOCIATE_EXTENSION);
        return;
    }
    char key[4], value[ProfileValueSize];
    // An extension no file name could have would garble the profile.
    if (!AssociationKey(extension, key, sizeof key)) {
        FocusField(dialog, ID_ASSOCIATE_EXTENSION);
        return;
    }
    // A value longer than the openers read would open by a cut command.
    if (!AssociationValue(program, key, value, sizeof value)) {
        FocusField(dialog, ID_ASSOCIATE_PROGRAM);
        return;
    }
    ProfileWrite("Extensions", key, value);
    EndDialog(dialog, 1);
}

static INT_PTR CALLBACK AssociateProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        SendDlgItemMessageA(dialog, ID_ASSOCIATE_EXTENSION, EM_LIMITTEXT, 4, 0);
        SendDlgItemMessageA(dialog, ID_ASSOCIATE_PROGRAM, EM_LIMITTEXT, 129, 0);
        if (associateBrush == nullptr)
            associateBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FocusField(dialog, ID_ASSOCIATE_EXTENSION);
        // FALSE tells Windows that the focus was set here, so it does not move it to the first
        // control.
        return FALSE;
    case WM_ACTIVATE:
        // Posted rather than sent, so the focus moves after Windows has finished its own handling
        // of the activation.
        if (LOWORD(wParam) != WA_INACTIVE)
            PostMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, ID_ASSOCIATE_EXTENSION), TRUE);
        return FALSE;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        // Without a brush, FALSE leaves the colours to the default handling.
        return associateBrush ? DialogColours((HDC)wParam, associateBrush) : FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case ID_ASSOCIATE_OK:
        case IDOK:
            Associate(dialog);
            return TRUE;
        case ID_ASSOCIATE_BROWSE: {
            SetFocus(GetDlgItem(dialog, ID_ASSOCIATE_OK));
            char chosen[256];
            // A result of 0, for example after a cancel, leaves the field as it was.
            if (BrowseForProgram("File Association", "Executables (*.EXE)|*.exe|All Files (*.*)|*.*|", chosen,
                                 sizeof chosen))
                SetDlgItemTextA(dialog, ID_ASSOCIATE_PROGRAM, chosen);
            // BrowseForProgram makes MainDialog the owner of the file dialog, so this box is made
            // active again explicitly.
            SetActiveWindow(dialog);
            return TRUE;
        }
        case ID_ASSOCIATE_CANCEL:
        case IDCANCEL:
            // The same result as after a save; RunAssociateDialog does not look at it.
            EndDialog(dialog, 1);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        if (associateBrush != nullptr)
            DeleteObject(associateBrush);
        associateBrush = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

void RunAssociateDialog(void)
{
    BorModalDialog(ProgramInstance, "ASSOCIATE", MainDialog, AssociateProc);
}

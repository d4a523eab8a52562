// The Command System dialog: a one-line command prompt. The first word is
// run (by association, through "programs" or as a program) with the
// second as its argument.
#include "winfiles/command_line.h"
#include "winfiles/wvesk.h"

#include "platform/bwcc/bwcc.h"

// On at start, kept for the run.
static int remainAfterExecute = 1;
static HBRUSH commandBrush;

static void EndCommandDialog(HWND dialog)
{
    RestoreEnterKey(GetDlgItem(dialog, ID_COMMAND_LINE));
    EndDialog(dialog, 1);
}

static void RunTypedCommand(HWND dialog)
{
    char line[ListPathSize + 1];
    // Browse puts a chosen path of any length into the field; cut to what
    // is read, it would name another program. It runs nothing.
    if (GetWindowTextLengthA(GetDlgItem(dialog, ID_COMMAND_LINE)) >= (int)sizeof line) {
        SetFocus(GetDlgItem(dialog, ID_COMMAND_LINE));
        return;
    }
    GetDlgItemTextA(dialog, ID_COMMAND_LINE, line, sizeof line);
    char program[ListPathSize + 1], argument[ListPathSize + 1];
    if (!CommandWords(line, program, sizeof program, argument, sizeof argument))
        return;
    SetFocus(GetDlgItem(dialog, ID_COMMAND_LINE));
    OpenItem(program, argument, OpenRun);
    SetDlgItemTextA(dialog, ID_COMMAND_LINE, "");
    if (!remainAfterExecute)
        EndCommandDialog(dialog);
}

static INT_PTR CALLBACK CommandProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        HWND field = GetDlgItem(dialog, ID_COMMAND_LINE);
        SendMessageA(field, EM_LIMITTEXT, ListPathSize, 0);
        SubclassEnterKey(field);
        CheckDlgButton(dialog, ID_COMMAND_REMAIN, remainAfterExecute ? BST_CHECKED : BST_UNCHECKED);
        if (commandBrush == nullptr)
            commandBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        SetWindowPos(dialog, nullptr, ScreenWidth / 2 - 200, ScreenHeight / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SetFocus(field);
        return FALSE;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            PostMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, ID_COMMAND_LINE), TRUE);
        return FALSE;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        return commandBrush ? DialogColours((HDC)wParam, commandBrush) : FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case ID_COMMAND_OK:
        case IDOK:
            RunTypedCommand(dialog);
            return TRUE;
        case ID_COMMAND_REMAIN:
            // The box has switched itself; the setting follows it.
            remainAfterExecute = IsDlgButtonChecked(dialog, ID_COMMAND_REMAIN) == BST_CHECKED;
            return TRUE;
        case ID_COMMAND_BROWSE: {
            SetFocus(GetDlgItem(dialog, ID_COMMAND_OK));
            char chosen[256];
            if (BrowseForProgram("Command System", "Executables|*.exe;*.pif;*.com;*.bat|All Files (*.*)|*.*|", chosen,
                                 sizeof chosen))
                SetDlgItemTextA(dialog, ID_COMMAND_LINE, chosen);
            SetActiveWindow(dialog);
            return TRUE;
        }
        case ID_COMMAND_DONE:
        case IDCANCEL:
            EndCommandDialog(dialog);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        if (commandBrush != nullptr)
            DeleteObject(commandBrush);
        commandBrush = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

void RunCommandDialog(void)
{
    BorModalDialog(ProgramInstance, "COMMAND", MainDialog, CommandProc);
}

// The About box.
#include "winfiles/wvesk.h"

#include "platform/bwcc/bwcc.h"

// Made when the box opens and deleted when it is destroyed. There is one for the program, so it
// serves one box at a time.
static HBRUSH aboutBrush;

static INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        aboutBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        // The size arguments are ignored because of SWP_NOSIZE. On a screen 640 wide the left edge
        // is 640 / 2 - 161 = 159.
        SetWindowPos(dialog, nullptr, ScreenWidth / 2 - 161, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        return DialogColours((HDC)wParam, aboutBrush);
    case WM_COMMAND:
        if (LOWORD(wParam) == ID_ABOUT_OK || LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, 1);
        return TRUE;
    case WM_DESTROY:
        if (aboutBrush != nullptr)
            DeleteObject(aboutBrush);
        aboutBrush = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

void RunAboutBox(HWND owner)
{
    BorModalDialog(GetModuleHandleA(nullptr), "ABOUT", owner, AboutProc);
}

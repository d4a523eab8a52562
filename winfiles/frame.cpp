// The invisible frame: it owns the main dialog, holds the list pictures and
// carries the program's icon and system menu. It sits exactly behind the
// dialog, so that minimising it takes the dialog along.
#include "winfiles/wvesk.h"

const char FrameClassName[] = "Vesk for Windows";
int ForwardingFrameMove = 0;

int ClaimSingleInstance(void)
{
    // Window classes are private to a process under Win32, so a second
    // instance is told by a named mutex instead; it lives as long as the
    // first instance does.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, "Vesk for Windows instance");
    if (mutex == nullptr)
        return 1;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return 0;
    }
    return 1;
}

static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        LoadListPictures(ProgramInstance);
        AppendMenuA(GetSystemMenu(window, FALSE), MF_STRING, CMD_ABOUT, "&About Vesk...");
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == CMD_ABOUT) {
            RunAboutBox(window);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFFF) == CMD_ABOUT) {
            RunAboutBox(window);
            return 0;
        }
        break;
    case WM_MOVE:
        if (MainDialog != nullptr) {
            ForwardingFrameMove = 1;
            SendMessageA(MainDialog, message, wParam, lParam);
            ForwardingFrameMove = 0;
        }
        return 0;
    case WM_SETFOCUS:
        if (MainDialog != nullptr)
            SendMessageA(MainDialog, message, wParam, lParam);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        FrameWindow = nullptr;
        ProgramInstance = nullptr;
        FreeListPictures();
        PostQuitMessage(0);
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam) {
            FreeListPictures();
            PostQuitMessage(0);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int RegisterFrameClass(void)
{
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = ProgramInstance;
    wc.hIcon = LoadIconA(ProgramInstance, "VFLOPPY");
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = FrameClassName;
    return RegisterClassA(&wc) ? 1 : 0;
}

HWND CreateFrameWindow(void)
{
    int x = ScreenWidth / 10;
    int y = 5;
    if (ScreenWidth <= 750) {
        x = ScreenWidth / 15;
        y = 2;
    }
    return CreateWindowA(FrameClassName, "Vesk for Windows", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 312, 272,
                         nullptr, nullptr, ProgramInstance, nullptr);
}

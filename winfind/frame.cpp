// The finder's invisible frame: it owns the find dialog, holds the list
// pictures and carries the icon. It sits exactly behind the dialog.
#include "winfind/wseekr.h"

const char FinderClassName[] = "Vesk File Find";
int ForwardingFrameMove = 0;

int ClaimSingleInstance(void)
{
    // Window classes are private to a process under Win32: a named mutex
    // tells a second instance instead. It lives as long as this one.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, "Vesk File Find instance");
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
        LoadListPictures(FinderInstance);
        return 0;
    case WM_MOVE:
        if (FinderDialog != nullptr) {
            ForwardingFrameMove = 1;
            SendMessageA(FinderDialog, message, wParam, lParam);
            ForwardingFrameMove = 0;
        }
        return 0;
    case WM_SETFOCUS:
        if (FinderDialog != nullptr)
            SendMessageA(FinderDialog, message, wParam, lParam);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        FinderFrame = nullptr;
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
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

int RegisterFrameClass(void)
{
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = FinderInstance;
    wc.hIcon = LoadIconA(FinderInstance, "WSEEKR");
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = FinderClassName;
    return RegisterClassA(&wc) ? 1 : 0;
}

HWND CreateFrameWindow(void)
{
    return CreateWindowA(FinderClassName, "Vesk File Find", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 10, 19, 269, 142,
                         nullptr, nullptr, FinderInstance, nullptr);
}

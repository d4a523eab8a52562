// Program entry of wseekr: the frame, the font, the modeless find dialog
// and the message loop. While a search runs the loop hands it a slice of
// time whenever no message is waiting, so input is never held up by it.
#include "winfind/wseekr.h"

SearchState Search;
SearchWalker Walker;
HINSTANCE FinderInstance;
HWND FinderFrame;
HWND FinderDialog;
int ScreenWidth;
int ScreenHeight;
HFONT HelvFont;
HBRUSH FaceBrush;

static int CreateFindDialog(void)
{
    HRSRC found = FindResourceA(FinderInstance, "WSEEKR", RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(FinderInstance, found) : nullptr;
    const DLGTEMPLATE* layout = loaded ? (const DLGTEMPLATE*)LockResource(loaded) : nullptr;
    if (layout == nullptr)
        return 0;
    return CreateDialogIndirectParamA(FinderInstance, layout, FinderFrame, FindDialogProc, 0) != nullptr;
}

static int Dispatch(MSG* message)
{
    if (message->message == WM_QUIT)
        return 0;
    if (FinderDialog == nullptr || !IsDialogMessageA(FinderDialog, message)) {
        TranslateMessage(message);
        DispatchMessageA(message);
    }
    return 1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    // An empty floppy drive must fail quietly: the drive list goes back.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    FinderInstance = instance;
    // One finder at a time; a second ends at once, without a word.
    if (!ClaimSingleInstance() || !RegisterFrameClass())
        return 0;
    FinderFrame = CreateFrameWindow();
    if (FinderFrame == nullptr)
        return 0;
    HelvFont = MakeDialogFont("Helv");
    if (CreateFindDialog())
        ShowWindow(FinderFrame, show);
    else
        DestroyWindow(FinderFrame);

    MSG message;
    int running = 1;
    while (running) {
        if (Search.searching) {
            while (running && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                running = Dispatch(&message);
            if (running && Search.searching)
                ContinueSearch();
            continue;
        }
        if (GetMessageA(&message, nullptr, 0, 0) <= 0)
            break;
        Dispatch(&message);
    }
    StopSearch();
    DeleteObject(HelvFont);
    if (FaceBrush != nullptr)
        DeleteObject(FaceBrush);
    return 0;
}

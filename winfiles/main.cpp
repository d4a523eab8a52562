// Program entry of wvesk: the frame, the custom controls, the fonts, the
// modeless main dialog and the message loop.
#include "winfiles/wvesk.h"

#include "platform/bwcc/bwcc.h"

Pane Panes[2] = {
    {ID_UPPER_CHECK, ID_UPPER_TITLE, ID_UPPER_PATH, ID_UPPER_TREE, ID_UPPER_FILES, ID_UPPER_STATISTICS, ID_UPPER_FORM,
     ID_SUMMARY_UPPER_1, ID_SUMMARY_UPPER_2, "", "", ShortForm, {}, ""},
    {ID_LOWER_CHECK, ID_LOWER_TITLE, ID_LOWER_PATH, ID_LOWER_TREE, ID_LOWER_FILES, ID_LOWER_STATISTICS, ID_LOWER_FORM,
     ID_SUMMARY_LOWER_1, ID_SUMMARY_LOWER_2, "", "", ShortForm, {}, ""},
};
HINSTANCE ProgramInstance;
HWND FrameWindow;
HWND MainDialog;
int ScreenWidth;
int ScreenHeight;
int ShowCommand;
int ConfirmMode = ConfirmFull;
HFONT CourierFont;
HFONT LongFormFont;
HFONT LongFormNarrowFont;
HFONT HelvFont;
HBRUSH FaceBrush;
int FileListWidth;

// The main dialog from its template, owned by the frame. Returns 0 when the
// template cannot be had or the dialog not be made.
static int CreateMainDialog(void)
{
    HRSRC found = FindResourceA(ProgramInstance, "WINPANOQ", RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(ProgramInstance, found) : nullptr;
    const DLGTEMPLATE* layout = loaded ? (const DLGTEMPLATE*)LockResource(loaded) : nullptr;
    if (layout == nullptr)
        return 0;
    HWND dialog = CreateDialogIndirectParamA(ProgramInstance, layout, FrameWindow, MainDialogProc, 0);
    return dialog != nullptr;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    // An empty floppy drive must fail quietly, not ask the user to insert
    // a disk: the panes simply stay where they were.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
    ProgramInstance = instance;
    ShowCommand = show;

    // A second instance ends at once, without a word.
    if (!ClaimSingleInstance() || !RegisterFrameClass())
        return 0;
    BorStartUp();
    FrameWindow = CreateFrameWindow();
    if (FrameWindow == nullptr)
        return 0;
    HelvFont = MakeDialogFont("Helv");

    if (CreateMainDialog())
        ShowWindow(FrameWindow, ShowCommand);
    else
        DestroyWindow(FrameWindow);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (HandlePaneKey(&message))
            continue;
        if (MainDialog != nullptr && IsDialogMessageA(MainDialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    FreeFileListFonts();
    DeleteObject(HelvFont);
    if (FaceBrush != nullptr)
        DeleteObject(FaceBrush);
    return (int)message.wParam;
}

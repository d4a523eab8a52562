// What the dialogs of both programs look like, and how a program's frame
// keeps behind its dialog.
#include "winshared/winshared.h"

INT_PTR DialogColours(HDC dc, HBRUSH brush)
{
    SetBkMode(dc, TRANSPARENT);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBrushOrgEx(dc, 0, 0, nullptr);
    return (INT_PTR)brush;
}

HFONT MakeDialogFont(const char* face)
{
    LOGFONTA font = {};
    font.lfHeight = 10;
    font.lfWeight = 400;
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectA(&font);
}

void PlaceFrameBehind(HWND frame, HWND dialog)
{
    RECT r;
    GetWindowRect(dialog, &r);
    if (frame != nullptr)
        SetWindowPos(frame, dialog, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
}

// Owner drawing of the picture buttons.
#include "winshared/winshared.h"

// An owner-draw request is matched to its table entry by control id, and the button's bitmap is
// stretched over the whole item rectangle. The status line is written before the drawing, so its
// text appears even if the picture cannot be loaded.
void DrawToolButton(const DRAWITEMSTRUCT* request, HINSTANCE instance, HWND statusLine, const ToolButton* table,
                    int count)
{
    const ToolButton* button = nullptr;
    for (int i = 0; i < count; ++i)
        if (table[i].id == (int)request->CtlID)
            button = &table[i];
    if (button == nullptr)
        return;
    // Being 0 or 1, this also selects the picture: number 40 becomes 41 while pressed.
    int pressed = (request->itemState & ODS_SELECTED) != 0;
    if (pressed && statusLine != nullptr)
        SetWindowTextA(statusLine, button->helpText);
    // A request for a focus change alone draws nothing.
    if (!(request->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    // Loaded for each drawing: the buttons are many, and drawn rarely.
    HBITMAP picture = LoadBitmapA(instance, MAKEINTRESOURCEA(button->picture + pressed));
    if (picture == nullptr)
        return;
    BITMAP info;
    GetObjectA(picture, sizeof info, &info);
    HDC source = CreateCompatibleDC(request->hDC);
    HGDIOBJ old = SelectObject(source, picture);
    const RECT* r = &request->rcItem;
    int oldMode = SetStretchBltMode(request->hDC, COLORONCOLOR);
    StretchBlt(request->hDC, r->left, r->top, r->right - r->left, r->bottom - r->top, source, 0, 0, info.bmWidth,
               info.bmHeight, SRCCOPY);
    SetStretchBltMode(request->hDC, oldMode);
    // The bitmap must leave the device context first, since GDI does not delete a selected bitmap.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(picture);
}

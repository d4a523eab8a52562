// Painting helpers shared by the three control classes.
#include "platform/bwcc/bwcc_internal.h"

// Gives the control classes a common way to draw edges, take colours from the parent and select a
// font. A frame's right and bottom are exclusive, so 0 to 10 covers pixels 0 to 9.
void PaintFrame(HDC dc, const RECT* rect, COLORREF topLeft, COLORREF bottomRight)
{
    HPEN light = CreatePen(PS_SOLID, 1, topLeft);
    HPEN dark = CreatePen(PS_SOLID, 1, bottomRight);
    HGDIOBJ old = SelectObject(dc, light);
    MoveToEx(dc, rect->left, rect->bottom - 1, nullptr);
    LineTo(dc, rect->left, rect->top);
    LineTo(dc, rect->right - 1, rect->top);
    // LineTo omits its end point: the top right corner takes the second colour, the bottom left
    // keeps the first.
    SelectObject(dc, dark);
    LineTo(dc, rect->right - 1, rect->bottom - 1);
    LineTo(dc, rect->left, rect->bottom - 1);
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

HBRUSH ParentColours(HWND window, HDC dc, UINT colourMessage)
{
    HWND parent = GetParent(window);
    HBRUSH brush = nullptr;
    if (parent != nullptr)
        brush = (HBRUSH)SendMessageA(parent, colourMessage, (WPARAM)dc, (LPARAM)window);
    if (brush == nullptr) {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        brush = GetSysColorBrush(COLOR_BTNFACE);
    }
    return brush;
}

HFONT SelectControlFont(HWND window, HDC dc, int slot)
{
    HFONT font = (HFONT)GetWindowLongPtrA(window, slot);
    if (font == nullptr)
        font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
    // Returns the displaced font, which the caller selects back when done.
    return (HFONT)SelectObject(dc, font);
}

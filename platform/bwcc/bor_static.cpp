// BorStatic: a static text in the dialog's colours. Text set with
// SetWindowText / SetDlgItemText is shown at once and exactly as set: an
// "&" in a path such as d:\names\r&d is a character, not a mnemonic.
#include "platform/bwcc/bwcc_internal.h"

// Draws a child window's text over its parent's background, with one value kept per window: the
// font handle. WM_SETFONT stores it, PaintStatic selects it through SelectControlFont and
// WM_GETFONT hands it back. New text, font or enabled state merely invalidates the window; the
// drawing is left to WM_PAINT.
static const int FontSlot = 0;

static void PaintStatic(HWND window, HDC dc)
{
    RECT rect;
    GetClientRect(window, &rect);
    HBRUSH brush = ParentColours(window, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &rect, brush);
    char text[512];
    int length = GetWindowTextA(window, text, sizeof text);
    // The background is already filled at this point, so setting an empty text still wipes out the
    // old one.
    if (length <= 0)
        return;
    LONG style = GetWindowLongA(window, GWL_STYLE);
    UINT format = DT_EXPANDTABS | DT_WORDBREAK | DT_NOPREFIX;
    if ((style & SS_TYPEMASK) == SS_CENTER)
        format |= DT_CENTER;
    else if ((style & SS_TYPEMASK) == SS_RIGHT)
        format |= DT_RIGHT;
    // Must come after ParentColours, where the parent may set a text colour of its own on this DC.
    if (!IsWindowEnabled(window))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    HFONT old = SelectControlFont(window, dc, FontSlot);
    DrawTextA(dc, text, length, &rect, format);
    SelectObject(dc, old);
}

LRESULT CALLBACK BorStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_SETFONT:
        SetWindowLongPtrA(window, FontSlot, (LONG_PTR)wParam);
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrA(window, FontSlot);
    case WM_SETTEXT: {
        // The default handler stores the text first; the repaint then reads it back with
        // GetWindowTextA.
        LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        PaintStatic(window, dc);
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

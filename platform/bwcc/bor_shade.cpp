// BorShade: decoration only. A panel is a chiselled frame around a group of
// controls; a dip is a thin groove. It never paints its inside and lets the
// mouse through, so the controls it surrounds stay fully usable.
#include "platform/bwcc/bwcc.h"
#include "platform/bwcc/bwcc_internal.h"

static void PaintPanel(HDC dc, RECT rect, int deep)
{
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    if (deep) {
        // Two steps down into the dialog, with a light rim at the bottom
        // right: a tray that the controls sit in.
        PaintFrame(dc, &rect, shadow, light);
        InflateRect(&rect, -1, -1);
        PaintFrame(dc, &rect, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
        InflateRect(&rect, -2, -2);
        PaintFrame(dc, &rect, light, shadow);
    } else {
        PaintFrame(dc, &rect, shadow, light);
        InflateRect(&rect, -1, -1);
        PaintFrame(dc, &rect, light, shadow);
    }
}

static void PaintDip(HDC dc, RECT rect, int vertical)
{
    RECT groove = rect;
    if (vertical) {
        groove.left = (rect.left + rect.right) / 2 - 1;
        if (groove.left < rect.left)
            groove.left = rect.left;
        groove.right = groove.left + 2;
    } else {
        groove.top = (rect.top + rect.bottom) / 2 - 1;
        if (groove.top < rect.top)
            groove.top = rect.top;
        groove.bottom = groove.top + 2;
    }
    PaintFrame(dc, &groove, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

LRESULT CALLBACK BorShadeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT rect;
        GetClientRect(window, &rect);
        LONG style = GetWindowLongA(window, GWL_STYLE);
        switch (style & SHADE_KIND_MASK) {
        case SHADE_HDIP:
            PaintDip(dc, rect, 0);
            break;
        case SHADE_VDIP:
            PaintDip(dc, rect, 1);
            break;
        default:
            PaintPanel(dc, rect, (style & SHADE_DEEP) != 0);
            break;
        }
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// BorCheck: a check box. Style 3 (BS_AUTOCHECKBOX) toggles itself on a
// click or the space bar; every click is reported to the parent as
// BN_CLICKED. BM_GETCHECK / BM_SETCHECK make CheckDlgButton,
// CheckRadioButton and IsDlgButtonChecked work on it.
#include "platform/bwcc/bwcc_internal.h"

// Byte offsets into the window's extra bytes, so the window class must reserve three LONG_PTRs. On
// a 64-bit build the slots lie at 0, 8 and 16.
static const int FontSlot = 0;
static const int CheckSlot = sizeof(LONG_PTR);
static const int FlagSlot = 2 * sizeof(LONG_PTR);

// The two bits are separate: the space bar sets Pushed alone, and a mouse dragged off the box
// leaves Tracking alone.
static const LONG_PTR Pushed = 1;   // mouse or space held down over the box
static const LONG_PTR Tracking = 2; // mouse captured after a press

static LONG_PTR Flags(HWND window) { return GetWindowLongPtrA(window, FlagSlot); }

// Repaints only on a real change, so the stream of mouse moves during a press doesn't make the box
// flicker.
static void SetFlags(HWND window, LONG_PTR flags)
{
    if (flags != Flags(window)) {
        SetWindowLongPtrA(window, FlagSlot, flags);
        InvalidateRect(window, nullptr, FALSE);
    }
}

static int IsAutomatic(HWND window)
{
    // The button type is a number in the low style bits, not a flag, so it is masked out and
    // compared whole.
    LONG kind = GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK;
    return kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE;
}

// Stores and repaints without telling the parent; the notification belongs to Click. A parent can
// therefore set the box from its own handler without being called again.
static void SetCheck(HWND window, LONG_PTR state)
{
    if (state != GetWindowLongPtrA(window, CheckSlot)) {
        SetWindowLongPtrA(window, CheckSlot, state);
        InvalidateRect(window, nullptr, FALSE);
    }
}

// The shared end of a mouse click, a space bar press and BM_CLICK. A box without an automatic
// style keeps its state and leaves the change to the parent.
static void Click(HWND window)
{
    if (IsAutomatic(window)) {
        LONG_PTR state = GetWindowLongPtrA(window, CheckSlot);
        LONG kind = GetWindowLongA(window, GWL_STYLE) & BS_TYPEMASK;
        // Three states run 0, 1, 2 and back to 0; with two states, anything set goes to 0.
        if (kind == BS_AUTO3STATE)
            state = (state + 1) % 3;
        else
            state = state ? 0 : 1;
        SetCheck(window, state);
    }
    HWND parent = GetParent(window);
    // Sent after the new state is stored, so the parent reads the current value. The parent may do
    // anything in reply, even destroy the window, so callers of Click do nothing with the window
    // afterwards.
    if (parent != nullptr)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED), (LPARAM)window);
}

static void PaintTick(HDC dc, const RECT* box, COLORREF colour)
{
    int w = box->right - box->left;
    int h = box->bottom - box->top;
    // The corners are tenths of the box: at 9 by 9 pixels they fall on (1,4), (3,6) and (7,1), and
    // the pen is 1 wide.
    POINT points[3] = {
        {box->left + w * 2 / 10, box->top + h * 5 / 10},
        {box->left + w * 4 / 10, box->top + h * 7 / 10},
        {box->left + w * 8 / 10, box->top + h * 2 / 10},
    };
    HPEN pen = CreatePen(PS_SOLID, w >= 11 ? 2 : 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    Polyline(dc, points, 3);
    // A second stroke one pixel lower makes the tick bold at small sizes.
    for (POINT& p : points)
        p.y += 1;
    Polyline(dc, points, 3);
    // The old pen goes back first, because a pen still selected into a device context can't be
    // deleted properly.
    SelectObject(dc, old);
    DeleteObject(pen);
}

static void PaintCheck(HWND window, HDC dc)
{
    RECT rect;
    GetClientRect(window, &rect);
    HBRUSH brush = ParentColours(window, dc, WM_CTLCOLORBTN);
    FillRect(dc, &rect, brush);
    int enabled = IsWindowEnabled(window);
    LONG_PTR flags = Flags(window);
    LONG_PTR state = GetWindowLongPtrA(window, CheckSlot);

    // The box is a square of at most 13 pixels, smaller if the window is. In a window 20 high it
    // starts at (20 - 13) / 2 = 3.
    int size = rect.bottom - rect.top;
    if (size > 13)
        size = 13;
    if (size > rect.right - rect.left)
        size = rect.right - rect.left;
    RECT box;
    box.left = rect.left;
    box.top = rect.top + (rect.bottom - rect.top - size) / 2;
    box.right = box.left + size;
    box.bottom = box.top + size;

    // Sunken well: shadow and dark line at the top left, light rim below.
    PaintFrame(dc, &box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT inner = box;
    InflateRect(&inner, -1, -1);
    PaintFrame(dc, &inner, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    InflateRect(&inner, -1, -1);
    // A pressed or disabled box shows the button colour in its well instead of white window
    // colour, so the press is visible before the state changes.
    HBRUSH well = GetSysColorBrush((flags & Pushed) || !enabled ? COLOR_BTNFACE : COLOR_WINDOW);
    FillRect(dc, &inner, well);
    // State 1 gets the tick, state 2 a filled square, and 0 leaves the well empty.
    if (state == 1)
        PaintTick(dc, &inner, enabled ? RGB(0, 112, 56) : GetSysColor(COLOR_GRAYTEXT));
    else if (state == 2)
        FillRect(dc, &inner, GetSysColorBrush(COLOR_BTNSHADOW));

    char text[256];
    int length = GetWindowTextA(window, text, sizeof text);
    // The focus rectangle goes round the label if there is one, otherwise round the box.
    RECT focus = box;
    if (length > 0) {
        RECT label = rect;
        label.left = box.right + 4;
        HFONT old = SelectControlFont(window, dc, FontSlot);
        if (!enabled)
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, text, length, &label, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        RECT measured = label;
        // Measures without drawing. DT_CALCRECT gives the text's size from the top of the
        // rectangle, so the vertical centring is worked out again below: a text 16 high in a label
        // 20 high puts the focus top at 2 - 1 = 1.
        DrawTextA(dc, text, length, &measured, DT_SINGLELINE | DT_LEFT | DT_CALCRECT);
        focus.left = label.left - 1;
        focus.right = measured.right + 1;
        focus.top = label.top + (label.bottom - label.top - (measured.bottom - measured.top)) / 2 - 1;
        focus.bottom = focus.top + (measured.bottom - measured.top) + 2;
        // A long label would push the rectangle's right edge out of the window.
        if (focus.right > rect.right)
            focus.right = rect.right;
        SelectObject(dc, old);
    } else {
        // One pixel of space round the box, as far as the window has room for it.
        InflateRect(&focus, 1, 1);
        IntersectRect(&focus, &focus, &rect);
    }
    if (GetFocus() == window)
        DrawFocusRect(dc, &focus);
}

LRESULT CALLBACK BorCheckProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_BUTTON;
    case WM_SETFONT:
        SetWindowLongPtrA(window, FontSlot, (LONG_PTR)wParam);
        if (LOWORD(lParam))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrA(window, FontSlot);
    case WM_SETTEXT: {
        // The default procedure stores the text; the new label needs a repaint of its own.
        LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case BM_GETCHECK:
        return GetWindowLongPtrA(window, CheckSlot);
    case BM_SETCHECK:
        // Values above 2 count as checked. wParam is unsigned, so -1 ends up here as well.
        SetCheck(window, wParam > 2 ? 1 : (LONG_PTR)wParam);
        return 0;
    case BM_GETSTATE: {
        // The low two bits carry the check state; pushed and focus are added as separate bits.
        LRESULT state = GetWindowLongPtrA(window, CheckSlot) & 3;
        if (Flags(window) & Pushed)
            state |= BST_PUSHED;
        if (GetFocus() == window)
            state |= BST_FOCUS;
        return state;
    }
    case BM_SETSTATE:
        // Changes the pushed look alone and keeps Tracking, so a press in progress isn't lost.
        SetFlags(window, wParam ? (Flags(window) | Pushed) : (Flags(window) & ~Pushed));
        return 0;
    case BM_CLICK:
        Click(window);
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click. Treated as a normal press, it
    // makes two fast clicks toggle twice.
    case WM_LBUTTONDBLCLK:
        SetFocus(window);
        SetCapture(window);
        SetFlags(window, Pushed | Tracking);
        return 0;
    case WM_MOUSEMOVE:
        if (Flags(window) & Tracking) {
            RECT rect;
            GetClientRect(window, &rect);
            // While the mouse is captured, positions left of or above the window are negative, so
            // the halves are widened as signed shorts.
            POINT p = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
            // Sliding off the box releases its look but keeps Tracking, so sliding back presses it
            // again.
            SetFlags(window, PtInRect(&rect, p) ? (Pushed | Tracking) : Tracking);
        }
        return 0;
    case WM_LBUTTONUP: {
        LONG_PTR flags = Flags(window);
        // A release whose press began elsewhere is not a click.
        if (!(flags & Tracking))
            return 0;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler then
        // finds nothing left to cancel.
        SetFlags(window, 0);
        ReleaseCapture();
        RECT rect;
        GetClientRect(window, &rect);
        POINT p = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        // Releasing outside the box gives the click up.
        if (PtInRect(&rect, p))
            Click(window);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the capture in the middle of a press, so the press ends without a
        // click.
        if (Flags(window) & Tracking)
            SetFlags(window, 0);
        return 0;
    case WM_KEYDOWN:
        // Bit 30 says that the key was down already, so the repeats of a held space bar are
        // ignored.
        if (wParam == VK_SPACE && !(lParam & 0x40000000))
            SetFlags(window, Flags(window) | Pushed);
        return 0;
    case WM_KEYUP:
        // The click comes on release, and only if the press was seen here; a space bar pressed in
        // another window does nothing.
        if (wParam == VK_SPACE && (Flags(window) & Pushed)) {
            SetFlags(window, Flags(window) & ~Pushed);
            Click(window);
        }
        return 0;
    case WM_CHAR:
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Losing the focus with the space bar down cancels the press, because the key's release
        // will go elsewhere. A mouse press is left to the capture messages.
        if (message == WM_KILLFOCUS && (Flags(window) & Pushed) && !(Flags(window) & Tracking))
            SetFlags(window, Flags(window) & ~Pushed);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // PaintCheck fills the whole client area itself, so erasing first would only add flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        PaintCheck(window, dc);
        EndPaint(window, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

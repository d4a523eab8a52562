// Owner drawing of the drive, directory and file lists.
#include "winshared/winshared.h"

// Paints the rows of owner-drawn drive, directory and file lists and sets their height. The list
// kind decides which messages fetch a row's text and how its item data selects a picture and an
// indentation. Painting keeps nothing between calls, while the row height is measured once from
// the picture and the font and then held in a static.
static HBITMAP PictureOf(int kind, uint32_t data, int* indentation)
{
    *indentation = 0;
    // Types 2 to 6 map to entries 0 to 4, so type 5 takes entry 3; other types have no picture.
    if (kind == DriveListKind) {
        int type = LineDataHigh(data);
        return type >= 2 && type <= 6 ? DrivePictures[type - 2] : nullptr;
    }
    int code = LineDataHigh(data);
    if (kind == TreeListKind)
        *indentation = LineDataLow(data) * 4 + 4;
    return code >= IconParent && code <= IconProgram ? LinePictures[code - IconParent] : nullptr;
}

void DrawListLine(const DRAWITEMSTRUCT* request, int kind)
{
    // Windows sends item -1 for an empty list, which has no text to fetch.
    if ((int)request->itemID < 0)
        return;
    char text[256];
    uint32_t data;
    LRESULT length;
    if (kind == DriveListKind) {
        length = SendMessageA(request->hwndItem, CB_GETLBTEXTLEN, request->itemID, 0);
        // CB_GETLBTEXT takes no buffer size, so the length is checked first: 255 characters and
        // the NUL just fit.
        if (length < 0 || length >= (LRESULT)sizeof text)
            return;
        length = SendMessageA(request->hwndItem, CB_GETLBTEXT, request->itemID, (LPARAM)text);
        data = (uint32_t)SendMessageA(request->hwndItem, CB_GETITEMDATA, request->itemID, 0);
    } else {
        length = SendMessageA(request->hwndItem, LB_GETTEXTLEN, request->itemID, 0);
        if (length < 0 || length >= (LRESULT)sizeof text)
            return;
        length = SendMessageA(request->hwndItem, LB_GETTEXT, request->itemID, (LPARAM)text);
        data = (uint32_t)request->itemData;
    }
    if (length < 0)
        return;

    HDC dc = request->hDC;
    const RECT* item = &request->rcItem;
    if (request->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        int selected = (request->itemState & ODS_SELECTED) != 0;
        COLORREF oldText = 0, oldBack = 0;
        if (selected) {
            oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            oldBack = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        }
        int indentation;
        HBITMAP picture = PictureOf(kind, data, &indentation);
        int pictureWidth = 0;
        BITMAP info;
        if (picture != nullptr && GetObjectA(picture, sizeof info, &info))
            pictureWidth = info.bmWidth;
        // ETO_OPAQUE fills the whole row, so the picture must be drawn afterwards. With a 16-pixel
        // picture and an indentation of 12, the text starts 32 pixels in.
        ExtTextOutA(dc, item->left + pictureWidth + indentation + 4, item->top, ETO_OPAQUE, item, text, (UINT)length,
                    nullptr);
        DrawKeyedBitmap(dc, item->left + indentation, item->top, picture, PICTURE_KEY_COLOUR);
        if (selected) {
            SetTextColor(dc, oldText);
            SetBkColor(dc, oldBack);
        }
    }
    // DrawFocusRect inverts pixels, so a second call on an unchanged row takes the rectangle away
    // again.
    if ((request->itemAction & ODA_FOCUS) || (request->itemState & ODS_FOCUS))
        DrawFocusRect(dc, item);
}

// 0 until measured; afterwards one height serves every dialog, whatever its font.
static int lineHeight = 0;

int ListLineHeight(HWND dialog)
{
    if (lineHeight > 0)
        return lineHeight;
    int pictureHeight = 0;
    BITMAP info;
    // The pictures must be loaded before the first call, or the height kept is that of the text
    // alone.
    if (LinePictures[0] != nullptr && GetObjectA(LinePictures[0], sizeof info, &info))
        pictureHeight = info.bmHeight;
    HDC dc = GetDC(dialog);
    HFONT font = (HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0);
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA metrics;
    int textHeight = GetTextMetricsA(dc, &metrics) ? metrics.tmHeight : 0;
    if (old != nullptr)
        SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    lineHeight = pictureHeight > textHeight ? pictureHeight : textHeight;
    if (lineHeight <= 0)
        lineHeight = 16;
    return lineHeight;
}

void MeasureListLine(MEASUREITEMSTRUCT* request, HWND dialog)
{
    request->itemHeight = (UINT)ListLineHeight(dialog);
}

// The fixed-pitch fonts of the file lists. A short-form name must fit its
// column whole (the next column's line paints over what runs past it), and
// a long-form line its list, the time with its am/pm included. The
// platform's Courier is too wide for either at the list's size, so each
// form uses Courier when it fits, else the largest outline fixed-pitch font
// that does; the long form a narrower one for lists whose sizes run to ten
// digits.
#include "winfiles/wvesk.h"

#include <cstring>

// The widest short-form name, and the widest long-form lines: a size of
// up to eight digits, and of ten.
static const char WidestShortName[] = "longname.txt";
static const char WideLongLine[] = "longname.txt  99999999 12-31-101 12:59pm";
static const char WidestLongLine[] = "longname.txt  2147483647 12-31-101 12:59pm";
const int WideLongLineLength = (int)sizeof WideLongLine - 1;

static HFONT MakeFixedFont(const char* face, int height, int width, BYTE precision)
{
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfWeight = 400;
    font.lfOutPrecision = precision;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectA(&font);
}

// Whether the font is an outline fixed-pitch font named `face` (any face
// when empty), and how wide `text` is in it.
static int Measure(HDC dc, HFONT font, const char* face, const char* text, int* width)
{
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    char chosen[LF_FACESIZE] = "";
    GetTextMetricsA(dc, &metrics);
    GetTextFaceA(dc, sizeof chosen, chosen);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    SelectObject(dc, old);
    *width = size.cx;
    // TMPF_FIXED_PITCH set means a variable pitch.
    int outline = (metrics.tmPitchAndFamily & TMPF_TRUETYPE) && !(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH);
    return outline && (face[0] == 0 || lstrcmpiA(face, chosen) == 0);
}

static HFONT FittingFont(HDC dc, int room, const char* text)
{
    int width;
    HFONT font = MakeFixedFont("Courier", 10, 0, OUT_DEFAULT_PRECIS);
    if (font != nullptr) {
        Measure(dc, font, "", text, &width);
        if (width <= room)
            return font;
        DeleteObject(font);
    }
    // Outline faces by name, then whatever outline fixed-pitch face the
    // platform has; the largest size that fits, not below a legible one.
    static const char* const faces[] = {"Courier New", "Lucida Console", "DejaVu Sans Mono", "Liberation Mono", ""};
    for (const char* face : faces) {
        for (int em = -11; em <= -9; ++em) {
            font = MakeFixedFont(face, em, 0, face[0] ? OUT_TT_PRECIS : OUT_TT_ONLY_PRECIS);
            if (font == nullptr)
                continue;
            if (Measure(dc, font, face, text, &width) && width <= room)
                return font;
            DeleteObject(font);
        }
    }
    // No outline face: Courier made narrower until the line fits.
    int characters = lstrlenA(text);
    font = nullptr;
    for (int w = room / characters; w >= 3; --w) {
        if (font != nullptr)
            DeleteObject(font);
        font = MakeFixedFont("Courier", 10, w, OUT_TT_PRECIS);
        if (font == nullptr)
            break;
        Measure(dc, font, "", text, &width);
        if (width <= room)
            break;
    }
    return font;
}

void MakeFileListFonts(HWND dialog, int listWidth)
{
    int pictureWidth = 0;
    BITMAP info;
    if (LinePictures[0] != nullptr && GetObjectA(LinePictures[0], sizeof info, &info))
        pictureWidth = info.bmWidth;
    // Text starts 4 pixels after the picture; one pixel of room at the end.
    // Short-form columns are a third of the list wide.
    int room = listWidth - pictureWidth - 4 - 1;
    int columnRoom = listWidth / 3 - pictureWidth - 4 - 1;
    HDC dc = GetDC(dialog);
    CourierFont = FittingFont(dc, columnRoom, WidestShortName);
    LongFormFont = FittingFont(dc, room, WideLongLine);
    LongFormNarrowFont = FittingFont(dc, room, WidestLongLine);
    ReleaseDC(dialog, dc);
}

void FreeFileListFonts(void)
{
    HFONT* fonts[] = {&CourierFont, &LongFormFont, &LongFormNarrowFont};
    for (HFONT* font : fonts) {
        if (*font != nullptr)
            DeleteObject(*font);
        *font = nullptr;
    }
}

void FitFileListFont(int p)
{
    const Pane& pane = Panes[p];
    HWND files = GetDlgItem(MainDialog, pane.fileList);
    HFONT font = CourierFont;
    if (pane.form == LongForm) {
        font = LongFormFont;
        int count = (int)SendMessageA(files, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i)
            if (SendMessageA(files, LB_GETTEXTLEN, i, 0) > WideLongLineLength) {
                font = LongFormNarrowFont;
                break;
            }
    }
    if ((HFONT)SendMessageA(files, WM_GETFONT, 0, 0) != font)
        SendMessageA(files, WM_SETFONT, (WPARAM)font, TRUE);
}

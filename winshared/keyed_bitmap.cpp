// Drawing a picture whose key-coloured pixels show the target's background.
#include "winshared/winshared.h"

// Where the mask is 1 the brush replaces the pixel; elsewhere it stays.
static const DWORD MaskedBrushCopy = 0x00E20746;

// Copies the picture, paints its key pixels with the background colour of dc, and puts the
// finished copy on the target in one blit, so no half-drawn state shows. The caller sets that
// background colour first, and the bitmap must not be selected into another device context.
void DrawKeyedBitmap(HDC dc, int x, int y, HBITMAP bitmap, COLORREF key)
{
    if (bitmap == nullptr)
        return;
    BITMAP info;
    if (!GetObjectA(bitmap, sizeof info, &info))
        return;
    int width = info.bmWidth;
    int height = info.bmHeight;

    HDC source = CreateCompatibleDC(dc);
    HDC maskDc = CreateCompatibleDC(dc);
    HDC copyDc = CreateCompatibleDC(dc);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    HBITMAP copy = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldSource = SelectObject(source, bitmap);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    HGDIOBJ oldCopy = SelectObject(copyDc, copy);

    // Key pixels become 1 in the monochrome mask.
    SetBkColor(source, key);
    // A colour to monochrome blit sets pixels equal to the source's background colour to 1 and
    // others to 0.
    BitBlt(maskDc, 0, 0, width, height, source, 0, 0, SRCCOPY);
    BitBlt(copyDc, 0, 0, width, height, source, 0, 0, SRCCOPY);

    HBRUSH brush = CreateSolidBrush(GetBkColor(dc));
    HGDIOBJ oldBrush = SelectObject(copyDc, brush);
    // Going back to colour, 0 takes the text colour and 1 the background colour. Black and white
    // turn the mask into all-zero or all-one bits, which the raster operation needs.
    SetTextColor(copyDc, RGB(0, 0, 0));
    SetBkColor(copyDc, RGB(255, 255, 255));
    BitBlt(copyDc, 0, 0, width, height, maskDc, 0, 0, MaskedBrushCopy);
    BitBlt(dc, x, y, width, height, copyDc, 0, 0, SRCCOPY);

    // Objects are deselected before deletion, and the caller's bitmap is released.
    SelectObject(copyDc, oldBrush);
    DeleteObject(brush);
    SelectObject(source, oldSource);
    SelectObject(maskDc, oldMask);
    SelectObject(copyDc, oldCopy);
    DeleteObject(mask);
    DeleteObject(copy);
    DeleteDC(source);
    DeleteDC(maskDc);
    DeleteDC(copyDc);
}

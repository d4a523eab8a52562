/*
 * Draws window frames, boxes, outlines and drop shadows as character cells in the shadow buffer,
 * with characters and colours taken mostly from the current scheme. Shapes are built from edgeRow
 * and sideRow, which go through cellAt; that clips each cell and marks it dirty. clearDesktop
 * writes the cells directly instead and marks the whole desktop once.
 */
#include "console/schemes.h"
#include "console/screen.h"

namespace {

// Frames and boxes are drawn cell by cell with clipping, so that a shape
// reaching past the right edge never wraps into the next row.
void cellAt(int column, int row, uint8_t ch, uint8_t attr) {
    if (column < 0 || column >= screenColumns || row < 0 || row >= shadowRows) return;
    shadowCell(row, column) = ScreenCell{ch, attr};
    markDirty(column, row);
}

// Keeps the character, so text under a drop shadow stays readable in the shadow's colour.
void attrAt(int column, int row, uint8_t attr) {
    if (column < 0 || column >= screenColumns || row < 0 || row >= shadowRows) return;
    shadowCell(row, column).attr = attr;
    markDirty(column, row);
}

// Width 5 gives the left corner, three middle cells and the right corner. Width 1 draws the left
// corner only.
void edgeRow(int x, int row, int width, uint8_t left, uint8_t middle, uint8_t right, uint8_t cornerAttr,
             uint8_t middleAttr) {
    cellAt(x, row, left, cornerAttr);
    for (int i = 1; i < width - 1; i++) cellAt(x + i, row, middle, middleAttr);
    if (width > 1) cellAt(x + width - 1, row, right, cornerAttr);
}

// Writes blanks between the sides, so whatever the shape covers is erased.
void sideRow(int x, int row, int width, uint8_t left, uint8_t right, uint8_t sideAttr, uint8_t interiorAttr) {
    cellAt(x, row, left, sideAttr);
    for (int i = 1; i < width - 1; i++) cellAt(x + i, row, ' ', interiorAttr);
    if (width > 1) cellAt(x + width - 1, row, right, sideAttr);
}

// The lowest virtual row a shadow may darken.
constexpr int lastShadowRow = 148;

}  // namespace

// The shadow lies one cell right of and below the shape. For x 10, y 5, width 20 and height 6 it
// darkens row 11 from column 11 to 30, and column 30 from row 6 to 11. At the right screen edge
// only the lower strip remains.
void drawShadow(int x, int y, int width, int height) {
    uint8_t attr = currentScheme().shadowAttr;
    int right = x + width;  // the column right of the shape
    int below = y + height;  // the row below it
    bool rightFits = right < screenColumns;
    if (below <= lastShadowRow) {
        int last = rightFits ? right : right - 1;
        for (int c = x + 1; c <= last; c++) attrAt(c, below, attr);
    }
    if (rightFits) {
        for (int r = y + 1; r <= below && r <= lastShadowRow; r++) attrAt(right, r, attr);
    }
}

void drawWindowFrame(int x, int y, int width, int height, bool titleLess) {
    const ColourScheme& s = currentScheme();
    const uint8_t* ch = s.frameChars;
    const uint8_t* at = s.frameAttrs;
    int row = y;
    edgeRow(x, row++, width, ch[frameTopLeft], ch[frameTop], ch[frameTopRight], at[frameAttrTopCorners],
            at[frameAttrTopEdge]);
    // The top and bottom edges take 2 rows, the title row and separator 2 more, so a titled frame
    // of height 10 has 6 interior rows. The title row is left blank here.
    int interiorRows = height - 2;
    if (!titleLess) {
        sideRow(x, row++, width, ch[frameLeft], ch[frameRight], at[frameAttrSides], at[frameAttrInterior]);
        edgeRow(x, row++, width, ch[frameSeparatorLeft], ch[frameSeparator], ch[frameSeparatorRight],
                at[frameAttrSeparatorEnds], at[frameAttrSeparator]);
        interiorRows = height - 4;
    }
    for (int i = 0; i < interiorRows; i++)
        sideRow(x, row++, width, ch[frameLeft], ch[frameRight], at[frameAttrSides], at[frameAttrInterior]);
    edgeRow(x, row, width, ch[frameBottomLeft], ch[frameBottom], ch[frameBottomRight], at[frameAttrBottomCorners],
            at[frameAttrBottomEdge]);
    if (schemeDrawsFrameShadows(s)) drawShadow(x, y, width, height);
    Output.column = x + width + 1;
    Output.row = y + height + 1;
}

void drawBox(int x, int y, int width, int height) {
    const ColourScheme& s = currentScheme();
    const uint8_t* ch = s.boxChars;
    const uint8_t* at = s.boxAttrs;
    edgeRow(x, y, width, ch[boxTopLeft], ch[boxTop], ch[boxTopRight], at[boxAttrTopCorners], at[boxAttrTopEdge]);
    for (int i = 1; i < height - 1; i++)
        sideRow(x, y + i, width, ch[boxLeft], ch[boxRight], at[boxAttrSides], at[boxAttrInterior]);
    // At height 1 the top edge is the whole box; a bottom edge would overwrite it.
    if (height > 1)
        edgeRow(x, y + height - 1, width, ch[boxBottomLeft], ch[boxBottom], ch[boxBottomRight],
                at[boxAttrBottomCorners], at[boxAttrBottomEdge]);
    if (schemeDrawsBoxShadows(s)) drawShadow(x, y, width, height);
}

void drawOutline(int x, int row, int width, int height) {
    uint8_t attr = currentScheme().outlineAttr;
    int firstVisible = ViewportTop + 1;
    int lastVisible = ViewportTop + ScreenRows - 2;
    for (int i = 0; i < height; i++) {
        int r = row + i;
        // Rows outside the limits are skipped but still counted, so an outline partly out of view
        // shows no corners at the cut. With ViewportTop 0 and 25 rows, rows 1 to 23 can be drawn.
        if (r < firstVisible || r > lastVisible) continue;
        if (i == 0) {
            edgeRow(x, r, width, 0xC9, 0xCD, 0xBB, attr, attr);
        } else if (i == height - 1) {
            edgeRow(x, r, width, 0xC8, 0xCD, 0xBC, attr, attr);
        } else {
            // Only the two sides are written, so the cells inside the outline keep their contents.
            cellAt(x, r, 0xBA, attr);
            cellAt(x + width - 1, r, 0xBA, attr);
        }
    }
}

void clearDesktop(bool interiorBlanks) {
    const ColourScheme& s = currentScheme();
    ScreenCell fill = interiorBlanks ? ScreenCell{' ', s.frameAttrs[frameAttrInterior]} : ScreenCell{s.fillChar, s.fillAttr};
    int first = ViewportTop + 1;
    int last = ViewportTop + ScreenRows - 2;
    // The viewport's first and last rows are left alone. The test against shadowRows is needed
    // because these writes bypass the clipping in cellAt.
    for (int r = first; r <= last && r < shadowRows; r++)
        for (int c = 0; c < screenColumns; c++) shadowCell(r, c) = fill;
    markWholeDesktopDirty();
}

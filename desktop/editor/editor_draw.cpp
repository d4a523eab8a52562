/*
 * Paints the editor's text into a window and places the cursor there. The window's record gives
 * the view size, which is stored in Editor. Drawing then walks the lines from Editor.topLineStart,
 * with Editor.hScroll as the first column shown. Only slot 0, the focused window, gets the cursor.
 */
#include "console/schemes.h"
#include "console/screen.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/editor_blocks.h"
#include "desktop/editor/editor_view.h"
#include "desktop/editor/text_buffer.h"
#include "desktop/editor/text_scan.h"

namespace {

constexpr int zoomedScrollWidth = 78;

// One line from byte `start`: columns hScroll .. hScroll + width - 1, the
// bytes of [markFrom, markTo) in the marked colour.
void drawLine(int32_t start, int width, int32_t markFrom, int32_t markTo) {
    const uint8_t* text = textBytes();
    int32_t end = findLineEnd(text, start, Editor.length);
    int32_t first = Editor.hScroll;
    int32_t column = 0;
    int drawn = 0;
    bool marked = false;
    setTextRole(roleWindowText);
    for (int32_t p = start; p < end && drawn < width; p++) {
        // A tab runs to the next multiple of tabWidth: with a width of 8, a tab at column 10 ends
        // at 16.
        int32_t next = text[p] == tabByte ? (column / tabWidth + 1) * tabWidth : column + 1;
        bool inBlock = p >= markFrom && p < markTo;
        if (inBlock != marked) {
            setTextRole(inBlock ? roleHighlight : roleWindowText);
            marked = inBlock;
        }
        for (int32_t c = column; c < next && drawn < width; c++) {
            // Columns left of the view are counted but not drawn, so a tab cut by the edge shows
            // its remainder: columns 10 to 15 with hScroll 12 give four spaces.
            if (c < first) continue;
            putCharacter(text[p] == tabByte ? ' ' : text[p]);
            drawn++;
        }
        column = next;
    }
    setTextRole(roleWindowText);
    // Blanks the rest of the row, which would otherwise keep what was drawn there before.
    if (drawn < width) repeatCharacter(' ', width - drawn);
}

}  // namespace

void setEditorView(int slot) {
    const WindowRecord& w = WindowTable[slot];
    int rows = w.state == stateZoomed ? ScreenRows - 2 : w.height - 4;
    int scroll = w.state == stateZoomed ? zoomedScrollWidth : w.width - 5;
    // The smallest window, 6 by 5, gives exactly one row and one column; the view never goes below
    // that.
    Editor.viewRows = rows > 0 ? rows : 1;
    Editor.scrollWidth = scroll > 0 ? scroll : 1;
}

void relayoutEditor(int slot) {
    setEditorView(slot);
    if (!Editor.loaded) return;
    scrollToCursor();
    hScrollToCursor();
}

void drawEditorContent(int slot, int column, int row, int width, int height) {
    setEditorView(slot);
    // Equal bounds make an empty range, so without a mark no byte is highlighted.
    int32_t markFrom = 0;
    int32_t markTo = 0;
    if (Editor.loaded && Editor.blockMarked) blockBounds(&markFrom, &markTo);
    int32_t start = Editor.topLineStart;
    bool more = Editor.loaded;
    for (int r = 0; r < height; r++) {
        moveOutput(column, row + r);
        if (!more) {
            setTextRole(roleWindowText);
            repeatCharacter(' ', width);
            continue;
        }
        drawLine(start, width, markFrom, markTo);
        start = skipLinesForward(textBytes(), start, Editor.length, 1);
        // A negative start means that no line follows; the rows left are blanked.
        more = start >= 0;
    }
    if (slot != 0 || !Editor.loaded) return;
    int32_t screenRow = Editor.cursorLine - Editor.topLine;
    if (screenRow < 0 || screenRow >= height) return;
    // A cursor left beyond a short line is shown where typing would go.
    int32_t shown = Editor.cursorColumn < Editor.lineWidth ? Editor.cursorColumn : Editor.lineWidth;
    int32_t x = shown - Editor.hScroll;
    if (x < 0) x = 0;
    if (x >= width) x = width - 1;
    moveOutput(column + x, row + screenRow);
    showCursorAtOutput();
    HideCursorAfterDrawing = false;
}

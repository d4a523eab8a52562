/*
 * Most moves follow one pattern: pick the line, measure it, then scroll so the cursor shows.
 * Vertical moves leave cursorColumn alone, even past the end of a shorter line, so the column
 * returns on a longer one. Word moves instead walk byte offsets in a Walker and write the result
 * back at the end.
 */
#include "desktop/editor/editor_moves.h"

#include "desktop/editor/text_buffer.h"
#include "desktop/editor/text_scan.h"

#include <climits>

namespace {

int32_t rows() { return Editor.viewRows > 0 ? Editor.viewRows : 1; }

// Only ASCII letters and digits form words; an underscore or an accented letter separates them.
bool isWordByte(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A cursor walked byte by byte over the text, the way Right and Left step:
// over the shown part of a line, and from its end to the next line.
struct Walker {
    int32_t line;
    int32_t start;
    int32_t end;  // the line's first CR or LF, or the end of the text
    int32_t p;

    bool onWordByte() const { return p < end && isWordByte(textBytes()[p]); }

    bool stepRight() {
        if (p < end) {
            p++;
            return true;
        }
        if (line >= Editor.lineCount - 1) return false;
        int32_t next = skipLinesForward(textBytes(), p, Editor.length, 1);
        if (next < 0) return false;
        line++;
        start = p = next;
        end = findLineEnd(textBytes(), start, Editor.length);
        return true;
    }

    bool stepLeft() {
        if (p > start) {
            p--;
            return true;
        }
        if (line == 0) return false;
        line--;
        start = skipLinesBackward(textBytes(), start, 1);
        end = p = findLineEnd(textBytes(), start, Editor.length);
        return true;
    }
};

Walker walkerAtCursor() {
    // Snapping first makes cursorIndex a real place in the line, which p is built from.
    snapCursor();
    return Walker{Editor.cursorLine, Editor.cursorLineStart, cursorLineEnd(), Editor.cursorLineStart + Editor.cursorIndex};
}

void placeCursor(const Walker& w) {
    Editor.cursorLine = w.line;
    Editor.cursorLineStart = w.start;
    Editor.cursorIndex = w.p - w.start;
    // The column is worked out from the bytes, because tabs make it differ from the index.
    Editor.cursorColumn = displayWidth(w.start, w.p);
    measureLine(measureWidth, 0);
    scrollToCursor();
    hScrollToCursor();
}

void lineDown() {
    gotoLine(Editor.cursorLine + 1);
    measureLine(measureWidth, 0);
    scrollToCursor();
}

void lineUp() {
    gotoLine(Editor.cursorLine - 1);
    measureLine(measureWidth, 0);
    scrollToCursor();
}

}  // namespace

void moveUp() {
    if (Editor.cursorLine > 0) lineUp();
    hScrollToCursor();
}

void moveDown() {
    if (Editor.cursorLine < Editor.lineCount - 1) lineDown();
    hScrollToCursor();
}

void moveRight() {
    if (Editor.cursorColumn < Editor.lineWidth) {
        // At least one more column means one byte on, or the whole tab: with tabs every 8 columns,
        // a tab at column 2 leads to 8.
        measureLine(measureAtLeast, Editor.cursorColumn + 1);
    } else if (Editor.cursorLine < Editor.lineCount - 1) {
        lineDown();
        // The at-most mode is needed for column 0, as the at-least mode always takes the first
        // byte.
        measureLine(measureAtMost, 0);
    }
    hScrollToCursor();
}

void moveLeft() {
    if (Editor.cursorColumn > 0) {
        // A column kept from a longer line is first brought to this line's end, so Left steps from
        // the visible end.
        if (Editor.cursorColumn > Editor.lineWidth) measureLine(measureAtLeast, Editor.lineWidth);
        measureLine(measureAtMost, Editor.cursorColumn - 1);
    } else if (Editor.cursorLine > 0) {
        lineUp();
        // lineUp has just measured the new line, so lineWidth is that line's end.
        measureLine(measureAtLeast, Editor.lineWidth);
    }
    hScrollToCursor();
}

void moveLineStart() {
    measureLine(measureAtMost, 0);
    scrollToCursor();
    hScrollToCursor();
}

void moveLineEnd() {
    // The width is refreshed first because the next call passes lineWidth as its argument.
    measureLine(measureWidth, 0);
    measureLine(measureAtLeast, Editor.lineWidth);
    scrollToCursor();
    hScrollToCursor();
}

void movePageUp() {
    int32_t r = rows();
    int32_t top = Editor.topLine;
    int32_t cursor = Editor.cursorLine;
    if (top < r) {
        cursor -= top;  // the cursor keeps its row on screen
        top = 0;
    } else {
        top -= r;
        cursor -= r;
    }
    setTopLine(top);
    gotoLine(cursor);
    measureLine(measureWidth, 0);
    hScrollToCursor();
}

void movePageDown() {
    int32_t r = rows();
    int32_t top = Editor.topLine;
    int32_t cursor = Editor.cursorLine;
    // A full page must fit below. With 50 lines and 20 rows, top 10 moves to 30; top 15 would need
    // 55, so the view stops at 30 and a cursor on 18 goes to 33.
    if (top + 2 * r <= Editor.lineCount) {
        top += r;
        cursor += r;
    } else {
        int32_t newTop = Editor.lineCount - r;
        if (newTop < 0) newTop = 0;
        cursor = newTop + (cursor - top);  // the same row under the new top
        top = newTop;
    }
    setTopLine(top);
    gotoLine(cursor);
    measureLine(measureWidth, 0);
    hScrollToCursor();
}

void moveTextStart() {
    gotoLine(0);
    // gotoLine does not touch the column or index, so they are cleared here.
    Editor.cursorColumn = 0;
    Editor.cursorIndex = 0;
    measureLine(measureWidth, 0);
    scrollToCursor();
    hScrollToCursor();
}

void moveTextEnd() {
    gotoLine(Editor.lineCount - 1);
    measureLine(measureAtLeast, INT32_MAX);
    scrollToCursor();
    hScrollToCursor();
}

void moveWordRight() {
    Walker w = walkerAtCursor();
    // The first step is unconditional. In "foo bar", 0 leads to 3, and 3 leads to 7.
    w.stepRight();
    while (!w.onWordByte() && w.stepRight()) {
    }
    while (w.onWordByte()) w.p++;
    placeCursor(w);
}

void moveWordLeft() {
    Walker w = walkerAtCursor();
    if (w.p == 0) return;
    // Steps back at least once, so from 4 in "foo bar" it passes the space and ends at 0.
    while (w.stepLeft() && !w.onWordByte()) {
    }
    while (w.p > w.start && isWordByte(textBytes()[w.p - 1])) w.p--;
    placeCursor(w);
}

void centreCursorLine() {
    int32_t top = Editor.cursorLine - rows() / 2;
    setTopLine(top < 0 ? 0 : top);
    // Near the end of the text, centring would leave empty rows below the last line.
    pullUpView();
    hScrollToCursor();
}

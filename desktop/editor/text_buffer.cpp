/*
 * Holds the one text being edited and the cursor and view over it. The bytes sit in a pool region,
 * while Editor keeps lines, offsets and columns that describe them. Line starts are not stored for
 * the whole text; they are found by scanning from known places, so cursorLine with
 * cursorLineStart, topLine with topLineStart, and lineCount must agree with the bytes. Callers
 * usually pick a line, measure it and then scroll, as each step uses what the one before has set.
 */
#include "desktop/editor/text_buffer.h"

#include "console/block_pool.h"
#include "desktop/editor/text_scan.h"

#include <cstring>

TextBuffer Editor;

namespace {

// With tabWidth 8, column 3 goes to 8 and column 8 to 16.
inline int32_t afterTab(int32_t column) { return (column / tabWidth + 1) * tabWidth; }

// Column after the byte at `offset` when it starts at `column`.
inline int32_t columnAfter(const uint8_t* text, int32_t offset, int32_t column) {
    return text[offset] == tabByte ? afterTab(column) : column + 1;
}

// Walks the line [start, end) to the place the mode asks for.
void placeInLine(int32_t start, int32_t end, int mode, int32_t target, int32_t* index, int32_t* column) {
    const uint8_t* text = textBytes();
    int32_t length = end - start;
    int32_t i = 0;
    int32_t col = 0;
    if (mode == measureAtLeast) {
        if (length > 0) col = columnAfter(text, start + i++, col);
        while (i < length && col < target) {
            if (text[start + i] == tabByte) {
                col = afterTab(col);
                i++;
                continue;
            }
            // A run without tabs advances one column a byte.
            const void* tab = std::memchr(text + start + i, tabByte, static_cast<size_t>(length - i));
            int32_t run = tab ? static_cast<int32_t>(static_cast<const uint8_t*>(tab) - text) - start - i : length - i;
            int32_t steps = target - col < run ? target - col : run;
            i += steps;
            col += steps;
        }
    } else {
        while (i < length) {
            if (text[start + i] == tabByte) {
                int32_t next = afterTab(col);
                if (next > target) break;
                col = next;
                i++;
                continue;
            }
            const void* tab = std::memchr(text + start + i, tabByte, static_cast<size_t>(length - i));
            int32_t run = tab ? static_cast<int32_t>(static_cast<const uint8_t*>(tab) - text) - start - i : length - i;
            int32_t room = target - col;
            if (room <= 0) break;
            int32_t steps = room < run ? room : run;
            i += steps;
            col += steps;
            // The target fell inside the run, so the walk is done.
            if (steps < run) break;
        }
    }
    *index = i;
    *column = col;
}

// Finds the start of line n from the nearest line whose start is known:
// the cursor line, the top line, the first line or the last.
int32_t lineStartOf(int32_t n) {
    const uint8_t* text = textBytes();
    int32_t anchorLine = 0;
    int32_t anchorStart = 0;
    int32_t best = n;
    auto consider = [&](int32_t line, int32_t start) {
        int32_t distance = line > n ? line - n : n - line;
        if (distance < best) {
            best = distance;
            anchorLine = line;
            anchorStart = start;
        }
    };
    consider(Editor.cursorLine, Editor.cursorLineStart);
    consider(Editor.topLine, Editor.topLineStart);
    int32_t lastLine = Editor.lineCount - 1;
    if (lastLine - n < best) {
        anchorLine = lastLine;
        anchorStart = skipLinesBackward(text, Editor.length, 0);
    }
    if (n == anchorLine) return anchorStart;
    if (n > anchorLine) {
        int32_t start = skipLinesForward(text, anchorStart, Editor.length, n - anchorLine);
        // If the scan finds too few lines, the start of the last line is used.
        return start < 0 ? skipLinesBackward(text, Editor.length, 0) : start;
    }
    return skipLinesBackward(text, anchorStart, anchorLine - n);
}

int32_t clampLine(int32_t n) {
    if (n >= Editor.lineCount) n = Editor.lineCount - 1;
    return n < 0 ? 0 : n;
}

}  // namespace

uint8_t* textBytes() { return poolRegionAddress(regionText); }

void emptyBuffer() {
    // Window size, edit state and key count do not belong to the text, so they survive the reset.
    int32_t rows = Editor.viewRows;
    int32_t width = Editor.scrollWidth;
    int16_t state = Editor.editState;
    int16_t keys = Editor.keyCount;
    Editor = TextBuffer{};
    // An empty text still has one line, which keeps the cursor on a valid line.
    Editor.lineCount = 1;
    Editor.viewRows = rows;
    Editor.scrollWidth = width;
    Editor.editState = state;
    Editor.keyCount = keys;
    poolResize(regionText, 1);
}

// Columns count from 0 at `from`, so it must be a line's start for the tabs to fall right.
int32_t displayWidth(int32_t from, int32_t to) {
    const uint8_t* text = textBytes();
    int32_t col = 0;
    int32_t p = from;
    while (p < to) {
        const void* tab = std::memchr(text + p, tabByte, static_cast<size_t>(to - p));
        if (!tab) return col + (to - p);
        int32_t at = static_cast<int32_t>(static_cast<const uint8_t*>(tab) - text);
        col = afterTab(col + (at - p));
        p = at + 1;
    }
    return col;
}

int32_t cursorLineEnd() { return findLineEnd(textBytes(), Editor.cursorLineStart, Editor.length); }

void measureLine(int mode, int32_t column) {
    int32_t end = cursorLineEnd();
    Editor.lineWidth = displayWidth(Editor.cursorLineStart, end);
    // In this mode the index and column stay as they were, possibly beyond the line's end.
    if (mode == measureWidth) return;
    placeInLine(Editor.cursorLineStart, end, mode, column, &Editor.cursorIndex, &Editor.cursorColumn);
}

void gotoLine(int32_t n) {
    n = clampLine(n);
    // The lookup comes before both assignments, because it uses the old line and start as an
    // anchor; a half-changed pair would mislead it.
    int32_t start = n == 0 ? 0 : lineStartOf(n);
    Editor.cursorLine = n;
    Editor.cursorLineStart = start;
}

void setTopLine(int32_t n) {
    n = clampLine(n);
    int32_t start = n == 0 ? 0 : lineStartOf(n);
    Editor.topLine = n;
    Editor.topLineStart = start;
}

// Makes column and index agree again after a vertical move. A column past the end becomes the end,
// and one inside a tab moves to just after it.
void snapCursor() {
    measureLine(measureWidth, 0);
    if (Editor.cursorColumn > Editor.lineWidth) {
        measureLine(measureAtLeast, Editor.lineWidth);
    } else if (Editor.cursorColumn != 0) {
        measureLine(measureAtLeast, Editor.cursorColumn);
    } else {
        // Column 0 is set by hand, since at-least mode would step over the first byte.
        Editor.cursorIndex = 0;
    }
}

// Finds the same place as snapCursor but leaves the cursor fields unchanged.
int32_t cursorOffset() {
    if (Editor.cursorColumn == 0) return Editor.cursorLineStart;
    int32_t end = cursorLineEnd();
    int32_t index;
    int32_t column;
    placeInLine(Editor.cursorLineStart, end, measureAtLeast, Editor.cursorColumn, &index, &column);
    return Editor.cursorLineStart + index;
}

void moveToOffset(int32_t offset) {
    if (offset < 0 || offset > Editor.length) return;
    const uint8_t* text = textBytes();
    // The line from the known line start nearest to the offset.
    int32_t line;
    int32_t cursorStart = Editor.cursorLineStart;
    int32_t cursorDistance = offset > cursorStart ? offset - cursorStart : cursorStart - offset;
    // Counts line feeds over the shorter way. For offset 100 with the cursor line at 5000 it
    // counts from the text's start; for offset 4000 it counts back from the cursor.
    if (offset < cursorDistance) {
        line = countLineFeeds(text, 0, offset);
    } else if (offset >= cursorStart) {
        line = Editor.cursorLine + countLineFeeds(text, cursorStart, offset);
    } else {
        line = Editor.cursorLine - countLineFeeds(text, offset, cursorStart);
    }
    Editor.cursorLine = line;
    Editor.cursorLineStart = skipLinesBackward(text, offset, 0);
    // A byte hidden behind a lone CR is shown at the end of the line.
    int32_t end = cursorLineEnd();
    int32_t target = offset < end ? offset : end;
    Editor.cursorIndex = target - Editor.cursorLineStart;
    Editor.cursorColumn = displayWidth(Editor.cursorLineStart, target);
    measureLine(measureWidth, 0);
    scrollToCursor();
    hScrollToCursor();
}

int insertBytes(int32_t position, int32_t n) {
    // Subtracting instead of adding keeps a large n from overflowing. Editor.length is not raised
    // here, unlike in deleteBytes, which lowers it.
    if (n > largestText - Editor.length) return 0;
    return poolOpenGap(Editor.length, position, n);
}

void deleteBytes(int32_t position, int32_t n) {
    // The pool is given the length from before the deletion, so the subtraction comes after.
    poolCloseGap(Editor.length, position, n);
    Editor.length -= n;
}

// A final line feed opens another, empty line: "a" with a line feed counts as 2.
void countLines() { Editor.lineCount = countLineFeeds(textBytes(), 0, Editor.length) + 1; }

void scrollToCursor() {
    int32_t rows = Editor.viewRows > 0 ? Editor.viewRows : 1;
    if (Editor.cursorLine < Editor.topLine) {
        Editor.topLine = Editor.cursorLine;
        // The cursor's start is already known, so no search is needed.
        Editor.topLineStart = Editor.cursorLineStart;
    } else if (Editor.cursorLine >= Editor.topLine + rows) {
        setTopLine(Editor.cursorLine - rows + 1);
    }
}

void pullUpView() {
    int32_t rows = Editor.viewRows > 0 ? Editor.viewRows : 1;
    // With 45 lines and 20 rows, a top of 30 is pulled up to 25; a text shorter than the view
    // starts at 0.
    if (Editor.topLine + rows > Editor.lineCount) {
        int32_t top = Editor.lineCount - rows;
        setTopLine(top < 0 ? 0 : top);
    }
}

void hScrollToCursor() {
    int32_t width = Editor.scrollWidth > 0 ? Editor.scrollWidth : 1;
    if (Editor.cursorColumn < width) {
        Editor.hScroll = 0;
        return;
    }
    int32_t step = width / 2 > 0 ? width / 2 : 1;
    // A column kept past the line's end scrolls only as far as the text goes.
    int32_t target = Editor.lineWidth < Editor.cursorColumn ? Editor.lineWidth : Editor.cursorColumn;
    int32_t over = target - width;
    // Rounds up to half-width steps, so the view does not shift with each key. Width 80 and column
    // 130 give 50 over, hence a scroll of 80.
    Editor.hScroll = over <= 0 ? 0 : (over + step - 1) / step * step;
}

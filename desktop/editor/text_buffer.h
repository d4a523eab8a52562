// The editor's text: the whole file as one gap-free byte array in the
// text region of the block pool, exactly the bytes of the file. Lines are
// counted by LF; a line is shown up to its first CR or LF. There is no
// line index: positions come from scanning from the nearest known line.
#pragma once

#include <cstdint>

struct TextBuffer {
    bool loaded;              // a file is in the buffer
    int32_t length;           // bytes of text
    int32_t lineCount;        // LF bytes + 1
    int32_t cursorLine;       // from 0
    int32_t cursorLineStart;  // offset of the cursor line's first byte
    int32_t cursorIndex;      // byte of the cursor within its line, valid once placed
    int32_t cursorColumn;     // display column; may lie beyond the end of the line
    int32_t lineWidth;        // display width of the cursor line
    int32_t topLine;          // first line shown
    int32_t topLineStart;
    int32_t hScroll;          // first display column shown
    bool blockMarked;         // a block runs from markOffset to the cursor
    int32_t markOffset;
    bool modified;            // changed since loaded or saved
    int16_t editState;        // 0 brought to the front, 1 a key arrived, 2 a key changed the text
    int16_t keyCount;         // keys since the last backup, 0..250
    // The window's text area: rows shown (R) and the horizontal scroll
    // width (S), set whenever the window's size or state may have changed.
    int32_t viewRows;
    int32_t scrollWidth;
};
extern TextBuffer Editor;

constexpr uint8_t tabByte = 9;
constexpr int tabWidth = 8;

// The text region; it starts at the first block, so it never moves.
uint8_t* textBytes();

// The longest text the buffer holds: offsets stay 32-bit with room for
// one more window of the region.
constexpr int32_t largestText = 0x7FFFFFFF - 64000;

// Blocks the text region needs for a text of `length` bytes.
inline int32_t textBlocksFor(int32_t length) { return length / 4000 + 1; }

// Back to no file: nothing loaded, no block, the region one block.
void emptyBuffer();

enum MeasureMode : int {
    measureWidth = 0,    // only lineWidth
    measureAtLeast = 1,  // cursor on the first boundary at or beyond the column, one character at least
    measureAtMost = 2,   // cursor on the last boundary not beyond the column
};
// Recomputes lineWidth and, in the placing modes, cursorIndex and
// cursorColumn of the cursor line.
void measureLine(int mode, int32_t column);

// Puts the cursor line or the top line on line n (kept inside the text),
// scanning from the nearest line whose start is known.
void gotoLine(int32_t n);
void setTopLine(int32_t n);

// Before an edit: a cursor beyond the end of its line moves to the end,
// one inside a character moves to the boundary after it.
void snapCursor();
// Where an edit at the cursor would happen, without moving it: the end
// of the line when the cursor lies beyond it.
int32_t cursorOffset();
// The offset of the visible end of the cursor line (its first CR or LF).
int32_t cursorLineEnd();

// Puts the cursor on a byte offset (the end of the text included) and
// scrolls it into view; nothing for an offset beyond the end.
void moveToOffset(int32_t offset);

// Opens a gap of n bytes at the position, growing the region: 1, or 0
// with nothing changed when the region cannot grow. The caller fills the
// gap and adds n to the length.
int insertBytes(int32_t position, int32_t n);
// Takes n bytes out at the position and shrinks the region; the length
// follows.
void deleteBytes(int32_t position, int32_t n);
void countLines();

// The scrolling rules: the cursor line into the rows shown, no empty rows
// below the text where the text could fill them, the cursor column into
// the columns shown.
void scrollToCursor();
void pullUpView();
void hScrollToCursor();

// Display width of the bytes [from, to) of one line starting at column 0.
int32_t displayWidth(int32_t from, int32_t to);

// Screen differ and ANSI writer: turns the adapter's text screen (cells of
// code page 437 character and attribute) into the fewest bytes that make an
// xterm-style terminal show it, given what the terminal already shows.
//
// Contract:
// - termRenderFrame compares the frame with TermShown, appends escape
//   sequences and characters to the output buffer, and updates TermShown
//   to match. Rows never written (or invalidated) are written whole.
// - The terminal runs with autowrap off, so writing column 79 never
//   scrolls; the cursor position is tracked and moves are absolute or
//   relative, whichever is shorter.
// - Colours: 16 indexed colours with bright backgrounds (blink is off on
//   the emulated adapter), exact VGA colours on request, or monochrome
//   renditions (bold, underline, reverse).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int termMaxRows = 50;
constexpr int termColumns = 80;

struct TermCell {
    uint8_t ch;
    uint8_t attr;
};

enum TermColourMode : uint8_t {
    termColourIndexed = 0,  // the terminal's own 16 colours
    termColourVga = 1,      // exact VGA colours as 24-bit values
    termColourMono = 2,     // bold / underline / reverse only
};

// How codes and attributes look: the glyph of every code (after any
// character-generator patches) and the 16 colours as the palette
// registers select them.
struct TermLook {
    uint16_t glyph[256];
    uint8_t paletteRegister[16];  // 6-bit rgbRGB values, EGA style
    uint8_t colourMode;
    bool ascii;  // the terminal cannot show UTF-8
};

struct TermShown {
    TermCell cells[termMaxRows][termColumns];
    bool rowKnown[termMaxRows];
    int cursorRow;  // -1 when unknown
    int cursorColumn;
    int cursorVisible;  // -1 unknown, 0, 1
    int cursorStyle;    // DECSCUSR value last sent, -1 none
    int attr;           // SGR state as an attribute byte, -1 unknown
    uint32_t lookGeneration;
};

struct TermFrame {
    const TermCell* cells;  // rows x 80
    int rows;
    int cursorRow;
    int cursorColumn;
    bool cursorVisible;
    int cursorStyle;  // DECSCUSR value wanted: 1 blinking block, 3 blinking underline
    // The terminal cell that shows row 0, column 0 (a screen centred in a
    // larger terminal); the positions above are the screen's own.
    int originRow = 0;
    int originColumn = 0;
};

struct TermOutput {
    char* data;
    size_t length;
    size_t capacity;
};

// Bytes a full repaint can take at most: every cell with a 24-bit colour
// change, a cursor move per row, and the cursor sequences.
constexpr size_t termOutputWorstCase = termMaxRows * (termColumns * 44 + 16) + 256;

void termOutputAppend(TermOutput* out, const char* bytes, size_t count);
void termOutputAppendText(TermOutput* out, const char* text);

// The standard look: code page 437 glyphs, the default EGA/VGA palette.
void termLookInit(TermLook* look, uint8_t colourMode, bool ascii);

// Forgets everything the terminal showed (after a clear or resize).
void termShownReset(TermShown* shown);

// Appends what changes the terminal from `shown` to `frame`. When the
// look's generation differs from the one last drawn with, every row is
// rewritten.
void termRenderFrame(TermShown* shown, const TermFrame* frame, const TermLook* look, uint32_t lookGeneration,
                     TermOutput* out);

// The SGR sequence that selects an attribute from scratch (for tests and
// for the notice screens).
size_t termAttributeSgr(uint8_t attr, int previousAttr, const TermLook* look, char* out);

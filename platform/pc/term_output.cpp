#include "platform/pc/term_output.h"

#include "platform/pc/cp437.h"

#include <cstdio>
#include <cstring>

namespace {

// The palette registers after a mode set: colour 6 is brown (dark yellow
// with half green), 8..15 the bright set.
constexpr uint8_t defaultPalette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                        0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// PC colour numbers have blue in bit 0 and red in bit 2; ANSI the reverse.
int ansiIndex(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8); }

// A 6-bit palette value as 8-bit red, green, blue: each primary bit is
// two thirds of full scale, each secondary bit one third.
void paletteRgb(uint8_t v, int* r, int* g, int* b) {
    *r = 0xAA * ((v >> 2) & 1) + 0x55 * ((v >> 5) & 1);
    *g = 0xAA * ((v >> 1) & 1) + 0x55 * ((v >> 4) & 1);
    *b = 0xAA * (v & 1) + 0x55 * ((v >> 3) & 1);
}

int cubeLevel(int c) {
    static constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
    int best = 0;
    for (int i = 1; i < 6; i++) {
        int d = levels[i] - c, e = levels[best] - c;
        if (d * d < e * e) best = i;
    }
    return best;
}

char* putNumber(char* p, int value) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (n > 0) *p++ = digits[--n];
    return p;
}

// One colour's SGR parameters (without separators); background when bg.
char* putColour(char* p, int pc, bool bg, const TermLook* look) {
    uint8_t reg = look->paletteRegister[pc];
    if (look->colourMode == termColourVga || reg != defaultPalette[pc]) {
        int r, g, b;
        paletteRgb(reg, &r, &g, &b);
        if (look->colourMode == termColourVga) {
            p = putNumber(p, bg ? 48 : 38);
            std::memcpy(p, ";2;", 3);
            p += 3;
            p = putNumber(p, r);
            *p++ = ';';
            p = putNumber(p, g);
            *p++ = ';';
            return putNumber(p, b);
        }
        p = putNumber(p, bg ? 48 : 38);
        std::memcpy(p, ";5;", 3);
        p += 3;
        return putNumber(p, 16 + 36 * cubeLevel(r) + 6 * cubeLevel(g) + cubeLevel(b));
    }
    int a = ansiIndex(pc);
    int code = a < 8 ? (bg ? 40 : 30) + a : (bg ? 100 : 90) + a - 8;
    return putNumber(p, code);
}

// Monochrome adapters show intensity, underline and reverse video only.
size_t monoSgr(uint8_t attr, char* out) {
    int fg = attr & 7, bg = (attr >> 4) & 7;
    bool reverse = bg > fg;
    bool bold = reverse ? (attr & 0x80) != 0 : (attr & 0x08) != 0;
    bool underline = fg == 1 && bg == 0;
    char* p = out;
    *p++ = '\x1b';
    *p++ = '[';
    *p++ = '0';
    if (bold) { *p++ = ';'; *p++ = '1'; }
    if (underline) { *p++ = ';'; *p++ = '4'; }
    if (reverse) { *p++ = ';'; *p++ = '7'; }
    *p++ = 'm';
    return static_cast<size_t>(p - out);
}

void putCursorPosition(TermOutput* out, const TermFrame* frame, int row, int column) {
    row += frame->originRow;
    column += frame->originColumn;
    char buf[16];
    char* p = buf;
    *p++ = '\x1b';
    *p++ = '[';
    if (row != 0 || column != 0) {
        p = putNumber(p, row + 1);
        if (column != 0) {
            *p++ = ';';
            p = putNumber(p, column + 1);
        }
    }
    *p++ = 'H';
    termOutputAppend(out, buf, static_cast<size_t>(p - buf));
}

void putCursorForward(TermOutput* out, int count) {
    char buf[12];
    char* p = buf;
    *p++ = '\x1b';
    *p++ = '[';
    if (count != 1) p = putNumber(p, count);
    *p++ = 'C';
    termOutputAppend(out, buf, static_cast<size_t>(p - buf));
}

int glyphBytes(const TermLook* look, uint8_t ch, char* out) {
    uint32_t cp = look->glyph[ch];
    if (look->ascii) {
        out[0] = asciiLookAlike(cp);
        return 1;
    }
    return utf8Encode(cp, out);
}

void putCell(TermShown* shown, const TermLook* look, TermCell cell, TermOutput* out) {
    if (shown->attr != cell.attr) {
        char sgr[48];
        size_t n = termAttributeSgr(cell.attr, shown->attr, look, sgr);
        termOutputAppend(out, sgr, n);
        shown->attr = cell.attr;
    }
    char bytes[4];
    int n = glyphBytes(look, cell.ch, bytes);
    termOutputAppend(out, bytes, static_cast<size_t>(n));
}

bool sameCell(TermCell a, TermCell b) { return a.ch == b.ch && a.attr == b.attr; }

// --- scrolling -------------------------------------------------------------
// When rows of the frame are rows the terminal shows, moved up or down (the
// desktop's viewport scrolled, a window's text moving on), the terminal
// moves them itself inside a scroll region, and only what is left differs.

constexpr int mostScrolled = 12;
constexpr int scrollCostCells = 24;  // the region, the moves, the reset

// Cells a row would need written to show `want` where it shows `have`
// (all of them when the terminal's row is not known).
int rowCost(const TermCell* want, const TermShown* shown, int row) {
    if (!shown->rowKnown[row]) return termColumns;
    int cost = 0;
    for (int c = 0; c < termColumns; c++) cost += sameCell(want[c], shown->cells[row][c]) ? 0 : 1;
    return cost;
}

struct Scroll {
    int top, bottom;  // the region, screen rows
    int by;           // > 0: the content moves up; < 0: down
    int saved;        // cells not written thanks to it
};

// The best move of rows [top, bottom] by `by` for frame rows against the
// terminal; saved is 0 when none pays.
Scroll bestScroll(const TermShown* shown, const TermFrame* frame, int rows, const int* stay) {
    Scroll best = {0, 0, 0, 0};
    for (int by = -mostScrolled; by <= mostScrolled; by++) {
        if (by == 0 || (by > 0 ? by : -by) >= rows) continue;
        int step = by > 0 ? by : -by;
        // Rows that would show moved content, as one run of the greatest
        // gain (the cells a move saves there, less what it adds).
        int run = 0, runStart = 0;
        for (int r = 0; r < rows; r++) {
            int from = r + by;
            int gain = -termColumns;
            if (from >= 0 && from < rows && shown->rowKnown[from]) {
                const TermCell* want = frame->cells + r * termColumns;
                int moved = 0;
                for (int c = 0; c < termColumns; c++) moved += sameCell(want[c], shown->cells[from][c]) ? 0 : 1;
                gain = stay[r] - moved;
            }
            if (run <= 0) {
                run = 0;
                runStart = r;
            }
            run += gain;
            if (run <= 0) continue;
            // The region takes in the rows left blank by the move: they
            // are written whole.
            int first = by > 0 ? runStart : runStart - step;
            int last = by > 0 ? r + step : r;
            if (first < 0 || last >= rows) continue;
            int blanks = 0;
            for (int b = 0; b < step; b++) {
                int row = by > 0 ? r + 1 + b : runStart - step + b;
                blanks += termColumns - stay[row];
            }
            int saved = run - blanks - scrollCostCells;
            if (saved > best.saved) best = {first, last, by, saved};
        }
    }
    return best;
}

void putScroll(TermShown* shown, const TermFrame* frame, const Scroll& s, TermOutput* out) {
    if (shown->cursorVisible != 0) {
        termOutputAppendText(out, "\x1b[?25l");
        shown->cursorVisible = 0;
    }
    char buf[48];
    // The lines a scroll brings in take the current colour: the default.
    int n = std::snprintf(buf, sizeof buf, "\x1b[0m\x1b[%d;%dr", s.top + 1 + frame->originRow,
                          s.bottom + 1 + frame->originRow);
    termOutputAppend(out, buf, static_cast<size_t>(n));
    shown->attr = -1;
    int step = s.by > 0 ? s.by : -s.by;
    // A line feed on the region's last line moves it up, a reverse index
    // on its first line down: what every terminal does.
    n = std::snprintf(buf, sizeof buf, "\x1b[%d;1H", (s.by > 0 ? s.bottom : s.top) + 1 + frame->originRow);
    termOutputAppend(out, buf, static_cast<size_t>(n));
    for (int i = 0; i < step; i++) termOutputAppendText(out, s.by > 0 ? "\n" : "\x1bM");
    termOutputAppendText(out, "\x1b[r");
    shown->cursorRow = -1;
    shown->cursorColumn = -1;
    if (s.by > 0) {
        for (int r = s.top; r <= s.bottom - step; r++) {
            std::memcpy(shown->cells[r], shown->cells[r + step], sizeof shown->cells[r]);
            shown->rowKnown[r] = shown->rowKnown[r + step];
        }
        for (int r = s.bottom - step + 1; r <= s.bottom; r++) shown->rowKnown[r] = false;
    } else {
        for (int r = s.bottom; r >= s.top + step; r--) {
            std::memcpy(shown->cells[r], shown->cells[r - step], sizeof shown->cells[r]);
            shown->rowKnown[r] = shown->rowKnown[r - step];
        }
        for (int r = s.top; r < s.top + step; r++) shown->rowKnown[r] = false;
    }
}

// Moves rows the terminal shows where the frame wants them, when that
// saves more than it costs.
void scrollWherePays(TermShown* shown, const TermFrame* frame, int rows, TermOutput* out) {
    int stay[termMaxRows];
    int changedRows = 0;
    for (int r = 0; r < rows; r++) {
        stay[r] = rowCost(frame->cells + r * termColumns, shown, r);
        changedRows += stay[r] > 0 ? 1 : 0;
    }
    if (changedRows < 3) return;
    Scroll s = bestScroll(shown, frame, rows, stay);
    if (s.saved > 0) putScroll(shown, frame, s, out);
}

}  // namespace

void termOutputAppend(TermOutput* out, const char* bytes, size_t count) {
    // Owners size the buffer for a full repaint of the largest screen in
    // the widest colour form (termOutputWorstCase), so this cut never bites.
    if (out->length + count > out->capacity) count = out->capacity - out->length;
    std::memcpy(out->data + out->length, bytes, count);
    out->length += count;
}

void termOutputAppendText(TermOutput* out, const char* text) { termOutputAppend(out, text, std::strlen(text)); }

void termLookInit(TermLook* look, uint8_t colourMode, bool ascii) {
    for (int i = 0; i < 256; i++) look->glyph[i] = cp437ToUnicode[i];
    std::memcpy(look->paletteRegister, defaultPalette, sizeof defaultPalette);
    look->colourMode = colourMode;
    look->ascii = ascii;
}

void termShownReset(TermShown* shown) {
    std::memset(shown->rowKnown, 0, sizeof shown->rowKnown);
    shown->cursorRow = -1;
    shown->cursorColumn = -1;
    shown->cursorVisible = -1;
    shown->attr = -1;
}

size_t termAttributeSgr(uint8_t attr, int previous, const TermLook* look, char* out) {
    if (look->colourMode == termColourMono) return monoSgr(attr, out);
    int fg = attr & 0x0F, bg = attr >> 4;
    bool fgChanged = previous < 0 || (previous & 0x0F) != fg;
    bool bgChanged = previous < 0 || (previous >> 4) != bg;
    char* p = out;
    *p++ = '\x1b';
    *p++ = '[';
    if (fgChanged) p = putColour(p, fg, false, look);
    if (fgChanged && bgChanged) *p++ = ';';
    if (bgChanged) p = putColour(p, bg, true, look);
    *p++ = 'm';
    return static_cast<size_t>(p - out);
}

void termRenderFrame(TermShown* shown, const TermFrame* frame, const TermLook* look, uint32_t lookGeneration,
                     TermOutput* out) {
    if (shown->lookGeneration != lookGeneration) {
        std::memset(shown->rowKnown, 0, sizeof shown->rowKnown);
        shown->lookGeneration = lookGeneration;
    }
    int rows = frame->rows < termMaxRows ? frame->rows : termMaxRows;
    bool cursorHidden = false;
    scrollWherePays(shown, frame, rows, out);
    for (int r = 0; r < rows; r++) {
        const TermCell* want = frame->cells + r * termColumns;
        TermCell* have = shown->cells[r];
        bool known = shown->rowKnown[r];
        int c = 0;
        while (c < termColumns) {
            if (known && sameCell(want[c], have[c])) {
                c++;
                continue;
            }
            if (!cursorHidden && shown->cursorVisible != 0) {
                // A cursor racing across the screen while it is drawn
                // flickers; it comes back at the end if wanted.
                termOutputAppendText(out, "\x1b[?25l");
                shown->cursorVisible = 0;
            }
            cursorHidden = true;
            if (shown->cursorRow == r && shown->cursorColumn >= 0 && shown->cursorColumn < c) {
                int gap = c - shown->cursorColumn;
                // Rewriting a few unchanged one-byte cells in the current
                // colour is cheaper than a cursor move.
                bool rewrite = gap <= 3;
                for (int i = shown->cursorColumn; rewrite && i < c; i++)
                    rewrite = want[i].attr == shown->attr && want[i].ch >= 0x20 && want[i].ch < 0x7F;
                if (rewrite) {
                    for (int i = shown->cursorColumn; i < c; i++) putCell(shown, look, want[i], out);
                } else {
                    putCursorForward(out, gap);
                }
            } else if (shown->cursorRow != r || shown->cursorColumn != c) {
                putCursorPosition(out, frame, r, c);
            }
            putCell(shown, look, want[c], out);
            have[c] = want[c];
            c++;
            // With autowrap off the cursor sticks at the last column.
            shown->cursorRow = r;
            shown->cursorColumn = c < termColumns ? c : -1;
        }
        if (!known) {
            std::memcpy(have, want, sizeof(TermCell) * termColumns);
            shown->rowKnown[r] = true;
        }
    }
    if (frame->cursorVisible) {
        if (frame->cursorStyle != shown->cursorStyle) {
            char buf[12];
            int n = std::snprintf(buf, sizeof buf, "\x1b[%d q", frame->cursorStyle);
            termOutputAppend(out, buf, static_cast<size_t>(n));
            shown->cursorStyle = frame->cursorStyle;
        }
        if (shown->cursorRow != frame->cursorRow || shown->cursorColumn != frame->cursorColumn) {
            putCursorPosition(out, frame, frame->cursorRow, frame->cursorColumn);
            shown->cursorRow = frame->cursorRow;
            shown->cursorColumn = frame->cursorColumn;
        }
        if (shown->cursorVisible != 1) {
            termOutputAppendText(out, "\x1b[?25h");
            shown->cursorVisible = 1;
        }
    } else if (shown->cursorVisible != 0) {
        termOutputAppendText(out, "\x1b[?25l");
        shown->cursorVisible = 0;
    }
}

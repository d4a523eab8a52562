#include "platform/pc/pc_state.h"
#include "platform/pc/terminal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Frames a keystroke's redraw and a timer's clock update separately only
// when they are this far apart; closer ones go out together.
constexpr int64_t flushIntervalMs = 8;

// Multiplexers never resize for a program.
bool terminalMayResize() {
    const char* term = std::getenv("TERM");
    if (std::getenv("TMUX") != nullptr) return false;
    return term == nullptr || (std::strncmp(term, "screen", 6) != 0 && std::strncmp(term, "tmux", 4) != 0);
}

bool cursorHidden(uint16_t shape) { return (shape & 0x2000) != 0; }

// A cursor from the top of the cell down is a block; the usual two scan
// lines at the bottom are the terminal's own cursor.
int cursorStyleFor(uint16_t shape) {
    int start = (shape >> 8) & 0x1F;
    int end = shape & 0x1F;
    return end - start >= 4 ? 1 : 0;
}

void showNotice() {
    char text[160];
    int length = std::snprintf(text, sizeof text,
                               "Vesk needs a terminal of at least 80 x %d characters (this one is %d x %d).", pc.rows,
                               pc.terminalColumns, pc.terminalRows);
    // Broken into lines at blanks by hand: autowrap is off.
    char out[256];
    int n = std::snprintf(out, sizeof out, "\x1b[0m\x1b[H\x1b[2J");
    int width = std::max(pc.terminalColumns, 10);
    int start = 0;
    while (start < length && n < static_cast<int>(sizeof out) - 4) {
        int end = std::min(start + width, length);
        if (end < length) {
            int blank = end;
            while (blank > start && text[blank] != ' ') blank--;
            if (blank > start) end = blank;
        }
        for (int i = start; i < end && n < static_cast<int>(sizeof out) - 4; i++) out[n++] = text[i];
        start = end;
        while (start < length && text[start] == ' ') start++;
        if (start < length) {
            out[n++] = '\r';
            out[n++] = '\n';
        }
    }
    terminalWrite(out, static_cast<size_t>(n));
    termShownReset(&pc.shown);
    pc.clearPending = false;
}

int fittingRows() { return pcFittingRows(pc.wantedRows, pc.terminalRows, pc.shortScreen); }

// A terminal larger than the screen shows it in its middle.
void placeScreen() {
    pc.originRow = 0;
    pc.originColumn = 0;
    if (pc.backend != pcBackendTerminal) return;
    if (pc.terminalRows > pc.rows) pc.originRow = (pc.terminalRows - pc.rows) / 2;
    if (pc.terminalColumns > termColumns) pc.originColumn = (pc.terminalColumns - termColumns) / 2;
}

}  // namespace

int pcFittingRows(int wantedRows, int terminalRows, bool shortScreen) {
    if (terminalRows >= wantedRows) return wantedRows;
    return terminalRows >= 25 || !shortScreen ? 25 : 24;
}

bool pcTerminalTooSmall() {
    return pc.backend == pcBackendTerminal && (pc.terminalRows < pc.rows || pc.terminalColumns < termColumns);
}

int pcSetVideoMode(int lines, bool shortScreen) {
    int wanted = (lines == 43 || lines == 50) ? lines : 25;
    bool newMode = wanted != pc.wantedRows;
    pc.wantedRows = wanted;
    pc.shortScreen = shortScreen;
    int rows = wanted;
    if (pc.backend == pcBackendTerminal) {
        pcTerminalResized();
        rows = fittingRows();
        // A taller mode newly asked for asks the terminal to grow, once and
        // never waited for: a terminal that grows reports it, and the mode
        // follows then. Setting the mode again after the user resized the
        // terminal does not fight the user.
        if (rows < wanted && wanted > 25 && newMode && terminalMayResize())
            terminalRequestSize(wanted, std::max(pc.terminalColumns, termColumns));
    }
    pc.rows = rows;
    placeScreen();
    for (TermCell& c : pc.video) c = TermCell{0x20, 0x07};
    termLookInit(&pc.look, pc.settings.colourMode, pc.settings.ascii);
    pc.lookGeneration++;
    pc.cursorShape = pc.startupCursorShape;
    pc.cursorRow = 0;
    pc.cursorColumn = 0;
    pc.videoChanged = true;
    pcRepaintAll();
    pcMouseNewScreen();
    pc.modeChangePending = false;
    pc.wakeRequested = false;
    return pc.rows;
}

bool pcVideoModeChangePending() { return pc.modeChangePending; }

int pcVideoWantedRows() { return pc.wantedRows; }

int pcVideoRows() { return pc.rows; }

const TermCell* pcVideoCells() { return pc.video; }

void pcVideoWriteCells(int row, int column, const TermCell* cells, int count) {
    if (row < 0 || row >= pc.rows || column < 0 || column >= termColumns) return;
    count = std::min(count, termColumns - column);
    if (count <= 0) return;
    std::memcpy(&pc.video[row * termColumns + column], cells, sizeof(TermCell) * static_cast<size_t>(count));
    pc.videoChanged = true;
}

void pcVideoWriteChars(int row, int column, const uint8_t* chars, int count) {
    if (row < 0 || row >= pc.rows || column < 0 || column >= termColumns) return;
    count = std::min(count, termColumns - column);
    TermCell* cell = &pc.video[row * termColumns + column];
    for (int i = 0; i < count; i++) cell[i].ch = chars[i];
    if (count > 0) pc.videoChanged = true;
}

void pcVideoFillAttribute(int row, int column, uint8_t attr, int count) {
    if (row < 0 || row >= pc.rows || column < 0 || column >= termColumns) return;
    count = std::min(count, termColumns - column);
    TermCell* cell = &pc.video[row * termColumns + column];
    for (int i = 0; i < count; i++) cell[i].attr = attr;
    if (count > 0) pc.videoChanged = true;
}

void pcVideoSetCursorPosition(int row, int column) {
    pc.cursorRow = std::clamp(row, 0, termMaxRows - 1);
    pc.cursorColumn = std::clamp(column, 0, termColumns - 1);
    pc.videoChanged = true;
}

void pcVideoGetCursorPosition(int* row, int* column) {
    *row = pc.cursorRow;
    *column = pc.cursorColumn;
}

void pcVideoSetCursorShape(uint16_t shape) {
    pc.cursorShape = shape;
    pc.videoChanged = true;
}

uint16_t pcVideoCursorShape() { return pc.cursorShape; }
uint16_t pcVideoStartupCursorShape() { return pc.startupCursorShape; }

void pcVideoSetGlyph(uint8_t code, uint16_t lookAlike) {
    if (pc.look.glyph[code] == lookAlike) return;
    pc.look.glyph[code] = lookAlike;
    pc.lookGeneration++;
    pc.videoChanged = true;
}

void pcVideoResetGlyphs() {
    TermLook fresh;
    termLookInit(&fresh, pc.settings.colourMode, pc.settings.ascii);
    if (std::memcmp(fresh.glyph, pc.look.glyph, sizeof fresh.glyph) == 0) return;
    std::memcpy(pc.look.glyph, fresh.glyph, sizeof fresh.glyph);
    pc.lookGeneration++;
    pc.videoChanged = true;
}

void pcVideoSetPaletteRegister(int reg, uint8_t value) {
    if (reg < 0 || reg > 15 || pc.look.paletteRegister[reg] == (value & 0x3F)) return;
    pc.look.paletteRegister[reg] = value & 0x3F;
    pc.lookGeneration++;
    pc.videoChanged = true;
}

uint16_t pcVideoGlyph(uint8_t code) { return pc.look.glyph[code]; }

uint8_t pcVideoPaletteRegister(int reg) { return reg >= 0 && reg < 16 ? pc.look.paletteRegister[reg] : 0; }

void pcVideoFlush() {
    if (!pc.started || !pc.videoChanged) return;
    pc.videoChanged = false;
    if (pc.backend != pcBackendTerminal) return;
    if (pcTerminalTooSmall()) {
        // Shown again after every resize: the terminal may have lost it.
        if (!pc.tooSmall || pc.clearPending) showNotice();
        pc.tooSmall = true;
        return;
    }
    if (pc.tooSmall) {
        pc.tooSmall = false;
        pcRepaintAll();
    }
    TermFrame frame;
    frame.cells = pc.video;
    frame.rows = pc.rows;
    frame.originRow = pc.originRow;
    frame.originColumn = pc.originColumn;
    frame.cursorRow = pc.cursorRow;
    frame.cursorColumn = pc.cursorColumn;
    frame.cursorVisible = !cursorHidden(pc.cursorShape) && pc.cursorRow < pc.rows;
    frame.cursorStyle = cursorStyleFor(pc.cursorShape);
    pc.output.length = 0;
    if (pc.clearPending) {
        // The whole terminal, also the surround of a centred screen.
        termOutputAppendText(&pc.output, "\x1b[0m\x1b[H\x1b[2J");
        pc.clearPending = false;
    }
    termRenderFrame(&pc.shown, &frame, &pc.look, pc.lookGeneration, &pc.output);
    if (pc.output.length > 0) terminalWrite(pc.output.data, pc.output.length);
    pc.lastFlushMs = pcNowMs();
}

// Flushes unless the last flush was a moment ago (busy loops pump often).
void pcVideoFlushSoon() {
    if (pc.videoChanged && pcNowMs() - pc.lastFlushMs >= flushIntervalMs) pcVideoFlush();
}

void pcRepaintAll() {
    // The clear goes out with the next frame, in the same write.
    if (pc.backend == pcBackendTerminal && terminalIsOpen()) {
        pc.clearPending = true;
        termShownReset(&pc.shown);
    }
    pc.videoChanged = true;
}

void pcTerminalResized() {
    if (pc.backend != pcBackendTerminal) return;
    TerminalSize size = terminalSize();
    pc.terminalRows = size.rows;
    pc.terminalColumns = size.columns;
    placeScreen();
    // A taller mode that did not fit may fit now, one that fitted may not
    // any more, and the 25-line mode has 24 or 25 rows: the program is
    // told to set its mode again.
    if (pc.wantedRows > 0 && !pc.modeChangePending && fittingRows() != pc.rows) {
        pc.modeChangePending = true;
        pc.wakeRequested = true;
    }
}

#include "platform/pc/pc_state.h"
#include "platform/pc/terminal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Frames a keystroke's redraw and a timer's clock update separately only
// when they are this far apart; closer ones go out together.
constexpr int64_t flushIntervalMs = 8;

// A terminal that honours the size request does so within a frame or two.
constexpr int resizeWaitMs = 100;

bool resizeMarkerPath(char* out, size_t size) {
    if (pc.settings.stateDirectory[0] == 0) return false;
    return std::snprintf(out, size, "%s/noresize", pc.settings.stateDirectory) < static_cast<int>(size);
}

// Multiplexers never resize for a program, and a terminal that refused
// before (the state directory outlives the restarts after each launch)
// will refuse again.
bool terminalMayResize() {
    const char* term = std::getenv("TERM");
    if (std::getenv("TMUX") != nullptr) return false;
    if (term != nullptr && (std::strncmp(term, "screen", 6) == 0 || std::strncmp(term, "tmux", 4) == 0)) return false;
    char path[300];
    return !resizeMarkerPath(path, sizeof path) || access(path, F_OK) != 0;
}

void rememberResizeRefused() {
    char path[300];
    if (!resizeMarkerPath(path, sizeof path)) return;
    int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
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
    int n = std::snprintf(text, sizeof text,
                          "\x1b[0m\x1b[H\x1b[2JVesk needs a terminal of at least 80 x %d characters (this one is %d x %d).",
                          pc.rows, pc.terminalColumns, pc.terminalRows);
    terminalWrite(text, static_cast<size_t>(n));
    termShownReset(&pc.shown);
}

}  // namespace

int pcSetVideoMode(int lines) {
    int want = (lines == 43 || lines == 50) ? lines : 25;
    if (pc.backend == pcBackendTerminal && want > 25) {
        TerminalSize size = terminalSize();
        if (size.rows < want) {
            bool grown = false;
            // A terminal that refused once is not asked again: each try
            // costs a visible pause.
            if (pc.triedResizeRows != want && terminalMayResize()) {
                pc.triedResizeRows = want;
                grown = terminalRequestSize(want, std::max(size.columns, termColumns), resizeWaitMs);
                if (!grown) rememberResizeRefused();
            }
            if (!grown) want = 25;
        }
        pcTerminalResized();
    }
    pc.rows = want;
    for (TermCell& c : pc.video) c = TermCell{0x20, 0x07};
    termLookInit(&pc.look, pc.settings.colourMode, pc.settings.ascii);
    pc.lookGeneration++;
    pc.cursorShape = pc.startupCursorShape;
    pc.cursorRow = 0;
    pc.cursorColumn = 0;
    pc.videoChanged = true;
    pcRepaintAll();
    pcMouseNewScreen();
    return pc.rows;
}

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
    if (pc.terminalRows < pc.rows || pc.terminalColumns < termColumns) {
        if (!pc.tooSmall) showNotice();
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
    frame.cursorRow = pc.cursorRow;
    frame.cursorColumn = pc.cursorColumn;
    frame.cursorVisible = !cursorHidden(pc.cursorShape) && pc.cursorRow < pc.rows;
    frame.cursorStyle = cursorStyleFor(pc.cursorShape);
    pc.output.length = 0;
    termRenderFrame(&pc.shown, &frame, &pc.look, pc.lookGeneration, &pc.output);
    if (pc.output.length > 0) terminalWrite(pc.output.data, pc.output.length);
    pc.lastFlushMs = pcNowMs();
}

// Flushes unless the last flush was a moment ago (busy loops pump often).
void pcVideoFlushSoon() {
    if (pc.videoChanged && pcNowMs() - pc.lastFlushMs >= flushIntervalMs) pcVideoFlush();
}

void pcRepaintAll() {
    if (pc.backend == pcBackendTerminal && terminalIsOpen()) {
        terminalWrite("\x1b[0m\x1b[H\x1b[2J", 10);
        termShownReset(&pc.shown);
    }
    pc.videoChanged = true;
}

void pcTerminalResized() {
    if (pc.backend != pcBackendTerminal) return;
    TerminalSize size = terminalSize();
    pc.terminalRows = size.rows;
    pc.terminalColumns = size.columns;
}

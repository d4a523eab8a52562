/*
 * Hides the cursor, shows it at the output position, or saves and restores its place and shape in
 * a single slot that each save overwrites.
 */
#include "console/console.h"
#include "console/screen.h"
#include "platform/pc/pc.h"

bool HideCursorAfterDrawing = false;

namespace {
constexpr uint16_t hiddenCursor = 0x2000;
int savedRow = 0;
int savedColumn = 0;
// Starts hidden, so a restore before the first save shows no cursor.
uint16_t savedShape = hiddenCursor;
}  // namespace

void hideCursor() { pcVideoSetCursorShape(hiddenCursor); }

void showCursorAtOutput() {
    int screenRow = Output.row - ViewportTop;
    // An output position on the top or bottom screen row, or out of view, leaves the cursor as it
    // was.
    if (screenRow < 1 || screenRow > ScreenRows - 2) return;
    pcVideoSetCursorPosition(screenRow, Output.column);
    pcVideoSetCursorShape(Adapter.startupCursorShape);
    HideCursorAfterDrawing = false;
}

void saveCursor() {
    pcVideoGetCursorPosition(&savedRow, &savedColumn);
    savedShape = pcVideoCursorShape();
}

void restoreCursor() {
    pcVideoSetCursorPosition(savedRow, savedColumn);
    pcVideoSetCursorShape(savedShape);
}

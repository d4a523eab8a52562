#include "console/clock.h"
#include "console/console.h"
#include "console/screen.h"
#include "platform/pc/pc.h"

#include <cstring>

namespace {

const ScreenCell* shadowRow(int row) { return &ShadowScreen[row * screenColumns]; }

// Where the visible rows are parked while a menu or dialog covers them:
// rows that cannot be on screen at that moment.
int saveAreaRow() { return ViewportTop < 50 ? 100 : 0; }

void copyLastRow(int cells) {
    int last = ScreenRows - 1;
    const ScreenCell* row = shadowRow(ViewportTop + last);
    if (!ActiveConsole.clock || cells <= clockFirstColumn) {
        pcVideoWriteCells(last, 0, row, cells);
        return;
    }
    // The clock cells keep their characters and take the colour of the
    // status line's end.
    pcVideoWriteCells(last, 0, row, clockFirstColumn);
    pcVideoFillAttribute(last, clockFirstColumn, row[clockFirstColumn].attr, screenColumns - clockFirstColumn);
}

}  // namespace

void copyFullScreen() {
    for (int s = 0; s < ScreenRows - 1; s++) pcVideoWriteCells(s, 0, shadowRow(ViewportTop + s), screenColumns);
    copyLastRow(screenColumns);
    Dirty.dirty = false;
}

void copyChangedRectangle() {
    if (!Dirty.dirty) return;
    int top = Dirty.top > ViewportTop + 1 ? Dirty.top : ViewportTop + 1;
    int bottom = Dirty.bottom < ViewportTop + ScreenRows - 2 ? Dirty.bottom : ViewportTop + ScreenRows - 2;
    int width = Dirty.right - Dirty.left + 1;
    for (int r = top; r <= bottom; r++)
        pcVideoWriteCells(r - ViewportTop, Dirty.left, shadowRow(r) + Dirty.left, width);
}

void copyBars() {
    pcVideoWriteCells(0, 0, shadowRow(ViewportTop), screenColumns);
    copyLastRow(40);
}

void copyStatus() { copyLastRow(52); }

void saveVisible() {
    std::memcpy(&ShadowScreen[saveAreaRow() * screenColumns], shadowRow(ViewportTop),
                sizeof(ScreenCell) * screenColumns * static_cast<size_t>(ScreenRows));
}

void restoreVisible() {
    std::memcpy(&ShadowScreen[ViewportTop * screenColumns], shadowRow(saveAreaRow()),
                sizeof(ScreenCell) * screenColumns * static_cast<size_t>(ScreenRows));
}

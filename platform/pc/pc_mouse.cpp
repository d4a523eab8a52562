#include "platform/pc/pc_state.h"

#include <algorithm>

namespace {

// The text-mode pointer moves in steps of 8 pixels per cell, and the
// driver counts 8 mickeys for each such step.
constexpr int pixelsPerCell = 8;
constexpr int mickeysPerCell = 8;

void fullRange() {
    pc.rangeX0 = 0;
    pc.rangeX1 = termColumns * pixelsPerCell - 1;
    pc.rangeY0 = 0;
    pc.rangeY1 = pc.rows * pixelsPerCell - 1;
}

}  // namespace

bool pcMouseReset() {
    pc.mouseMask = 0;
    pc.mouseHandler = nullptr;
    pc.mickeysX = pc.mickeysY = 0;
    fullRange();
    return pc.mousePresent;
}

void pcMouseSetHandler(uint16_t mask, void (*handler)(uint16_t, int, int, int)) {
    pc.mouseMask = mask;
    pc.mouseHandler = handler;
}

void pcMouseMotion(int* dx, int* dy) {
    pcPump();
    *dx = pc.mickeysX;
    *dy = pc.mickeysY;
    pc.mickeysX = pc.mickeysY = 0;
}

void pcMousePosition(int* x, int* y, int* buttons) {
    *x = pc.mouseX;
    *y = pc.mouseY;
    *buttons = pc.mouseButtons;
}

void pcMouseSetRange(int xMin, int xMax, int yMin, int yMax) {
    pc.rangeX0 = std::min(xMin, xMax);
    pc.rangeX1 = std::max(xMin, xMax);
    pc.rangeY0 = std::min(yMin, yMax);
    pc.rangeY1 = std::max(yMin, yMax);
    pc.mouseX = std::clamp(pc.mouseX, pc.rangeX0, pc.rangeX1);
    pc.mouseY = std::clamp(pc.mouseY, pc.rangeY0, pc.rangeY1);
}

void pcMouseNewScreen() { fullRange(); }

void pcDeliverTermEvent(const TermEvent& e) {
    // Behind the notice of a terminal too small nothing is acted on: the
    // user cannot see what a key would do.
    if (pcTerminalTooSmall()) return;
    if (e.kind == termEventKey) {
        pcDeliverKeystroke(e.keystroke);
        return;
    }
    if (!pc.mousePresent) return;
    // Terminal cells become screen cells (the screen may sit centred in a
    // larger terminal); reports from around it are kept at its edge, as
    // the driver keeps the pointer inside its range.
    int x = std::clamp((e.column - pc.originColumn) * pixelsPerCell, pc.rangeX0, pc.rangeX1);
    int y = std::clamp((e.row - pc.originRow) * pixelsPerCell, pc.rangeY0, pc.rangeY1);
    uint16_t condition = 0;
    int wheel = 0;
    if (x != pc.mouseX || y != pc.mouseY) {
        pc.mickeysX += (x - pc.mouseX) / pixelsPerCell * mickeysPerCell;
        pc.mickeysY += (y - pc.mouseY) / pixelsPerCell * mickeysPerCell;
        pc.mouseX = x;
        pc.mouseY = y;
        condition |= pcMouseMoved;
    }
    switch (e.mouseAction) {
    case termMouseLeftDown:
        // The terminal reports no motion while no button is held, so the
        // pointer jumps to where the button went down: motion counts from
        // there. Counted here, not when the press is read, so that motion
        // already on its way behind it is kept.
        pc.mickeysX = pc.mickeysY = 0;
        pc.mouseButtons |= 1;
        condition |= pcMouseLeftPressed;
        break;
    case termMouseLeftUp:
        pc.mouseButtons &= ~1;
        condition |= pcMouseLeftReleased;
        break;
    case termMouseRightDown:
        pc.mouseButtons |= 2;
        condition |= pcMouseRightPressed;
        break;
    case termMouseRightUp:
        pc.mouseButtons &= ~2;
        condition |= pcMouseRightReleased;
        break;
    case termMouseWheelUp:
        wheel = -1;
        condition |= pcMouseWheelMoved;
        break;
    case termMouseWheelDown:
        wheel = 1;
        condition |= pcMouseWheelMoved;
        break;
    default:
        break;
    }
    if (pc.mouseHandler != nullptr && (condition & pc.mouseMask) != 0)
        pc.mouseHandler(condition, pc.mouseButtons | ((wheel & 0xFF) << 8), pc.mouseX, pc.mouseY);
}

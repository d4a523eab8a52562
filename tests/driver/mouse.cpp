/*
 * Formats one mouse action as an SGR report, folding action, button and modifiers into a single
 * number.
 */
#include "tests/driver/mouse.h"

#include <cstdio>

namespace vesk::pty {

std::string mouse_bytes(MouseAction action, int col, int row, MouseButton button, MouseMods mods) {
    int b = int(button);
    switch (action) {
        case MouseAction::press: case MouseAction::release: break;
        case MouseAction::drag: b += 32; break;
        case MouseAction::move: b = 35; break;
        case MouseAction::wheel_up: b = 64; break;
        case MouseAction::wheel_down: b = 65; break;
    }
    // Modifiers add their own bits on top of the action: a left drag with Ctrl is 0+32+16 = 48.
    b += (mods.shift ? 4 : 0) + (mods.alt ? 8 : 0) + (mods.ctrl ? 16 : 0);
    char buf[48];
    std::snprintf(buf, sizeof buf, "\x1b[<%d;%d;%d%c", b, col + 1, row + 1,
                  action == MouseAction::release ? 'm' : 'M');
    return buf;
}

}  // namespace vesk::pty

// Mouse reports in xterm's SGR (1006) form: ESC [ < b ; x ; y M on press
// and motion, ... m on release, x and y 1-based. Callers give 0-based
// column and row, as they read them off the screen.
#pragma once

#include <string>

namespace vesk::pty {

enum class MouseButton : int { left = 0, middle = 1, right = 2, none = 3 };

struct MouseMods {
    bool shift = false, alt = false, ctrl = false;
};

enum class MouseAction { press, release, drag, move, wheel_up, wheel_down };

// drag reports motion with `button` held (32 + button); move is motion with
// no button (35); wheel_up/down are 64/65 presses. `button` is ignored for
// move and the wheel.
std::string mouse_bytes(MouseAction action, int col, int row,
                        MouseButton button = MouseButton::left, MouseMods mods = {});

}  // namespace vesk::pty

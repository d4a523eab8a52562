// What each window kind does with the desktop's events: its content
// drawing, keys, mouse and size changes. A kind whose part is missing
// leaves its entries empty and shows an empty client area.
#pragma once

#include "console/input.h"

struct WindowKindHandlers {
    void (*drawContent)(int slot, int column, int row, int width, int height);
    void (*handleKey)(KeyCode key);
    void (*mousePress)(int column, int row);    // client coordinates
    void (*mouseRelease)(int column, int row);  // client coordinates
    void (*relayout)(int slot);
};

constexpr int windowKindCount = 6;
extern WindowKindHandlers KindHandlers[windowKindCount];

// The handlers of a kind as stored in a window record; a kind out of
// range (a damaged vesk.cfg) has none.
inline const WindowKindHandlers& handlersOf(int kind) {
    static const WindowKindHandlers none = {};
    return kind >= 0 && kind < windowKindCount ? KindHandlers[kind] : none;
}

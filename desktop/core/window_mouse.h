// The mouse on the desktop: presses and releases routed to the menu bar,
// the windows' frames and contents, or the desktop itself.
#pragma once

void handleMousePress();
void handleMouseRelease();
// A wheel notch at the pointer: the window under it scrolls what it shows
// when its kind can, else the desktop scrolls (not under a zoomed window).
void handleMouseWheel(int rows);

// The mouse on the desktop: presses and releases routed to the menu bar,
// the windows' frames and contents, or the desktop itself.
#pragma once

void handleMousePress();
void handleMouseRelease();

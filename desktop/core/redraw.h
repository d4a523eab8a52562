// The redraw after every event: the virtual desktop re-rendered into the
// shadow and copied to the screen as RedrawLevel asks.
#pragma once

// Carries out RedrawLevel and resets it to 0.
void redraw();
// Re-renders the desktop without copying it, so that the next dialog
// shows it whole (after a picker, which leaves its own image behind).
void redrawUnderDialogs();

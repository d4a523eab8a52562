// Moving and sizing the focused window with the keyboard or by dragging
// its frame, icon or corners with the mouse.
#pragma once

void moveWindowByKeyboard();
void sizeWindowByKeyboard();

enum DragKind : int { dragMove, dragTopLeft, dragTopRight, dragBottomLeft, dragBottomRight };
// The left button went down at screen (column, row) on the focused
// window's frame (or icon border); follows the mouse until it is released.
void dragWindow(int kind, int column, int row);

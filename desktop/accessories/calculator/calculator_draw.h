// The calculator window's content: memory mark, the three register lines,
// the separator, the keypad and, in a wide window, the tape.
#pragma once

// Draws into the text area at (column, row) of width x height cells; slot
// 0 is the focused window.
void drawCalculator(int slot, int column, int row, int width, int height);

// Where a click in the text area lands: the keypad key (0..24), -2 for the
// clear-entry line, -1 for nothing.
int calculatorClickTarget(int column, int row);
constexpr int calcClickClearEntry = -2;

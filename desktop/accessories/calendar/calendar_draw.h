// The calendar window's content: the month title, the weekday row and the
// day numbers, today highlighted.
#pragma once

// Draws into the text area at (column, row) of width x height cells.
void drawCalendar(int slot, int column, int row, int width, int height);

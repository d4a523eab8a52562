// The vertical scroll bar of lists in windows and dialogs, and the
// mapping from a click on its track back to a line.
#pragma once

// An arrow up at the top, an arrow down at the bottom, the track between
// with one thumb cell for position of total; in the text role given
// (window lists and dialog lists use different roles). row is virtual.
void drawScrollBar(int column, int row, int height, int position, int total, int role);

// The bar row (0 = the top arrow) that holds the thumb, or -1 when the
// bar is too short to have one.
int scrollBarThumbRow(int height, int position, int total);

// The line a click on track row clickedRow of a track barHeight rows tall
// selects, for a list of lineCount lines whose selection is `selected`.
int scrollBarPosition(int lineCount, int selected, int clickedRow, int barHeight);

#include "console/scroll_bar.h"

#include "console/screen.h"

namespace {
constexpr uint8_t arrowUp = 24;
constexpr uint8_t arrowDown = 25;
constexpr uint8_t track = 177;
constexpr uint8_t thumb = 219;
}  // namespace

int scrollBarThumbRow(int height, int position, int total) {
    if (height < 3) return -1;  // only the arrows fit
    int k = 1;
    if (total >= 2) k = (total == position + 1) ? height - 2 : position * (height - 2) / total + 1;
    // A position outside the list still keeps the thumb on the track.
    if (k < 1) k = 1;
    if (k > height - 2) k = height - 2;
    return k;
}

void drawScrollBar(int column, int row, int height, int position, int total, int role) {
    if (height <= 0) return;
    setTextRole(role);
    int k = scrollBarThumbRow(height, position, total);
    for (int i = 0; i < height; i++) {
        uint8_t ch = track;
        if (i == 0) ch = arrowUp;
        else if (i == height - 1) ch = arrowDown;
        else if (i == k) ch = thumb;
        moveOutput(column, row + i);
        if (Output.column == column && Output.row == row + i) putCharacter(ch);
    }
}

int scrollBarPosition(int lineCount, int selected, int clickedRow, int barHeight) {
    if (lineCount <= 0) return 0;
    if (barHeight > 1 && clickedRow >= barHeight - 1) return lineCount - 1;
    // Thumb row of line i on a track barHeight rows tall; the last line
    // sits past every row so that it is reached only from the bottom.
    auto thumbOf = [&](int i) { return i == lineCount - 1 ? barHeight : i * barHeight / lineCount; };
    int i = 0;
    while (i < lineCount - 1 && thumbOf(i) < clickedRow) i++;
    if (selected >= 0 && selected < lineCount && clickedRow < thumbOf(selected) && i > 0) i--;
    return i;
}

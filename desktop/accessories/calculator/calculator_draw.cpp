/*
 * Draws the calculator inside a window area and maps clicks back to its keys. Drawing reads the
 * shared Calculator state and clips the registers, separator, keypad and tape to the given size.
 * The click test uses the same row formula and separator row as the drawing, so a change of layout
 * must keep both in step.
 */
#include "desktop/accessories/calculator/calculator_draw.h"

#include "console/screen.h"
#include "desktop/accessories/calculator/calculator_state.h"

namespace {

constexpr int roleWindowText = 8;
constexpr int roleHighlighted = 18;
constexpr uint8_t memoryMark = 0xF9;
constexpr uint8_t separatorLine = 0xC4;
constexpr uint8_t tapeBar = 0xB3;
constexpr int separatorRow = 4;
constexpr int tapeColumn = 17;

int smaller(int a, int b) { return a < b ? a : b; }

void putCut(const char* text, int limit) {
    for (int i = 0; i < limit && text[i] != 0; i++) putCharacter(static_cast<uint8_t>(text[i]));
}

// Keys run five to a row: key 7 has its label at column 8, row 7.
int keypadColumn(int key) { return 3 * (key % 5) + 2; }
int keypadRow(int key) { return 2 * (key / 5) + 5; }

}  // namespace

void drawCalculator(int slot, int column, int row, int width, int height) {
    const CalculatorState& c = Calculator;
    int shownWidth = smaller(width, 15);
    if (height > 2 && c.memorySet) {
        setTextRole(slot == 0 ? roleHighlighted : roleWindowText);
        moveOutput(column, row + 1);
        putCharacter(memoryMark);
    }
    // Height 4 leaves 2 lines; below 3 the count is zero or negative and the loop does not run.
    int registerLines = height < 5 ? height - 2 : 3;
    for (int i = 0; i < registerLines; i++) {
        setTextRole(i >= c.entryState ? roleHighlighted : roleWindowText);
        moveOutput(column + 2, row + 1 + i);
        putCut(c.registers[i].text, shownWidth - 2);
    }
    setTextRole(roleWindowText);
    if (height > 5) {
        moveOutput(column + 1, row + separatorRow);
        repeatCharacter(separatorLine, smaller(width, 16) - 1);
    }
    int keypadLimit = smaller(height, 15) - 1;
    for (int key = 0; key < calcKeypadKeys; key++) {
        int x = keypadColumn(key), y = keypadRow(key);
        // Keys that fall outside a small window are skipped one by one, so the others keep their
        // places.
        if (x >= shownWidth || y >= keypadLimit) continue;
        setTextRole(key == c.highlightedKey ? roleHighlighted : roleWindowText);
        moveOutput(column + x, row + y);
        putCharacter(calcKeypadLabels[key]);
    }
    if (width >= 18) {
        setTextRole(roleWindowText);
        // At height 15 or more this draws 13 tape lines, on rows 1 to 13.
        for (int i = 0; i <= smaller(height, 15) - 3; i++) {
            moveOutput(column + tapeColumn, row + 1 + i);
            putCharacter(tapeBar);
            putCut(calculatorTapeLine(i), width - 18);
        }
    }
}

int calculatorClickTarget(int column, int row) {
    // The separator line doubles as the clear-entry target, across columns 1 to 15.
    if (row == separatorRow && column >= 1 && column <= 15) return calcClickClearEntry;
    for (int key = 0; key < calcKeypadKeys; key++) {
        // A key also takes the column on either side of its label: key 7 answers to columns 7 to
        // 9. The blank rows between keys give -1.
        int left = 3 * (key % 5) + 1;
        if (row == keypadRow(key) && column >= left && column <= left + 2) return key;
    }
    return -1;
}

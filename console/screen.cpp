/*
 * Writes characters into the shadow desktop at a shared output position and attribute. The text
 * functions all go through putCharacter, which stores the cell, extends the dirty rectangle and
 * advances the position. Callers therefore set the position and the role or attribute before
 * writing.
 */
#include "console/screen.h"

#include "console/schemes.h"

#include <cstring>

ScreenCell ShadowScreen[shadowRows * screenColumns];
int ViewportTop = 0;
int ScreenRows = 25;
OutputState Output = {0, 0, 0x07};
DirtyRectangle Dirty = {false, 0, 0, 0, 0};

void markDirty(int column, int row) {
    // The first cell starts the rectangle and later ones stretch it: cells (2,3) and (10,5) give
    // columns 2..10 and rows 3..5.
    if (!Dirty.dirty) {
        Dirty = {true, column, column, row, row};
        return;
    }
    if (column < Dirty.left) Dirty.left = column;
    if (column > Dirty.right) Dirty.right = column;
    if (row < Dirty.top) Dirty.top = row;
    if (row > Dirty.bottom) Dirty.bottom = row;
}

void markWholeDesktopDirty() { Dirty = {true, 0, screenColumns - 1, 0, shadowRows - 1}; }

void moveOutput(int column, int row) {
    // A refused move leaves the old position in force, so text written next would land there.
    if (column < 0 || column >= screenColumns || row < 0 || row >= shadowRows) return;
    Output.column = column;
    Output.row = row;
}

void setTextRole(int role) {
    if (role < 0 || role >= textRoleCount) return;
    Output.attr = currentScheme().textAttrs[role];
}

void setOutputAttribute(uint8_t attr) { Output.attr = attr; }

void putCharacter(uint8_t ch) {
    if (Output.column < 0 || Output.column >= screenColumns || Output.row < 0 || Output.row >= shadowRows) return;
    shadowCell(Output.row, Output.column) = ScreenCell{ch, Output.attr};
    markDirty(Output.column, Output.row);
    // Writing in column 79 of row 4 continues at column 0 of row 5.
    if (Output.column < screenColumns - 1) {
        Output.column++;
    } else if (Output.row < shadowRows - 1) {
        Output.column = 0;
        Output.row++;
    }
    // The last cell of the desktop keeps the position where it is.
}

void repeatCharacter(uint8_t ch, int count) {
    for (int i = 0; i < count; i++) putCharacter(ch);
}

void putText(const char* text) {
    for (const char* p = text; *p != 0; p++) putCharacter(static_cast<uint8_t>(*p));
}

void putTextInWidth(const char* text, int width) {
    int i = 0;
    for (; i < width && text[i] != 0; i++) putCharacter(static_cast<uint8_t>(text[i]));
    for (; i < width; i++) putCharacter(' ');
}

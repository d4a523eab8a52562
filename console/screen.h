// The shadow of the screen: a 150-row virtual desktop of character and
// attribute cells that everything draws into first, the output position
// and attribute that drawing advances, and the rectangle written since
// the screen was last copied whole.
#pragma once

#include "platform/pc/term_output.h"

#include <cstdint>

using ScreenCell = TermCell;

constexpr int shadowRows = 150;
constexpr int screenColumns = 80;

// Row r of the virtual desktop is ShadowScreen[r * 80 ...].
extern ScreenCell ShadowScreen[shadowRows * screenColumns];
// The virtual row shown on screen row 0: 0 .. 149 - ScreenRows.
extern int ViewportTop;
// Rows on screen: 25, 43 or 50 once the video mode is set.
extern int ScreenRows;

struct OutputState {
    int column;  // 0..79
    int row;     // virtual row 0..149
    uint8_t attr;
};
extern OutputState Output;

struct DirtyRectangle {
    bool dirty;
    int left, right;  // columns, inclusive
    int top, bottom;  // virtual rows, inclusive
};
extern DirtyRectangle Dirty;

inline ScreenCell& shadowCell(int row, int column) { return ShadowScreen[row * screenColumns + column]; }

// --- drawing into the shadow ------------------------------------------------

void moveOutput(int column, int row);  // ignored outside the desktop
void setTextRole(int role);            // attribute of the current scheme's role 0..21
void setOutputAttribute(uint8_t attr);
void putCharacter(uint8_t ch);
void repeatCharacter(uint8_t ch, int count);
void putText(const char* text);
void putTextInWidth(const char* text, int width);

// Marks a cell as written without writing it (drawing that bypasses
// putCharacter, such as shadows).
void markDirty(int column, int row);
void markWholeDesktopDirty();

void drawWindowFrame(int x, int y, int width, int height, bool titleLess);
void drawBox(int x, int y, int width, int height);
void drawOutline(int x, int row, int width, int height);
void clearDesktop(bool interiorBlanks);
void drawShadow(int x, int y, int width, int height);

// --- copying to the screen ------------------------------------------------

void copyFullScreen();
void copyChangedRectangle();
void copyBars();
void copyStatus();
void saveVisible();
void restoreVisible();

// --- the cursor ---------------------------------------------------------

extern bool HideCursorAfterDrawing;
void hideCursor();
void showCursorAtOutput();  // only when the output row is on screen rows 1..R-2
void saveCursor();
void restoreCursor();

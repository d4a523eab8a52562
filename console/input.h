// Keys, mouse buttons, short waits and the speaker, as the desktop sees
// them: one 16-bit KeyCode at a time.
#pragma once

#include <cstdint>

using KeyCode = uint16_t;

// KeyCodes the desktop uses (character codes, scan code x 256, mouse).
enum : KeyCode {
    keyCtrlC = 0x0003,
    keyBackspace = 0x0008,
    keyTab = 0x0009,
    keyEnter = 0x000D,
    keyEsc = 0x001B,
    keyCtrlBackspace = 0x007F,
    keyShiftTab = 0x0F00,
    keyAltW = 0x1100,
    keyAltE = 0x1200,
    keyAltR = 0x1300,
    keyAltU = 0x1600,
    keyAltO = 0x1800,
    keyAltP = 0x1900,
    keyAltA = 0x1E00,
    keyAltS = 0x1F00,
    keyAltD = 0x2000,
    keyAltF = 0x2100,
    keyAltH = 0x2300,
    keyAltL = 0x2600,
    keyAltC = 0x2E00,
    keyAltN = 0x3100,
    keyAltM = 0x3200,
    keyF1 = 0x3B00,
    keyF2 = 0x3C00,
    keyF3 = 0x3D00,
    keyF4 = 0x3E00,
    keyF5 = 0x3F00,
    keyF8 = 0x4200,
    keyF9 = 0x4300,
    keyF10 = 0x4400,
    keyHome = 0x4700,
    keyUp = 0x4800,
    keyPgUp = 0x4900,
    keyLeft = 0x4B00,
    keyRight = 0x4D00,
    keyEnd = 0x4F00,
    keyDown = 0x5000,
    keyPgDn = 0x5100,
    keyDel = 0x5300,
    keyCtrlLeft = 0x7300,
    keyCtrlRight = 0x7400,
    keyCtrlPgDn = 0x7600,
    keyCtrlPgUp = 0x8400,
    keyCtrlIns = 0x9200,
    keyCtrlDel = 0x9300,
    keyCtrlTab = 0x9400,
    keyAltHome = 0x9700,
    keyAltUp = 0x9800,
    keyAltPgUp = 0x9900,
    keyAltEnd = 0x9F00,
    keyAltDown = 0xA000,
    keyAltPgDn = 0xA100,
    keyAltTab = 0xA500,
    keyMouseLeftPressed = 0x0101,
    keyMouseLeftReleased = 0x0102,
    keyMouseRightPressed = 0x0103,
    // The wheel, one notch at the pointer's cell (mousePosition).
    keyMouseWheelUp = 0x0104,
    keyMouseWheelDown = 0x0105,
};

// Rows one wheel notch scrolls, wherever it scrolls.
constexpr int wheelRows = 3;

struct MouseState {
    bool present;
    bool leftHeld;
    int pixelX, pixelY;  // last pointer position
    int mickeysY;        // vertical motion since the last press or query
    int eventColumn;     // position of the last button event (text cells)
    int eventRow;
    int windowColumn, windowRow, windowWidth, windowHeight;
};
extern MouseState Mouse;

KeyCode readKey();
// 1 when a key or a mouse press/release is waiting; never waits.
int inputPending();
// Vertical motion in mickeys since the last call; 0 without a mouse.
int mouseMotion();
void mousePosition(int* column, int* row);
void mouseFollow();
void restartMouse();
void setMouseWindow(int column, int row, int width, int height);
// Waits up to `ticks` timer ticks for a key, a button or the pointer to
// move (for loops that follow the mouse).
void idle(int ticks);
void delayLong();   // 6 ticks
void delayShort();  // 2 ticks
void beep();

// Installed with the console; exposed for tests.
void consoleTick();
// Ticks until the tick handler changes something (the clock's next
// second, a mouse repeat, the end of a delay); 0 when nothing waits.
int consoleTicksWanted();
void consoleMouseEvent(uint16_t condition, int buttons, int x, int y);
void resetMouseEvents();

#include "console/input.h"

#include "console/clock.h"
#include "console/console.h"
#include "console/screen.h"
#include "platform/pc/pc.h"

MouseState Mouse;

namespace {

// Button events (left press, repeat and release, right press) wait here
// in the order they happened, each with the cell it happened in. A single
// pending-event byte would lose a quick click whose press and release
// arrive within one tick, which terminals do.
struct ButtonEvent {
    KeyCode code;
    int column;
    int row;
};
constexpr int buttonQueueSize = 8;
ButtonEvent buttonQueue[buttonQueueSize];
int buttonHead = 0;
int buttonCount = 0;

// While the left button is held a press repeats about every 2 ticks.
constexpr int repeatTicks = 2;
uint8_t repeatCountdown = 0;
uint8_t delayCountdown = 0;

constexpr int pixelsPerCell = 8;

void queueButton(KeyCode code) {
    // Repeats are not piled up behind a press still waiting to be read.
    if (code == keyMouseLeftPressed && buttonCount > 0 &&
        buttonQueue[(buttonHead + buttonCount - 1) % buttonQueueSize].code == keyMouseLeftPressed)
        return;
    if (buttonCount == buttonQueueSize) return;
    buttonQueue[(buttonHead + buttonCount) % buttonQueueSize] = {code, Mouse.pixelX / pixelsPerCell,
                                                                 Mouse.pixelY / pixelsPerCell};
    buttonCount++;
}

void applyMouseWindow() {
    pcMouseSetRange(Mouse.windowColumn * pixelsPerCell, (Mouse.windowColumn + Mouse.windowWidth) * pixelsPerCell,
                    Mouse.windowRow * pixelsPerCell, (Mouse.windowRow + Mouse.windowHeight) * pixelsPerCell);
}

}  // namespace

void resetMouseEvents() {
    Mouse.leftHeld = false;
    buttonHead = buttonCount = 0;
    repeatCountdown = 0;
}

void consoleMouseEvent(uint16_t condition, int buttons, int x, int y) {
    if (condition & pcMouseMoved) {
        // 8 mickeys to a cell, as 8 pixels: the pixel distance is the count.
        Mouse.mickeysY += y - Mouse.pixelY;
        Mouse.pixelX = x;
        Mouse.pixelY = y;
    }
    if (condition & pcMouseLeftPressed) {
        // Motion is measured from the press: moving to where one clicks
        // is not a drag.
        Mouse.mickeysY = 0;
        Mouse.pixelX = x;
        Mouse.pixelY = y;
        Mouse.leftHeld = true;
        queueButton(keyMouseLeftPressed);
        repeatCountdown = repeatTicks;
    }
    if (condition & pcMouseLeftReleased) {
        Mouse.pixelX = x;
        Mouse.pixelY = y;
        if (Mouse.leftHeld) queueButton(keyMouseLeftReleased);
        Mouse.leftHeld = false;
    }
    if ((condition & pcMouseRightPressed) && !Mouse.leftHeld && ActiveConsole.rightButton) {
        Mouse.pixelX = x;
        Mouse.pixelY = y;
        queueButton(keyMouseRightPressed);
    }
    if (condition & pcMouseWheelMoved) {
        Mouse.pixelX = x;
        Mouse.pixelY = y;
        int notches = pcMouseWheelMotion(buttons);
        // Each notch is an event of its own, so none is lost in a burst.
        for (int i = 0; i < notches; i++) queueButton(keyMouseWheelDown);
        for (int i = 0; i > notches; i--) queueButton(keyMouseWheelUp);
    }
}

void consoleTick() {
    if (Mouse.leftHeld && repeatCountdown > 0 && --repeatCountdown == 0) {
        queueButton(keyMouseLeftPressed);
        repeatCountdown = repeatTicks;
    }
    if (delayCountdown > 0) delayCountdown--;
    if (ActiveConsole.clock) {
        clockTick();
        // Midnight: the key read re-reads the date.
        if (Clock.dateCheck) pcWakeProgram();
        if (!VideoModeChanged) {
            clockBuildText();
            clockShow();
        }
    }
}

int consoleTicksWanted() {
    int wanted = 0;
    auto sooner = [&wanted](int ticks) {
        if (ticks > 0 && (wanted == 0 || ticks < wanted)) wanted = ticks;
    };
    if (Mouse.leftHeld) sooner(repeatCountdown > 0 ? repeatCountdown : 1);
    if (delayCountdown > 0) sooner(delayCountdown);
    if (ActiveConsole.clock) sooner(clockTicksToNextSecond());
    return wanted;
}

KeyCode readKey() {
    for (;;) {
        if (VideoModeChanged) reloadGlyphs();
        if (pcVideoModeChangePending() && ScreenFitChanged != nullptr) ScreenFitChanged();
        if (ActiveConsole.clock) clockCheckDate();
        // Whatever the terminal sent is sorted first, so that a button
        // event that came before a key is also read before it.
        pcPump();
        if (buttonCount > 0) {
            ButtonEvent e = buttonQueue[buttonHead];
            buttonHead = (buttonHead + 1) % buttonQueueSize;
            buttonCount--;
            Mouse.eventColumn = e.column;
            Mouse.eventRow = e.row;
            return e.code;
        }
        if (pcKeysWaiting() > 0) {
            uint16_t k = pcReadKeystroke();
            uint8_t ch = k & 0xFF;
            uint8_t scan = k >> 8;
            // E0h with a scan code marks the grey editing keys; typed as a
            // character (scan code 0) it is the letter alpha and stays one.
            if (ch != 0 && !(ch == 0xE0 && scan != 0)) return ch;
            if (scan == 0) continue;  // nothing a program can act on
            return static_cast<KeyCode>(scan << 8);
        }
        // Sleeps until input, or the clock's next second, or whatever
        // else the tick handler or the screen needs.
        pcIdle(pcIdleUntilInput);
    }
}

int inputPending() {
    pcPump();
    if (buttonCount > 0) return 1;
    return pcKeyAvailable() ? 1 : 0;
}

int mouseMotion() {
    if (!Mouse.present) return 0;
    pcPump();
    int dy = Mouse.mickeysY;
    Mouse.mickeysY = 0;
    return dy;
}

void mousePosition(int* column, int* row) {
    *column = Mouse.eventColumn;
    *row = Mouse.eventRow;
}

void mouseFollow() {
    if (!Mouse.present) return;
    int dx, dy;
    pcMouseMotion(&dx, &dy);
    if (dx == 0 && dy == 0) return;
    int x, y, buttons;
    pcMousePosition(&x, &y, &buttons);
    Mouse.eventColumn = x / pixelsPerCell;
    Mouse.eventRow = y / pixelsPerCell;
}

void restartMouse() {
    Mouse.present = pcMouseReset();
    if (Mouse.present) {
        uint16_t mask = pcMouseMoved | pcMouseLeftPressed | pcMouseLeftReleased | pcMouseWheelMoved;
        if (ActiveConsole.rightButton) mask |= pcMouseRightPressed;
        pcMouseSetHandler(mask, consoleMouseEvent);
        applyMouseWindow();
        int buttons;
        pcMousePosition(&Mouse.pixelX, &Mouse.pixelY, &buttons);
    }
    resetMouseEvents();
}

void setMouseWindow(int column, int row, int width, int height) {
    Mouse.windowColumn = column;
    Mouse.windowRow = row;
    Mouse.windowWidth = width;
    Mouse.windowHeight = height;
    if (Mouse.present) applyMouseWindow();
}

namespace {
void delayTicks(int ticks) {
    delayCountdown = static_cast<uint8_t>(ticks);
    while (delayCountdown > 0) pcIdle(delayCountdown);
}
}  // namespace

void idle(int ticks) { pcIdle(ticks); }

void delayLong() { delayTicks(6); }
void delayShort() { delayTicks(2); }

void beep() { pcBeep(); }

/*
 * Checks how readKey turns queued keystrokes, mouse events and raw terminal bytes into key codes,
 * and how the mouse position, motion and delays behave. Each test starts the console, queues its
 * whole input or part of it, and then reads; waits pass in virtual time. The position that
 * mousePosition reports goes with the event last read, not with the newest one in the queue. Mouse
 * event 1 is a left press, 2 its release and 3 a right press.
 */
#include "console/input.h"

#include "console_fixture.h"

#include <vector>

namespace {

class Input : public ConsoleTest {};

TEST_F(Input, KeystrokesBecomeKeyCodes) {
    start();
    // The low byte is the character and the high byte the scan code. 0x48E0 has both, with E0
    // marking a grey key, so the scan code decides; 0x00E0 has no scan code and stays a character.
    struct Case {
        uint16_t keystroke;
        KeyCode key;
    } cases[] = {
        {0x1E61, 'a'},         {0x3B00, keyF1},     {0x48E0, keyUp},  // grey key: scan code
        {0x4800, keyUp},       {0x9800, keyAltUp},  {0x011B, keyEsc},
        {0x00E0, 0x00E0},      // alpha typed as a character stays a character
        {0x0E08, keyBackspace}, {0x0082, 0x0082},
    };
    for (const Case& c : cases) pcHeadlessPushKeystroke(c.keystroke);
    for (const Case& c : cases) EXPECT_EQ(readKey(), c.key) << std::hex << c.keystroke;
}

TEST_F(Input, KeystrokesWithoutCodeAreSkipped) {
    start();
    pcHeadlessPushKeystroke(0x0000);
    // readKey would wait for ever on the empty keystroke if nothing followed it. The 'q' shows
    // that it was passed over.
    pcHeadlessPushKeystroke('q');
    EXPECT_EQ(readKey(), 'q');
}

TEST_F(Input, HoldingTheLeftButtonRepeatsThePressUntilRelease) {
    start();
    pcHeadlessPushMouse(1, 10, 5);
    EXPECT_EQ(readKey(), keyMouseLeftPressed);
    int column, row;
    mousePosition(&column, &row);
    EXPECT_EQ(column, 10);
    EXPECT_EQ(row, 5);
    // Nine ticks with the button down are long enough for one repeat and too short for a second,
    // so the next key after it is the release.
    pcHeadlessPushWait(9);
    pcHeadlessPushMouse(2, 12, 6);
    EXPECT_EQ(readKey(), keyMouseLeftPressed) << "repeat while held";
    EXPECT_EQ(readKey(), keyMouseLeftReleased);
    mousePosition(&column, &row);
    EXPECT_EQ(column, 12);
    EXPECT_EQ(row, 6);
    pcHeadlessPushKeystroke('k');
    EXPECT_EQ(readKey(), 'k') << "no further repeats after the release";
}

TEST_F(Input, AQuickClickIsNeverLost) {
    start();
    // Terminal mouse reports of nine bytes each, a press ending in M and a release ending in m.
    // They arrive in one piece, so the button is already up again when the press is read.
    pcHeadlessPushBytes("\x1b[<0;5;5M\x1b[<0;5;5m", 18);
    pcHeadlessPushKeystroke('z');
    EXPECT_EQ(readKey(), keyMouseLeftPressed);
    EXPECT_EQ(readKey(), keyMouseLeftReleased);
    EXPECT_EQ(readKey(), 'z');
}

// Wheel notches come in order with the cell they turned over, a burst
// of them as many events.
TEST_F(Input, WheelNotchesAreEventsAtThePointer) {
    start();
    // Button codes 65 and 64 are the wheel turning down and up. Reports count cells from 1, so
    // 11;6 becomes column 10, row 5.
    pcHeadlessPushBytes("\x1b[<65;11;6M\x1b[<65;11;6M", 22);
    pcHeadlessPushBytes("\x1b[<64;40;20M", 12);
    pcHeadlessPushKeystroke('w');
    struct Step {
        KeyCode key;
        int column, row;
    } steps[] = {{keyMouseWheelDown, 10, 5}, {keyMouseWheelDown, 10, 5}, {keyMouseWheelUp, 39, 19}, {'w', 39, 19}};
    for (const Step& s : steps) {
        EXPECT_EQ(readKey(), s.key);
        int column, row;
        mousePosition(&column, &row);
        EXPECT_EQ(column, s.column);
        EXPECT_EQ(row, s.row);
    }
}

TEST_F(Input, RightPressCountsOnlyWithoutTheLeftButtonHeld) {
    start();
    pcHeadlessPushMouse(1, 3, 3);
    // This right press comes while the left button is down and is dropped. The one after the
    // release is the third key read.
    pcHeadlessPushMouse(3, 3, 3);
    pcHeadlessPushMouse(2, 3, 3);
    pcHeadlessPushMouse(3, 7, 8);
    std::vector<KeyCode> got;
    for (int i = 0; i < 3; i++) got.push_back(readKey());
    EXPECT_EQ(got, (std::vector<KeyCode>{keyMouseLeftPressed, keyMouseLeftReleased, keyMouseRightPressed}));
}

TEST_F(Input, TheInstallerHasNoRightButton) {
    start(installerConsole);
    pcHeadlessPushMouse(3, 7, 8);
    pcHeadlessPushKeystroke('y');
    // The right press ahead of it yields no key at all under the installer's profile.
    EXPECT_EQ(readKey(), 'y');
}

TEST_F(Input, InputPendingNeverWaits) {
    start();
    EXPECT_EQ(inputPending(), 0);
    pcHeadlessPushKeystroke('a');
    // Looking does not take the key: the read that follows still gets it.
    EXPECT_EQ(inputPending(), 1);
    EXPECT_EQ(readKey(), 'a');
    EXPECT_EQ(inputPending(), 0);
}

TEST_F(Input, MotionIsCountedInMickeysAndFollowed) {
    start();
    pcHeadlessPushMouse(1, 10, 10);
    EXPECT_EQ(readKey(), keyMouseLeftPressed);
    // Reading the motion also resets it. This call throws away what the jump to the first position
    // counted, so the next one sees only the move from row 10 to row 7, at 8 mickeys a cell.
    mouseMotion();
    pcHeadlessPushMouse(5, 10, 7);
    EXPECT_EQ(mouseMotion(), -24) << "three cells up";
    pcHeadlessPushMouse(5, 15, 9);
    // Takes over the pointer's new place without a key being read.
    mouseFollow();
    int column, row;
    mousePosition(&column, &row);
    EXPECT_EQ(column, 15);
    EXPECT_EQ(row, 9);
}

TEST_F(Input, MouseWindowKeepsThePointerInside) {
    start();
    setMouseWindow(0, 1, 80, 22);
    pcHeadlessPushMouse(1, 40, 24);
    EXPECT_EQ(readKey(), keyMouseLeftPressed);
    int column, row;
    mousePosition(&column, &row);
    // Row 24 lies below the window, so the pointer is held at row 23, the last desktop row of a
    // 25-row screen.
    EXPECT_EQ(row, 23);
}

TEST_F(Input, DelaysWaitTheirTicks) {
    start();
    uint32_t before = pcTickCount();
    delayLong();
    // The unsigned difference stays right even if the tick count wraps between the two readings.
    EXPECT_GE(pcTickCount() - before, 6u);
    before = pcTickCount();
    delayShort();
    EXPECT_GE(pcTickCount() - before, 2u);
    EXPECT_LE(pcTickCount() - before, 3u);
}

TEST_F(Input, BeepReachesTheSpeaker) {
    start();
    int before = pcHeadlessBeeps();
    beep();
    EXPECT_EQ(pcHeadlessBeeps(), before + 1);
}

}  // namespace

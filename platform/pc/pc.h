// The emulated PC under vesk and install: a text-mode video adapter shown
// on the terminal, the BIOS keyboard buffer fed from terminal input, a
// mouse driver fed from the terminal's mouse reports, the 18.2 Hz timer,
// far memory, and the speaker.
//
// "Interrupts" (the timer tick and the mouse event handler) run on the
// main thread at well-defined points: whenever the PC is pumped, which
// happens inside pcKeyAvailable, pcReadKeystroke, pcIdle, pcMouseMotion
// and pcPump. Nothing is drawn from a signal handler; signals reach the
// pump through a self-pipe.
#pragma once

#include "platform/pc/term_output.h"

#include <cstddef>
#include <cstdint>

// --- start and stop -----------------------------------------------------

enum PcBackend : uint8_t {
    pcBackendTerminal = 0,  // the real terminal on standard input and output
    pcBackendHeadless = 1,  // no terminal: scripted input, virtual time
};

// Reads the emulated PC's settings from the environment (once; far memory
// can be reserved from then on). 0, or -1 with a one-line message naming
// the faulty setting.
int pcPowerOn(char* error, size_t errorSize);
// Forgets everything, settings included (tests start afresh with it).
void pcPowerOff();

// Powers on if needed, then takes over
// the terminal (raw mode, alternate screen, mouse reports). Returns 0, or
// -1 with a one-line message in `error` (a faulty setting, named; or no
// terminal on standard input and output).
int pcStart(PcBackend backend, char* error, size_t errorSize);

// Gives the terminal back exactly as it was found. Safe to call twice.
void pcStop();
// The same for a process that ends at once after it: what is only this
// process's own (handlers, buffers) is left for the exit to take.
void pcStopForExit();

bool pcStarted();
PcBackend pcBackend();

// Called from the pump when SIGTERM, SIGHUP, SIGINT or SIGQUIT arrived,
// so the program can save its work and end cleanly. Without a handler, or
// if the handler returns, or if the pump is not reached within a few
// seconds, the terminal is restored and the process ends with 128 + signal.
void pcSetTerminateHandler(void (*handler)(int signalNumber));

// --- the video adapter ----------------------------------------------------

enum PcAdapterClass : uint8_t { pcAdapterCga = 0, pcAdapterEga = 1, pcAdapterVga = 2 };

struct PcAdapter {
    uint8_t adapterClass;  // PcAdapterClass
    bool monochrome;       // video memory at B000h
    bool glyphCapable;     // can show the character-generator patches
};

// What the terminal can show, or what VESK_ADAPTER forces.
void pcDetectAdapter(PcAdapter* out);

// Text mode with 25, 43 or 50 lines. A terminal with fewer rows is asked
// to grow (when the mode is newly asked for) and the mode is 25 lines
// until it does; with shortScreen a 24-row terminal shows the 25-line
// mode as 24 rows (for programs that place everything by the row count).
// Clears the screen, resets the palette and character generator, shows
// the cursor in its start-up shape. Returns the rows now shown.
int pcSetVideoMode(int lines, bool shortScreen = false);
int pcVideoRows();
// The rows a mode of `wantedRows` lines shows on a terminal of
// `terminalRows`: all of them when they fit, else 25, else (shortScreen)
// 24. A terminal with fewer rows than that gets a notice instead of the
// screen.
int pcFittingRows(int wantedRows, int terminalRows, bool shortScreen);
// The terminal's size changed so that the mode last asked for shows other
// rows now (a taller mode fits, or no longer fits): set the mode again.
bool pcVideoModeChangePending();
int pcVideoWantedRows();

// Video memory: rows x 80 cells, character then attribute.
const TermCell* pcVideoCells();
void pcVideoWriteCells(int row, int column, const TermCell* cells, int count);
void pcVideoWriteChars(int row, int column, const uint8_t* chars, int count);  // attributes untouched
void pcVideoFillAttribute(int row, int column, uint8_t attr, int count);

// Cursor (INT 10h functions 01h, 02h, 03h). A shape with bit 5 of the
// start line set hides the cursor.
void pcVideoSetCursorPosition(int row, int column);
void pcVideoGetCursorPosition(int* row, int* column);
void pcVideoSetCursorShape(uint16_t shape);
uint16_t pcVideoCursorShape();
uint16_t pcVideoStartupCursorShape();

// Character generator: a patched code shows as the given Unicode
// look-alike; resetting restores code page 437.
void pcVideoSetGlyph(uint8_t code, uint16_t lookAlike);
void pcVideoResetGlyphs();
// Palette register (INT 10h function 1000h), 6-bit rgbRGB value.
void pcVideoSetPaletteRegister(int reg, uint8_t value);

// What a code looks like now, and a palette register's value.
uint16_t pcVideoGlyph(uint8_t code);
uint8_t pcVideoPaletteRegister(int reg);

// Pushes pending changes of video memory to the terminal now.
void pcVideoFlush();

// --- keyboard (INT 16h) -------------------------------------------------

// A keystroke is waiting in the BIOS buffer (function 11h); never waits.
bool pcKeyAvailable();
// The next keystroke (function 10h): waits for one.
uint16_t pcReadKeystroke();
// Replaces the buffer's contents by exactly these keystrokes; they go out
// to the state directory at once. 0; 1 when there is no state directory
// (nobody would read them); -1 when writing them failed (the buffer is
// empty then).
int pcStuffKeys(const uint16_t* keystrokes, int count);
int pcKeysWaiting();

// --- mouse driver (INT 33h) ----------------------------------------------

// Event condition bits, as the driver passes them to the event handler.
// The wheel is the extension later mouse drivers made: bit 7, with the
// wheel's movement in the high byte of the buttons word (negative away
// from the user, positive towards).
enum PcMouseCondition : uint16_t {
    pcMouseMoved = 0x01,
    pcMouseLeftPressed = 0x02,
    pcMouseLeftReleased = 0x04,
    pcMouseRightPressed = 0x08,
    pcMouseRightReleased = 0x10,
    pcMouseWheelMoved = 0x80,
};
// The wheel's movement carried in a buttons word.
inline int pcMouseWheelMotion(int buttons) { return static_cast<int8_t>((buttons >> 8) & 0xFF); }

// Function 21h: resets the driver (handler removed, range the whole
// screen); true when a mouse is present.
bool pcMouseReset();
// Function 0Ch: handler called with the condition bits, the buttons held
// (bit 0 left, bit 1 right) and the pointer position in pixels.
void pcMouseSetHandler(uint16_t mask, void (*handler)(uint16_t condition, int buttons, int x, int y));
// Function 0Bh: motion in mickeys (8 per cell) since the last call.
void pcMouseMotion(int* dx, int* dy);
// Function 03h: pointer position in pixels (8 per cell) and buttons held.
void pcMousePosition(int* x, int* y, int* buttons);
// Functions 07h and 08h: the pointer stays within these pixel limits.
void pcMouseSetRange(int xMin, int xMax, int yMin, int yMax);

// --- timer ----------------------------------------------------------------

// The tick handler (INT 1Ch) runs once for every 18.2 Hz tick that passed.
// A waiting PC does not wake for every tick: it sleeps until the tick the
// demand function names (the number of ticks from now at which the
// handler will change something the program or the user can see; 0 or
// less: none), and then runs all the ticks that passed, in order.
// Without a demand function every tick wakes it.
void pcSetTickHandler(void (*handler)());
void pcSetTickDemand(int (*ticksUntilNeeded)());
// From the tick handler: the program waiting in pcIdle gets control back
// (the handler raised something the program must act on).
void pcWakeProgram();
uint32_t pcTickCount();

constexpr int pcIdleUntilInput = -1;
// Waits until input arrives, a signal is handled, the screen must be set
// anew, the tick handler asks for the program, or `ticks` ticks have
// passed (0: just process what is waiting; pcIdleUntilInput: no limit).
// Flushes the screen first.
void pcIdle(int ticks);
// Processes waiting input, signals and ticks without waiting.
void pcPump();

// --- far memory, speaker --------------------------------------------------

// Far memory is a setting (VESK_FARMEM); reservations draw on it and are
// never given back, as the desktop reserves its blocks once.
size_t pcFarMemoryFree();
void* pcFarReserve(size_t bytes);  // null when not enough is left

void pcBeep();

// --- state shared with the command interpreter stand-in ------------------

// What a program left in the BIOS keyboard buffer when it ended (the
// stuffed keys of a hand-off): reads and empties it. Needs only
// pcPowerOn. Returns the number of keystrokes.
int pcTakeStuffedKeys(uint16_t* keystrokes, int capacity);

// The word a program leaves as it ends to have the command interpreter
// run the batch it just wrote ("run", with "direct": its restart may run
// on the terminal itself), or to end the cycle ("stop"): it names this
// process. 0; 1 without a state directory; -1 on a failure.
int pcWriteLaunchToken(bool runBatch);
// Whether the interpreter gave us a hand-off channel (VESK_HANDOFF).
bool pcHandOffChannelOpen();
// The launch said on the hand-off channel instead of in the token and
// curdir files, as the last act before the program ends (the interpreter
// goes on as soon as it has read it): `directories` are the curdir
// lines. Closes the channel, and once the message is out the terminal
// too. 0; 1 without a channel; -1 on a failure.
int pcSendLaunch(const char* directories);

// Loads the DOS screen as the last program left it: up to `rows` lines of
// 80 characters into `text` (rows x 80, blank-filled). Returns the number
// of lines the screen had, or 0 when no image exists.
int pcLoadDosScreen(uint8_t* text, int rows, int* cursorRow);
int pcSaveDosScreen(const uint8_t* text, int rows, int columns, int cursorRow, int cursorColumn);

// Writes lines of DOS screen text to the terminal's normal screen (after
// pcStop), leaving the cursor on the line after them, and saves them as
// the DOS screen.
void pcWriteDosScreen(const uint8_t* text, int rows, int cursorRow);

// --- headless back end (tests) ------------------------------------------

void pcHeadlessPushKeystroke(uint16_t keystroke);
void pcHeadlessPushMouse(uint8_t termMouseAction, int column, int row);
void pcHeadlessPushBytes(const char* bytes, int count);  // as a terminal would send them
// Lets `ticks` timer ticks of virtual time pass at this point of the script.
void pcHeadlessPushWait(int ticks);
// Script events not yet delivered.
int pcHeadlessPending();
// Called when a headless program waits for input that the script never
// gives; the default ends the process with a message.
void pcHeadlessSetStarvedHandler(void (*handler)());
int pcHeadlessBeeps();

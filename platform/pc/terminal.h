// The real terminal: raw mode, the alternate screen and mouse reports while
// the PC runs, and the exact restoration of everything at the end, also
// from a signal. Signals are turned into flags plus a byte on a self-pipe
// so the main loop handles them; only the emergency restore runs inside a
// handler, and it uses nothing but write() and tcsetattr().
#pragma once

#include <cstddef>
#include <cstdint>

struct TerminalSize {
    int rows;
    int columns;
};

enum TerminalSignal : int {
    terminalSignalResized = 1,
    terminalSignalTerminate = 2,
    terminalSignalStop = 4,
    terminalSignalContinued = 8,
};

// Takes over the terminal on standard input and output. Returns 0, or -1
// with a one-line message when they are not a terminal.
int terminalOpen(char* error, size_t errorSize);
// Puts everything back as terminalOpen found it. Safe to call twice.
void terminalClose();
// terminalClose in its two steps: the terminal given back, then this
// process's own handlers and wake pipe taken away. A process that ends at
// once after the first leaves the second to its exit.
void terminalGiveBack();
void terminalReleaseHooks();
bool terminalIsOpen();

// Leaves and re-enters the program's modes (for job control stops).
void terminalSuspend();
void terminalResume();

void terminalWrite(const char* data, size_t length);
// Reads what is waiting on standard input without blocking; 0 when
// nothing, -1 at end of input.
int terminalRead(uint8_t* buffer, int capacity);

// Waits up to timeoutMs (-1: no limit) for input or a signal. Returns 1
// when input is readable, 2 when a signal arrived, 0 on timeout.
int terminalWait(int timeoutMs);
// The signals that arrived since the last call (TerminalSignal bits); the
// number of the last terminating signal goes to *terminateSignal.
int terminalTakeSignals(int* terminateSignal);

TerminalSize terminalSize();
uint8_t terminalEraseChar();

// Asks the terminal (xterm window operation) to show rows x columns; a
// terminal that does so reports the new size like any resize. When it
// still has that size at the end it is asked back to its old one.
void terminalRequestSize(int rows, int columns);

// Arms the emergency exit: if the main loop does not end the process
// within `seconds`, the terminal is restored and the process ends.
void terminalArmTerminateTimeout(int seconds, int signalNumber);

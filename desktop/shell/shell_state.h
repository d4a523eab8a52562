// The DOS shell's globals: the command line being typed, the prompt, the
// lock state handed to the launch, and where the window's view of the
// DOS screen copy stands. The buffer itself (DosScreenText) belongs to the
// console; the window record keeps the view's first line (kind word 2)
// and the buffer's line count (kind word 3).
#pragma once

#include "desktop/core/window_table.h"

#include <cstdint>

constexpr int commandTypedLimit = 125;     // characters the user may type
constexpr int commandExpandedLimit = 126;  // a line the launch expanded
constexpr int commandLineSize = 129;
constexpr int shellPromptSize = 130;
constexpr int shellPromptLimit = 60;
constexpr int shellBufferLines = 150;
constexpr int shellLineWidth = 80;
// ShellWorkingDirectory is filled with at most this many bytes, its NUL
// included.
constexpr int shellWorkingDirectoryRoom = 68;

struct CommandLineRecord {
    char text[commandLineSize];
    int16_t positionCount;  // length + 1: the cursor may stand after the end
    int16_t cursor;         // 0..length
    int16_t firstVisible;   // first character shown after the prompt
    int16_t visibleWidth;   // characters shown after the prompt, -1: no room
};

extern CommandLineRecord CommandLine;
extern char ShellPrompt[shellPromptSize];
// 2: the next command goes through the lock check; 3: it was passed.
extern int16_t ShellLaunchMode;
// 1 from a command's echo until the line is reset after it: the prompt
// row is not drawn and the view may scroll one line further.
extern int16_t OutputBusy;
// Where Up and Down stand in the shell's history (0: the empty line) and
// how many lines it holds.
extern int16_t HistoryPosition;
extern int16_t HistoryLineCount;

// The shell window's slot, or -1 when there is none.
int shellWindowSlot();
// Text rows of the shell window: height - 4, or screen rows - 2 zoomed;
// never below 1.
int shellTextRows(const WindowRecord& w);

// The buffer's line count: the window's, or counted from the buffer when
// there is no window.
int shellLineCount();
// 1 + the last line holding anything but white space (a NUL counts as
// something), 0 when every line is blank.
int countBufferLines();

// The next break check asks the terminal whatever the time (each
// command's first does).
void shellBreakCheckFromStart();

// The current drive and directory, "X:\DIR", cut to the buffer.
void readCurrentPath(char* out, int size);

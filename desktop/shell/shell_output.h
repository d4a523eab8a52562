// What the rest of the desktop prints into the DOS shell window: the file
// manager's find walk, the help viewer's HELP and ARGS, the editor's
// transfer failures and the shell's own commands.
#pragma once

#include <cstdint>

// Lines printed since paging began; a "-- More --" pause comes when it
// reaches the visible height.
extern int16_t PageCounter;

// Appends the text (its first 80 characters) as a new line of the DOS
// screen copy and shows it at once.
void shellPrintLine(const char* text);
// True when the user pressed Ctrl-C at a "-- More --" pause; callers that
// asked for paging call it once per printed line.
bool shellPagePause();
// True when Ctrl-C was pressed; long-running commands call it between items.
bool shellBreakCheck();

#include "desktop/shell/shell_output.h"

// Placeholder until the shell window lands: nothing is printed.
int16_t PageCounter = 0;

void shellPrintLine(const char*) {}
bool shellPagePause() { return false; }
bool shellBreakCheck() { return false; }

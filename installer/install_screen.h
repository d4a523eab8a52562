// The installer's screen: 25 lines, its own colour and monochrome schemes,
// the desktop fill between a title row and a blank bottom row.
#pragma once

#include "console/schemes.h"

extern const ColourScheme installerColourScheme;
extern const ColourScheme installerMonochromeScheme;

// Takes over the terminal and draws the installer's screen: 0, or -1 with
// a one-line message.
int startInstallerScreen(char* error, int errorSize);
// Gives the terminal back as it was (safe when it was never taken).
void stopInstallerScreen();

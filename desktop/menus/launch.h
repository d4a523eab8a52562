// Running a command: its arguments and picker letters filled in, the
// batch files written, and the desktop ended so that DOS runs them and
// starts the desktop again.
#pragma once

enum LaunchMode : int {
    launchMenuEntry = 0,     // the selected entry of the focused menu window
    launchPrepared = 1,      // a command line the file manager prepared
    launchShell = 2,         // the DOS shell's command line
    launchShellChecked = 3,  // as 2, the lock already checked
};

#include "desktop/menus/batch_text.h"

// The text of mode 1, set by the file manager before launching.
extern char PreparedCommand[commandBufferSize];
// Modes 2 and 3: in and out, the shell's command line (126 characters).
extern char ShellCommandLine[commandBufferSize];

// 0 when cancelled; 1 when a shell command line is ready (modes 2, 3).
// Modes 0 and 1 end the process when they succeed.
int launch(int mode);

// Writes the batch files and ends the process; returns only when the home
// directory is missing (message 24), $zq.bat cannot be written, or a kind
// could not keep its work (message 33): nothing is started then.
void handOff(int mode, const char* text, const char* directory);

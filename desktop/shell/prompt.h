// The shell's prompt: the working directory and "> ", or the PROMPT
// variable with its $ codes replaced.
#pragma once

#include "desktop/shell/shell_state.h"
#include "platform/dos/dos.h"

// What the $ codes show, gathered once per prompt.
struct PromptFacts {
    const char* workingDirectory;
    DosTime time;
    DosDate date;
    int dosMajor, dosMinor;
    char drive;  // letter of the current drive
};

// The prompt for a PROMPT value (null: not set). An unknown code or a "$"
// at the very end gives the default prompt; building stops once the
// prompt is longer than 59 characters, cut to 60.
void expandPrompt(const char* promptVariable, const PromptFacts& facts, char (&out)[shellPromptSize]);
// ShellPrompt from the environment, the clock and the current drive.
void rebuildPrompt();

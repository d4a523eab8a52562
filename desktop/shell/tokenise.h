// Splitting a command line into the tokens the internal commands get.
// The first token ends at a blank, "/", "." or "\"; every later one at a
// blank or "/". The character that ends a token is kept: a blank is
// skipped, anything else starts the next token, so CD.. gives CD and ..,
// CD\DOS gives CD and \DOS, and DIR *.*/W gives DIR, *.* and /W.
#pragma once

#include "desktop/shell/shell_state.h"

constexpr int shellTokenLimit = commandLineSize;

struct ShellTokens {
    int count;
    char* token[shellTokenLimit + 1];  // ends with a null entry
    char storage[2 * commandLineSize];
};

// Tokenises a copy of the line (at most 128 characters of it); returns the
// token count.
int tokeniseCommandLine(const char* line, ShellTokens* out);
// Every token to upper case.
void upperCaseTokens(ShellTokens* tokens);

/*
 * Maps command names to their functions and holds the checks and printing that the commands share.
 * Aliases are rows of their own with the same function. A check that fails prints its message and
 * returns true, which tells the command to stop. In the checks, count includes the command's name,
 * so count - 1 is the number of parameters.
 */
#include "desktop/shell/shell_commands.h"

#include "desktop/shell/shell_output.h"
#include "desktop/shell/shell_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Searched in this order; names compared exactly with the upper-cased
// first token.
const ShellCommand ShellCommands[shellCommandCount] = {
    {"ARGS", 0, 2, commandArgs},
    {"VESK", 0, 10, commandNothing},
    {"CD", 0, 3, commandChangeDirectory},
    {"CHDIR", 0, 3, commandChangeDirectory},
    {"CLS", 0, 4, commandClearScreen},
    {"COPY", 1, 5, commandCopyOrMove},
    {"DEL", 1, 6, commandDelete},
    {"DIR", 0, 7, commandDirectory},
    {"ECHO", 0, 8, commandEcho},
    {"EDIT", 0, 9, commandEdit},
    {"ERASE", 1, 6, commandDelete},
    {"EXIT", 0, 10, commandNothing},
    {"FF", 0, 11, commandFindFiles},
    {"HELP", 0, 12, commandHelp},
    {"MD", 1, 13, commandMakeDirectory},
    {"MKDIR", 1, 13, commandMakeDirectory},
    {"MORE", 0, 14, commandMore},
    {"MOVE", 1, 15, commandCopyOrMove},
    {"PWD", 0, 16, commandPrintWorkingDirectory},
    {"RD", 1, 17, commandRemoveDirectory},
    {"REM", 0, 10, commandNothing},
    {"REN", 1, 15, commandCopyOrMove},
    {"RENAME", 1, 15, commandCopyOrMove},
    {"RMDIR", 1, 17, commandRemoveDirectory},
    {"TYPE", 0, 14, commandType},
    {"VER", 0, 18, commandVersion},
};

const ShellCommand* findShellCommand(const char* name) {
    // The comparison is case-sensitive, so a name that was not upper-cased first is not found.
    for (const ShellCommand& row : ShellCommands)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

void printLine(const char* format, ...) {
    char line[shellLineWidth * 4];
    va_list args;
    va_start(args, format);
    // Longer text is cut to fit the buffer, NUL included.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    shellPrintLine(line);
}

void printTooMany(const char* token) { printLine("Too many parameters - %s", token); }

bool missingArguments(int count, int least) {
    if (count - 1 >= least) return false;
    shellPrintLine("Required parameter missing");
    return true;
}

bool tooManyArguments(int count, char** tokens, int most) {
    if (count - 1 <= most) return false;
    // Names the first surplus token: with most = 1 that is tokens[2].
    printTooMany(tokens[most + 1]);
    return true;
}

// Refuses every token with a leading slash, so a command with switches must pick out its own
// before calling this.
bool invalidSwitch(const char* token) {
    if (token[0] != '/') return false;
    printLine("Invalid switch - %s", token);
    return true;
}

// For names that are recognised but need no action here, such as REM with its remarks.
void commandNothing(int, char**) {}

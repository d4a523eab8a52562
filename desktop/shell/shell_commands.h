// The internal commands: the ShellCommand table in the order it is
// searched, the handlers, and the argument checks they share. A handler
// gets the upper-cased tokens (token 0 is the command name, a null entry
// ends them) and runs in the shell's working directory.
#pragma once

#include <cstdint>

using ShellHandler = void (*)(int count, char** tokens);

struct ShellCommand {
    const char* name;
    int16_t copyDelete;  // refused while "Shell copy/del disabled" is on
    int16_t helpTopic;
    ShellHandler handler;
};

constexpr int shellCommandCount = 26;
extern const ShellCommand ShellCommands[shellCommandCount];

// The row whose name equals the token exactly, or null.
const ShellCommand* findShellCommand(const char* name);

// --- argument checks: each prints its message and returns true when the
// command must stop ----------------------------------------------------------

// Fewer than `least` arguments: "Required parameter missing".
bool missingArguments(int count, int least);
// More than `most` arguments: "Too many parameters - %s" with the first
// surplus token.
bool tooManyArguments(int count, char** tokens, int most);
// A path that starts with "/": "Invalid switch - %s".
bool invalidSwitch(const char* token);
void printTooMany(const char* token);
// Prints a formatted line (cut to 80 characters).
void printLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// --- handlers ---------------------------------------------------------------

void commandArgs(int count, char** tokens);
void commandNothing(int count, char** tokens);
void commandChangeDirectory(int count, char** tokens);
void commandClearScreen(int count, char** tokens);
void commandCopyOrMove(int count, char** tokens);
void commandDelete(int count, char** tokens);
void commandDirectory(int count, char** tokens);
void commandEcho(int count, char** tokens);
void commandEdit(int count, char** tokens);
void commandFindFiles(int count, char** tokens);
void commandHelp(int count, char** tokens);
void commandMakeDirectory(int count, char** tokens);
void commandMore(int count, char** tokens);
void commandPrintWorkingDirectory(int count, char** tokens);
void commandRemoveDirectory(int count, char** tokens);
void commandType(int count, char** tokens);
void commandVersion(int count, char** tokens);

// Entering a directory as CD does: "Invalid directory" when it cannot be
// entered, else the working directory follows.
void enterWorkingDirectory(const char* path);
// Reads the current directory into the working directory; "Drive is
// currently not valid" when it cannot be read.
void readWorkingDirectory();

// Opening files and programs: by association, through the "programs"
// section of the profile, as a program, or in an editor; running a
// command text; and the format of the associations kept in the profile.
#pragma once

#include <cstddef>

enum OpenMode { OpenRun = 0, OpenTextEditor = 1, OpenGraphicsEditor = 2 };
enum RunOutcome { RunStarted = 1, RunNotFound = 2, RunFailed = 4 };

// The longest path OpenItem takes, and the longest command line it runs.
constexpr int OpenPathLimit = 109;
constexpr int CommandLineLimit = 336;
// The room for a profile value the openers read, its terminator included.
// A value that fills it may have been cut; an association longer than it
// would never read back whole, so none is written.
constexpr int ProfileValueSize = 130;

// The outcome of a start from the platform's result code.
int RunOutcomeOf(unsigned code);

// Runs the command text followed by a blank and the arguments. A command
// line that does not fit is not cut (which could run something else): it
// fails.
int RunCommandLine(const char* command, const char* arguments);

// Opens a file: returns a RunOutcome, or 0 when it did nothing (a
// directory, no name to run) or every attempt ended as not found.
int OpenItem(const char* path, const char* arguments, int mode);

// The profile key of a typed extension: a leading dot dropped, at most 3
// characters kept. 0 when nothing is left or the extension holds a
// character no DOS name may hold (it would garble the profile).
int AssociationKey(const char* typed, char* key, size_t keySize);
// The profile value of an association: the program, ".EXE" when none of
// its last four characters is a dot, " ^." and the extension.
int AssociationValue(const char* program, const char* key, char* value, size_t valueSize);
// The command of an association's value: its text before the first caret.
void AssociationCommand(const char* value, char* command, size_t commandSize);

// A path as one word of a command line: as it is, or within double quotes
// when it holds a blank or a character that the command interpreter gives
// a meaning (& | < > ^ ( ) , ; = ! %), so that it can neither split nor
// name another program.
int QuotedWord(const char* path, char* out, size_t outSize);
// Whether a command line's program is a batch file (.BAT, .CMD), which the
// platform runs through its command interpreter.
int IsBatchProgram(const char* commandLine);
// Whether a path may go to a batch file: the interpreter expands "%" even
// within quotes, so a name holding one (or a quote) could run something
// else.
int SafeForBatch(const char* path);

// vcom, the command interpreter that stands in for DOS's: it runs the batch
// files the desktop writes, reads what a program left in the keyboard
// buffer as the prompt would, and runs programs in a pseudo-terminal while
// it keeps the image of the DOS screen that the desktop captures.
//
// Everything here is plain functions over the global records below;
// operations return 0 on success and -1 (or a positive DOS-ish code where
// said) on failure.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

constexpr int vcomLineMax = 1024;  // one command or batch line, with its zero
constexpr int vcomBatchDepth = 32;  // nested "call"s
constexpr int vcomArgMax = 64;      // words of one command line
constexpr int vcomPathMax = PATH_MAX;

// --- line parsing (line_parse.cpp: pure, no I/O) --------------------------

enum VcomInternal : uint8_t {
    cmdNone = 0,
    cmdEcho,
    cmdCls,
    cmdRem,
    cmdCd,
    cmdCall,
    cmdExit,
    cmdSet,
    cmdPrompt,
    cmdShift,
    cmdGoto,
    cmdPause,
    cmdWin,
};

// Skips leading blanks and '@' signs; *quiet tells whether one was there.
const char* skipAtSigns(const char* line, bool* quiet);

// The internal command a line starts with, or cmdNone; *tail points at its
// argument text (for echo, after the one separator DOS swallows).
int findInternal(const char* line, const char** tail);

// "X:" alone (blanks around allowed): 0 and the drive (0 = A:), else -1.
int parseDriveChange(const char* line, int* drive);

// The program word of a line: up to a blank, a switch character or a
// redirection; *tail is the rest, blanks kept.
void splitCommandWord(const char* line, char* word, size_t wordSize, const char** tail);

// A '|' outside double quotes.
bool hasPipe(const char* line);

// Batch-line substitution: %0..%9 from `args` (shifted), %% to %, %NAME%
// from the environment. 0, or -1 when the result does not fit.
int substituteBatchLine(const char* in, const char* const* args, int argCount, char* out, size_t outSize);

struct VcomRedirect {
    char input[vcomLineMax];   // DOS or host path, empty: none
    char output[vcomLineMax];
    bool append;
};

// Takes <name, >name and >>name (outside quotes) out of `text`. 0, or -1
// when a redirection names nothing.
int takeRedirections(char* text, VcomRedirect* redirect);

// Splits blank-separated words; double quotes group and are removed when
// `keepQuotes` is false. Words are written into `storage`. Returns the
// count (at most maxWords), or -1 when storage is too small.
int splitWords(const char* text, bool keepQuotes, char* storage, size_t storageSize, char** words, int maxWords);

// Keystrokes (BIOS words, low byte the character) as the prompt reads
// them: Enter ends a line, Backspace and Esc edit. Complete lines go into
// `lines` (lineSize each); returns their count.
int keystrokesToLines(const uint16_t* keys, int count, char* lines, int lineSize, int maxLines);

// PROMPT codes: $p $g $l $b $q $n $d $t $v $_ $e $h $$. `cwd` is the
// current drive and directory ("C:\DIR"), `drive` its letter.
void expandPrompt(const char* prompt, const char* cwd, char* out, size_t outSize);

// A word made only of characters a DOS file name may hold (and dots).
bool isDosWord(const char* word);
// A word that can only mean a DOS program: .COM/.EXE/.BAT, a backslash
// or a drive.
bool isDosPathWord(const char* word);
// A word the host shell knows by itself (builtins and keywords).
bool isShellBuiltin(const char* word);

// --- resolution (resolve.cpp) ----------------------------------------------

enum VcomProgramKind : uint8_t {
    kindNotFound = 0,
    kindBatch,
    kindNative,   // ELF or a #! script
    kindWindows,  // PE: run through Wine
    kindDosOnly,  // MZ without PE: nothing here runs it
    kindUnknown,  // neither: handed to /bin/sh as a script
};

struct VcomResolved {
    uint8_t kind;
    char host[vcomPathMax];  // the host file
};

// Looks a command word up as DOS does: the current directory (or the
// directory it names) with .COM, .EXE and .BAT, then along PATH. A host
// file without an extension counts too when it is a native program in the
// current or named directory (Linux programs have no extensions). 0, or -1.
int resolveCommand(const char* word, VcomResolved* out);
// What a host file is, by its first bytes (and its name for batches).
uint8_t classifyHostFile(const char* hostPath);
// A program of that name on the host PATH (for the shell's sake).
bool onHostPath(const char* name, char* found, size_t foundSize);
// Splits PATH into entries: DOS form when it holds ';' or starts with a
// drive, else the host's ':' form. Returns the count; *dosForm says which.
int splitPathVariable(const char* value, char* storage, size_t storageSize, char** entries, int maxEntries,
                      bool* dosForm);

// --- the screen image (screen_image.cpp) -----------------------------------

// A blank image of the terminal's size (again: a fresh one).
int imageInit(int rows, int columns);
void imageResize(int rows, int columns);
int imageRows();
int imageColumns();
void imageFeed(const char* bytes, size_t length);       // terminal output, as the terminal got it
void imageFeedPlain(const char* bytes, size_t length);  // a pipe's output: '\n' also returns the carriage
// Seeds libvterm with the saved DOS screen; false when there is none.
bool imageSeedFromSaved();
void imageSetCursor(int row, int column);
// Saves the image when it changed since the last save.
void imageSaveIfChanged();
// Where libvterm's answers to queries go: a pty master, or -1 to drop them
// (the real terminal answers).
void imageSetReplyFd(int fd);
// Modes a program may leave on (alternate screen, mouse, hidden cursor):
// the bytes that switch them off again, empty when none is on.
void imageLeftoverResets(char* out, size_t outSize);
// Row `row` of the image as the DOS screen holds it: 80 characters of
// code page 437 ('?' for what it cannot show).
void imageRowText(int row, uint8_t* out80);

// --- output (output.cpp) ---------------------------------------------------

// Text from vcom itself ('\n' ends lines) to the screen: the terminal and
// the image, or the current redirection of an internal command.
void say(const char* text);
void sayLength(const char* text, size_t length);
// A message on standard error (and the image).
void sayError(const char* text);
// Bytes for the terminal only (escape sequences), fed to the image too.
void sayTerminal(const char* bytes, size_t length);
void clearScreen();
// Internal commands write to this descriptor instead when >= 0.
extern int sayRedirectFd;
// Writes everything (EINTR and EAGAIN handled); false on error.
bool writeAll(int fd, const char* bytes, size_t length);

// --- the terminal (terminal_mode.cpp) ---------------------------------------

// Remembers the terminal modes of standard input; 0 when it is a terminal.
int terminalRemember();
void terminalRaw();      // raw, for a child on a pty
void terminalRestore();  // exactly as remembered (TCSADRAIN)
bool terminalSize(int* rows, int* columns);
// Asks the terminal where its cursor is (once, with a short timeout).
bool terminalCursorRow(int* row);
// The remembered modes (to give the pty the same), false when none.
bool terminalRememberedModes(void* termiosOut);

// --- signals (signals.cpp) ---------------------------------------------------

void signalsInstall();
int signalFd();  // the self-pipe's read end
// Reads the self-pipe and returns the signals that arrived since the last
// call as a bit set (bit n = signal n).
uint64_t signalsTake();
void signalsDrain();
bool signalTerminationPending(int* sig);  // SIGTERM or SIGHUP arrived
// Whether Ctrl-C (SIGINT) arrived since the last call.
bool signalInterruptTake();
// Restores the default dispositions and an empty mask (in a child).
void signalsResetForChild();

// --- running programs (spawn.cpp, pty_relay.cpp, plain_run.cpp) ---------------

struct VcomSpawn {
    char* argv[vcomArgMax + 4];
    int argc;
    char storage[vcomLineMax * 2 + vcomPathMax * 2];
    size_t used;
    char input[vcomPathMax];   // host path, empty: inherit
    char output[vcomPathMax];
    bool append;
    const char* label;  // for messages
};

void spawnReset(VcomSpawn* s, const char* label);
int spawnAdd(VcomSpawn* s, const char* arg);
// Runs it (through the pty relay when standard output is a terminal) and
// returns the exit code (128 + signal for a killed one), or -1 when it
// could not be started (the message was given).
int spawnRun(VcomSpawn* s);

int ptyRun(VcomSpawn* s, int* exitCode);
int plainRun(VcomSpawn* s, int* exitCode);
// In the child: redirections, signals, exec; writes errno to reportFd and
// exits 127 on failure.
[[noreturn]] void childExec(VcomSpawn* s, int reportFd);
// Reads the child's exec report: 0 when exec happened, else the errno.
int childReport(int reportFd);

// --- the batch reader (batch_reader.cpp) -------------------------------------

struct VcomBatch {
    char host[vcomPathMax];
    long offset;  // DOS reads batch files line by line by offset
    char argText[vcomLineMax];
    char* args[vcomArgMax];  // args[0] is the name it was started by
    int argCount;
    int shift;
};

// 1 with the next line (CR LF or LF ended, Ctrl-Z ends the file) and the
// offset moved past it; 0 at the end; -1 when the file cannot be opened.
int readBatchLine(const char* host, long* offset, char* line, size_t lineSize);
// The offset after ":label" (case-insensitive), or -1.
long findBatchLabel(const char* host, const char* label);

// --- the interpreter (interpreter.cpp, commands.cpp, launch.cpp) -------------

struct VcomState {
    bool stdinTty;
    bool stdoutTty;
    bool echoOn;
    int lastExit;          // of the last program run
    bool exitRequested;    // "exit" ends the current level
    bool abortBatches;     // Ctrl-C or a missing batch file stops every batch
    int terminateSignal;   // SIGTERM/SIGHUP: stop everything
    int depth;             // batches in progress
    int levelBase;         // depth where the current interpreter level began
    VcomBatch batches[vcomBatchDepth];
    char selfHost[vcomPathMax];  // our own executable
    char comspec[vcomPathMax];   // COMSPEC as set at start
};
extern VcomState vcom;

// A DOS name of an existing file or directory, as Linux programs need it:
// true with the host path in out.
bool hostWordFor(const char* word, char* out, size_t outSize);
// The line with such words replaced by their quoted host paths (for the
// host shell). 0, or -1 when it does not fit.
int hostLine(const char* line, char* out, size_t outSize);

enum VcomLineSource : uint8_t { lineTyped = 0, lineBatch = 1, lineCalled = 2 };

// Runs one line (no batch substitution; that happens as batches are read).
int runLine(const char* line, uint8_t source);
// Runs a line and whatever batches it starts, as one interpreter level
// (the interactive prompt's or COMSPEC /c's).
int runLevel(const char* line);
// Batches of the current level until they end.
void runBatches();
// Lines stuffed into the keyboard buffer, shown after the prompt and run;
// true when there were any.
bool runStuffedLines();
void showPrompt();
// The interactive prompt until "exit" or the end of input.
void runPromptLoop();

int runInternal(int command, const char* tail, uint8_t source);
// A resolved program, its argument text after the command word.
int runResolved(const VcomResolved& r, const char* word, const char* tail, uint8_t source);
int runShellLine(const char* line);
int runWindowsProgram(const char* tail);
// Starts (call) or transfers to a batch file.
int startBatch(const char* host, const char* name, const char* tail, bool call);

// Current drive and directory as "C:\DIR".
void currentDirectoryText(char* out, size_t outSize);

// --- the system's current directory (current_dir.cpp) -------------------------

// Before a program: drops what an earlier one said. After it: takes over
// the drive and directories it left ($VESK_PC/curdir), as DOS would.
void forgetProgramDirectory();
void adoptProgramDirectory();
// At the end: where we leave the system, for an interpreter above us.
void publishDirectory();

// --- the PC state directory (pc_state_dir.cpp) --------------------------------

// Makes sure VESK_PC names a directory (a private one if unset). 0 or -1.
int stateDirPrepare(char* error, size_t errorSize);
// Removes the private directory, if we made one.
void stateDirCleanup();

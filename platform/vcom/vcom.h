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
constexpr int vcomArgMax = 64;      // words of one command line as written
constexpr int vcomPathMax = PATH_MAX;
// A program's arguments once wildcards are expanded, and their bytes.
constexpr int vcomSpawnArgMax = 1024;
constexpr size_t vcomSpawnStorage = 65536;
constexpr int vcomPipeMax = 8;  // programs joined by '|'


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

// Cuts a line at every '|' outside double quotes into `storage`; the
// parts keep their blanks. The count, or -1 when a part is empty or there
// are more than maxParts.
int splitPipeline(const char* line, char* storage, size_t storageSize, char** parts, int maxParts);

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
// The same without the quotes, telling for each word whether a quote was
// part of it (a quoted word is taken as written: no wildcards).
int splitArguments(const char* text, char* storage, size_t storageSize, char** words, bool* quoted, int maxWords);

// A '*' or '?' in a word.
bool hasWildcard(const char* word);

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
// A word the host shell knows by itself (builtins and keywords): no
// program of that name exists, so the message says to name the shell.
bool isShellBuiltin(const char* word);

// --- resolution (resolve.cpp) ----------------------------------------------

enum VcomProgramKind : uint8_t {
    kindNotFound = 0,
    kindBatch,
    kindNative,   // ELF or a #! script
    kindWindows,  // PE: run through Wine
    kindDosOnly,  // MZ without PE: nothing here runs it
    kindUnknown,  // neither: run by /bin/sh as a script file, as exec does
};

struct VcomResolved {
    uint8_t kind;
    char host[vcomPathMax];  // the host file
};

// Looks a command word up as DOS does: the current directory (or the
// directory it names), then each PATH entry, trying the name with .COM,
// .EXE and .BAT; and on our DOS a regular file with its owner's execute
// permission is a program by any name (Linux programs have no
// extensions), tried after those. A host path ("/usr/bin/env", "./run",
// "~/bin/x") names its file directly. 0, or -1.
int resolveCommand(const char* word, VcomResolved* out);
// A regular file whose owner may execute it.
bool isExecutableFile(const char* hostPath);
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
// The remembered modes again, whoever changed them (a program that died
// in raw mode).
void terminalReset();
bool terminalSize(int* rows, int* columns);
// Asks the terminal where its cursor is (once, waiting a few
// milliseconds; an answer that comes later is dropped from the input by
// terminalDropLateAnswer, which returns the new length).
bool terminalCursorRow(int* row);
size_t terminalDropLateAnswer(char* bytes, size_t length);
// Puts the image's cursor where the terminal's is, asking the terminal
// only now: before the first program, unless the screen was cleared or
// seeded meanwhile (the desktop's first batch clears it at once).
void terminalFindCursor();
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

// --- running programs (spawn.cpp, pipeline.cpp, pty_relay.cpp, plain_run.cpp)

// What the last program vcom started left behind.
struct VcomProgramEnd {
    int pid;          // 0: none yet
    bool signalled;   // ended by a signal (code is 128 + signal)
    int code;
    bool startFailed; // never ran ("Bad command or file name", exec failed)
};

// One program to start: its argument vector, or a line vcom runs itself
// in a child of its own (an internal command or a batch file in a pipe).
struct VcomSpawn {
    char* argv[vcomSpawnArgMax + 4];
    int argc;
    char storage[vcomSpawnStorage];
    size_t used;
    char input[vcomPathMax];   // host path, empty: inherit
    char output[vcomPathMax];
    bool append;
    bool internal;             // run `line` in a child of ours instead
    char line[vcomLineMax];
    char environment[1024];    // "NAME=value" strings set for it alone, an empty one ends them
    char label[128];           // for messages
};

// The programs of one command line, joined by pipes (one without a pipe).
struct VcomPipeline {
    int count;
    VcomSpawn stages[vcomPipeMax];
};
// The command line being started; one at a time.
extern VcomPipeline vcomPipeline;

// Empties the pipeline; the first stage, or a later one, is then added.
void pipelineReset();
VcomSpawn* pipelineAdd(const char* label);  // null when full
void spawnReset(VcomSpawn* s, const char* label);
int spawnAdd(VcomSpawn* s, const char* arg);
// NAME=value for this program only. 0, or -1 when it does not fit.
int spawnSetEnvironment(VcomSpawn* s, const char* name, const char* value);
// Runs the pipeline (through the pty relay when standard output is a
// terminal) and returns the last program's exit code (128 + signal for a
// killed one, 126 or 127 when it could not be started: the message was
// given). Records what ended in vcom.lastProgram.
int pipelineRun();

// 0 with how it ended, or an errno when the program could not be exec'd,
// or -1 when no process or terminal could be made for it.
int ptyRun(const VcomPipeline* p, VcomProgramEnd* end);
// Makes the pty the next ptyRun takes, while nothing waits for it.
void ptyPrepareSpare();
// Closes the pty of the program that ended last, which ptyRun leaves open
// (hanging it up costs time) until nothing waits: the prompt, say.
void closeRetiredPty();
int plainRun(const VcomPipeline* p, VcomProgramEnd* end);
// The desktop's restart, a line of $vesk.bat, runs on our own terminal:
// whether this pipeline is one, and running it (as ptyRun).
bool directRunWanted(const VcomPipeline* p);
int directRun(const VcomPipeline* p, VcomProgramEnd* end);
// In the child: one program is exec'd (redirections, signals; errno to
// reportFd and exit 127 on failure); several are started joined by pipes
// and waited for, the child ending as the last one did.
[[noreturn]] void childRun(const VcomPipeline* p, int reportFd);
[[noreturn]] void childExec(const VcomSpawn* s, int reportFd);
// Reads the child's exec report: 0 when exec happened, else the errno.
int childReport(int reportFd);
// One program started without copying our process (a fraction of a
// fork's cost): on the pty `terminal` (a path; null: our own streams),
// standard output to outputFd when >= 0, its redirections and its own
// environment entries, signals at their defaults. 0 with the pid, or
// the errno.
int spawnProgram(const VcomSpawn* s, const char* terminal, int outputFd, int* pid);
// The inotify instance the desktop keeps its directory watches in, when
// the stage is the desktop (its restart, or a vesk.exe): inherited by it
// and named in its VESK_WATCHES. -1 for every other program.
int watchesForStage(const VcomSpawn* s);
// The stage is the desktop: its restart, or a vesk.exe.
bool stageIsDesktop(const VcomSpawn* s);

// --- the desktop's hand-off channel (desktop_handoff.cpp) --------------------

// A new channel for a stage that is the desktop: the write end for it to
// inherit (named in its VESK_HANDOFF), which the caller closes once it is
// started; -1 for every other program. Drops the last channel and message.
int handOffChannelForStage(const VcomSpawn* s);
// The stage could not be started.
void handOffChannelAbandon();
// The end to wait on for the desktop's message; -1 when none is open.
int handOffChannelFd();
// Reads what has come: true once the whole message is in.
bool handOffChannelRead();
// The whole message ("PID run direct" and the curdir lines), or null.
const char* handOffMessage();
void handOffMessageDrop();
// A desktop that said it handed over and is still ending: reaped by
// handOffReap, waiting for it when `wait` (before any program starts).
void handOffPending(int pid);
void handOffReap(bool wait);
// A pipeline that is one program of its own (no line of ours).
bool singleProgram(const VcomPipeline* p);

// --- keys (wait_key.cpp) -----------------------------------------------------

enum VcomKeyResult : uint8_t { keyPressed = 0, keyInterrupted = 1, keyNoTerminal = 2 };
// Shows `prompt` and waits for one key on the terminal: keyInterrupted for
// Ctrl-C (or SIGINT, SIGTERM, SIGHUP), keyNoTerminal when standard input
// is none (nothing is waited for then).
int waitForKey(const char* prompt);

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

// The desktop's word that it ended to have its command batch run:
// $VESK_PC/launch (or VESK_LAUNCH when it became this interpreter),
// "PID run" or "PID stop"; "PID run direct" also says that its restart
// may run on our own terminal (it keeps the DOS screen itself).
enum VcomLaunchVerb : uint8_t { launchNone = 0, launchRun = 1, launchStop = 2 };
struct VcomLaunchToken {
    int pid;
    uint8_t verb;
    bool direct;
};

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
    VcomProgramEnd lastProgram;
    VcomLaunchToken token;       // taken over after each program
    int desktopRestarts;         // restarts after the desktop failed, in a row
    bool lineFailed;             // the current line's program failed or was not found
    bool inChild;                // a pipeline stage of ours: no screen image, no pty
    bool childIgnoresInterrupts; // programs start with Ctrl-C ignored (the desktop's restart)
    bool childIsDesktop;         // the program is the desktop's restart
    bool desktopDirect;          // the desktop said its restart may run on our own terminal
    char desktopHome[vcomPathMax];  // where the desktop's $zq.bat was (host path)
    bool cursorKnown;            // the image's cursor is in step with the terminal
};
extern VcomState vcom;

// A DOS name of an existing file or directory, as Linux programs need it:
// true with the host path in out. A name that starts with '-' becomes
// "./name", so no program takes it for an option.
bool hostWordFor(const char* word, char* out, size_t outSize);
// The files a DOS wildcard matches, as host paths (relative ones when the
// pattern names no directory), sorted, added to the spawn. The count
// added (0: none matched), or -1 when they do not fit.
int expandWildcard(const char* pattern, VcomSpawn* s);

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
// The prompt as showPrompt shows it, in `out`.
void promptText(char* out, size_t outSize);
// The interactive prompt until "exit" or the end of input.
void runPromptLoop();

int runInternal(int command, const char* tail, uint8_t source);
// A resolved program, its argument text after the command word.
int runResolved(const VcomResolved& r, const char* word, const char* tail, uint8_t source);
// A line with pipes: each part started, joined by pipes.
int runPipeline(const char* line);
// Fills a stage from a command line: a program with its arguments, or a
// line vcom runs itself. 0, or 1 after a message.
int prepareStage(VcomSpawn* s, const char* line);
// Fills a stage for a resolved program (Wine in front of a Windows one).
// 0, or 1 after a message.
int prepareProgram(VcomSpawn* s, const VcomResolved& r, const char* word, const char* tail);
// Redirections and the words of `tail` into a stage; a Linux program gets
// host paths for DOS names and expanded wildcards. 0, or 1 after a message.
int addProgramArguments(VcomSpawn* s, const char* tail, bool linuxProgram);
// "Bad command or file name" (and what to do for a word of the shell).
int badCommand(const char* word);
// Runs the pipeline and keeps the exit code.
int runPrepared();
// Starts (call) or transfers to a batch file.
int startBatch(const char* host, const char* name, const char* tail, bool call);

// --- Windows programs (win.cpp) ----------------------------------------------

// The `win` command: a Windows program (or Wine's own), else Windows itself.
int runWindowsProgram(const char* tail);
// Puts Wine in front of a Windows program in a stage: the prefix of its
// own, its drives and its locale. 0, or 1 after a message.
int prepareWine(VcomSpawn* s, const char* name);
// The message for a missing Windows side, naming what adds it.
int windowsMissing(const char* name, const char* what);

// --- the desktop's hand-off (handoff_guard.cpp) ------------------------------

// $zq.bat and $vesk.bat by their names.
bool isCommandBatch(const char* host);
bool isRestartBatch(const char* host);
// Before a program starts and after it ended: the launch token.
void tokenForget();
void tokenAdopt();
// Taken from VESK_LAUNCH when the desktop became this interpreter.
void tokenFromEnvironment();
enum VcomBatchVerdict : uint8_t { batchRun = 0, batchRefused = 1, batchStop = 2 };
// Whether $zq.bat may run now: only when the desktop has just ended by
// itself, saying so. A refusal was explained on the screen, and either
// the restart batch was set to start the desktop again or every batch of
// the level was stopped.
int commandBatchVerdict();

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

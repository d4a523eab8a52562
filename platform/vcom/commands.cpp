// The internal commands: echo, cls, rem, cd/chdir, call, exit, set,
// prompt, shift, goto, pause and win.
#include "platform/dos/dos.h"
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <unistd.h>

// Runs one built-in command per call of runInternal, which copies the argument text, takes
// redirections out of that copy, opens the target file and then switches to the handler. The
// handlers share the interpreter state in vcom: goto and shift act on the top batch, exit sets
// flags for the caller, and echo switches echoOn. Output goes through say(), so setting
// sayRedirectFd around a handler is enough to send its text to a file. Echo also needs the byte
// just before its tail, so a tail must never point at the start of its buffer.
extern char** environ;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Copies without the blanks at both ends and always terminates; outSize must be at least 1, and
// longer text is cut to outSize - 1.
void trimInto(const char* in, char* out, size_t outSize) {
    while (isBlank(*in)) in++;
    size_t n = std::strlen(in);
    while (n > 0 && isBlank(in[n - 1])) n--;
    // DOS knows no quotes, but a quoted directory should still work.
    if (n >= 2 && in[0] == '"' && in[n - 1] == '"') {
        // The 8 characters of "C:\DIR" become the 6 inside the quotes; blanks within the quotes
        // stay.
        in++;
        n -= 2;
    }
    if (n >= outSize) n = outSize - 1;
    std::memcpy(out, in, n);
    out[n] = 0;
}

int commandEcho(const char* tail) {
    char text[vcomLineMax];
    trimInto(tail, text, sizeof text);
    if (strcasecmp(text, "on") == 0) {
        vcom.echoOn = true;
        return 0;
    }
    if (strcasecmp(text, "off") == 0) {
        vcom.echoOn = false;
        return 0;
    }
    // "echo" alone tells the state; "echo." (any separator but a blank)
    // is an empty line.
    char separator = tail[-1];
    // The separator decides only when nothing follows it: with '.' before an empty tail this is
    // false and a blank line is printed, with a space or a letter it is true.
    bool bare = text[0] == 0 && (isBlank(separator) || std::strchr(".:;,=/[\\+(", separator) == nullptr);
    if (bare) {
        say(vcom.echoOn ? "ECHO is on\n" : "ECHO is off\n");
        return 0;
    }
    // The untrimmed tail is printed, so blanks the user put in front of or after the text are
    // kept.
    say(tail);
    say("\n");
    return 0;
}

int commandCd(const char* tail) {
    char arg[vcomLineMax];
    trimInto(tail, arg, sizeof arg);
    char text[dosMaxPath + 8];
    if (arg[0] == 0) {
        currentDirectoryText(text, sizeof text);
        say(text);
        say("\n");
        return 0;
    }
    char letter = arg[0] >= 'a' && arg[0] <= 'z' ? static_cast<char>(arg[0] - 'a' + 'A') : arg[0];
    bool hasDrive = letter >= 'A' && letter <= 'Z' && arg[1] == ':';
    if (hasDrive && !dosDriveExists(letter - 'A')) {
        sayError("Invalid drive specification\n");
        return 1;
    }
    // A drive alone only reports its directory. Drives count from 0 in dosDriveExists but from 1
    // in dosGetCurrentDir, so C: is 2 in the one and 3 in the other. If the directory can't be
    // had, the root is shown.
    if (hasDrive && arg[2] == 0) {
        char dir[dosMaxCurrentDir];
        if (dosGetCurrentDir(letter - 'A' + 1, dir) != dosOk) dir[0] = 0;
        std::snprintf(text, sizeof text, "%c:\\%s\n", letter, dir);
        say(text);
        return 0;
    }
    // A host path is taken for its DOS name: Linux users type those.
    char dosName[dosMaxPath + 8];
    const char* target = arg;
    if (arg[0] == '/' && dosFromHostPath(arg, dosName, sizeof dosName) == dosOk) target = dosName;
    if (dosChangeDir(target) != dosOk) {
        sayError("Invalid directory\n");
        return 1;
    }
    return 0;
}

int commandExit(const char* tail) {
    char arg[32];
    trimInto(tail, arg, sizeof arg);
    char* end = nullptr;
    long code = std::strtol(arg, &end, 10);
    // Only a whole number from 0 to 255 replaces the exit code; "exit 300" or "exit 5x" still
    // leaves, with lastExit as it was.
    if (arg[0] != 0 && end != nullptr && *end == 0 && code >= 0 && code <= 255) vcom.lastExit = static_cast<int>(code);
    vcom.exitRequested = true;
    return 0;
}

int commandSet(const char* tail) {
    char arg[vcomLineMax];
    trimInto(tail, arg, sizeof arg);
    if (arg[0] == 0) {
        for (char** e = environ; *e != nullptr; e++) {
            say(*e);
            say("\n");
        }
        return 0;
    }
    char* equals = std::strchr(arg, '=');
    // Blanks in front are already trimmed, so a '=' in first place means an empty name.
    if (equals == nullptr || equals == arg) {
        sayError("Syntax error\n");
        return 1;
    }
    *equals = 0;
    // DOS keeps variable names in upper case.
    for (char* p = arg; *p; p++)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    size_t n = std::strlen(arg);
    while (n > 0 && isBlank(arg[n - 1])) arg[--n] = 0;
    // An empty value removes the variable. Trimming came first, so "set A=" followed by blanks
    // removes it too.
    if (equals[1] == 0) unsetenv(arg);
    else setenv(arg, equals + 1, 1);
    return 0;
}

int commandGoto(const char* tail) {
    // Outside a batch of this level there is nothing to jump in, and goto does nothing.
    if (vcom.depth <= vcom.levelBase) return 0;
    VcomBatch* b = &vcom.batches[vcom.depth - 1];
    long offset = findBatchLabel(b->host, tail);
    if (offset < 0) {
        sayError("Label not found\n");
        // Dropping to levelBase ends every batch of this level, not just the one that lacks the
        // label.
        vcom.depth = vcom.levelBase;
        return 1;
    }
    // The offset is that of the line after the label, where the next read of the batch goes on.
    b->offset = offset;
    return 0;
}

int commandPause() {
    dosSnapshotEnd();  // the user may change anything meanwhile ("insert the disk")
    say("Press any key to continue . . .");
    if (vcom.stdinTty) terminalRaw();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalFd(), POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        // Signals other than these three are taken and the wait goes on.
        if (fds[1].revents != 0 && (signalsTake() & ((uint64_t{1} << SIGINT) | (uint64_t{1} << SIGTERM) |
                                                    (uint64_t{1} << SIGHUP))) != 0)
            break;
        // End of input or a hang-up sets revents as well, so a pause without a keyboard ends
        // instead of waiting forever.
        if (fds[0].revents != 0) {
            char c;
            ssize_t ignored = read(STDIN_FILENO, &c, 1);
            (void)ignored;
            break;
        }
    }
    if (vcom.stdinTty) terminalRestore();
    say("\n");
    return 0;
}

// Output of an internal command into a file: "echo text > file".
int openRedirection(const VcomRedirect& r) {
    // Gives -1 for no redirection and -2 for a failure, so the caller can tell them apart;
    // otherwise an open descriptor that the caller must close.
    if (r.output[0] == 0) return -1;
    char host[vcomPathMax];
    if (r.output[0] == '/') std::snprintf(host, sizeof host, "%s", r.output);
    else if (dosToHostPath(r.output, host, sizeof host) != dosOk) return -2;
    // Made past this DOS, so what it has read of the directory is over.
    dosSnapshotEnd();
    // The file is made or emptied before the command runs, so "set A=1 > file" leaves an empty
    // one.
    int fd = open(host, O_WRONLY | O_CREAT | O_CLOEXEC | (r.append ? O_APPEND : O_TRUNC), 0666);
    return fd < 0 ? -2 : fd;
}

}  // namespace

int runInternal(int command, const char* tail, uint8_t source) {
    (void)source;
    // The other commands get their tail with any redirection still in it; for call and win it goes
    // on to runLine and runWindowsProgram.
    bool redirectable = command == cmdEcho || command == cmdSet || command == cmdCd || command == cmdCls;
    char text[vcomLineMax + 2];
    // One byte before the tail is kept for echo's separator test.
    text[0] = tail[-1];
    std::snprintf(text + 1, sizeof text - 1, "%s", tail);
    const char* args = text + 1;
    int fd = -1;
    if (redirectable) {
        VcomRedirect r;
        if (takeRedirections(text + 1, &r) != 0) {
            sayError("Syntax error\n");
            return 1;
        }
        fd = openRedirection(r);
        if (fd == -2) {
            sayError("File creation error\n");
            return 1;
        }
        sayRedirectFd = fd;
    }
    int rc = 0;
    switch (command) {
        case cmdEcho: rc = commandEcho(args); break;
        case cmdCls: clearScreen(); break;
        case cmdRem: break;
        case cmdCd: rc = commandCd(args); break;
        case cmdCall: rc = runLine(args, lineCalled); break;
        case cmdExit: rc = commandExit(args); break;
        case cmdSet: rc = commandSet(args); break;
        case cmdPrompt:
            if (args[0] == 0) unsetenv("PROMPT");
            else setenv("PROMPT", args, 1);
            break;
        case cmdShift:
            if (vcom.depth > vcom.levelBase) {
                VcomBatch* b = &vcom.batches[vcom.depth - 1];
                // Stops at argCount: with two arguments, shift never goes beyond 2.
                if (b->shift < b->argCount) b->shift++;
            }
            break;
        case cmdGoto: rc = commandGoto(args); break;
        case cmdPause: rc = commandPause(); break;
        case cmdWin: rc = runWindowsProgram(args); break;
        default: break;
    }
    if (fd >= 0) {
        close(fd);
        // Reset together with the close, or later text would go to a descriptor number that is
        // closed or reused.
        sayRedirectFd = -1;
    }
    return rc;
}

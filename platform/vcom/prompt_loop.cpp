// The interactive prompt: PROMPT shown, a line read, run; lines stuffed
// into the keyboard buffer come first, as if typed.
#include "platform/dos/dos.h"
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// 1 with a line, 0 at the end of input (or a termination request), -1
// when Ctrl-C abandoned the line. Byte by byte, so that programs started
// later find the rest of a piped input where we left it.
int readPromptLine(char* line, size_t lineSize) {
    dosSnapshotEnd();  // the user may change anything meanwhile
    size_t n = 0;
    for (;;) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalFd(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        if (fds[1].revents != 0) {
            uint64_t bits = signalsTake();
            int sig = 0;
            if (signalTerminationPending(&sig)) {
                vcom.terminateSignal = sig;
                return 0;
            }
            if (bits & (uint64_t{1} << SIGWINCH)) {
                int rows = 0, columns = 0;
                if (terminalSize(&rows, &columns)) imageResize(rows, columns);
            }
            if (bits & (uint64_t{1} << SIGINT)) {
                signalInterruptTake();
                return -1;
            }
        }
        if (fds[0].revents == 0) continue;
        char c;
        ssize_t got = read(STDIN_FILENO, &c, 1);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) {
            line[n] = 0;
            return n > 0 ? 1 : 0;
        }
        if (c == '\n') {
            while (n > 0 && line[n - 1] == '\r') n--;
            line[n] = 0;
            return 1;
        }
        if (n + 1 < lineSize) line[n++] = c;
    }
}

// A cursor position report that came too late for the start-up query
// ("ESC [ row ; column R") is not part of what the user typed.
void dropLateCursorReport(char* line) {
    if (line[0] != 0x1b || line[1] != '[') return;
    const char* p = line + 2;
    int fields = 0;
    while (fields < 2) {
        if (*p < '0' || *p > '9') return;
        while (*p >= '0' && *p <= '9') p++;
        fields++;
        if (fields == 1 && *p++ != ';') return;
    }
    if (*p != 'R') return;
    std::memmove(line, p + 1, std::strlen(p + 1) + 1);
}

bool stopping() { return vcom.exitRequested || vcom.terminateSignal != 0; }

}  // namespace

void runPromptLoop() {
    bool ranCommand = false;
    for (;;) {
        while (!stopping() && runStuffedLines()) ranCommand = true;
        if (stopping()) break;
        int rows = 0, columns = 0;
        if (vcom.stdoutTty && terminalSize(&rows, &columns)) imageResize(rows, columns);
        // DOS leaves an empty line after a command's output.
        if (ranCommand) say("\n");
        // A desktop that handed over to a batch that did not start it
        // again has ended by now: it is not left a zombie at the prompt.
        handOffReap(false);
        closeRetiredPty();
        showPrompt();
        char line[vcomLineMax];
        int rc = readPromptLine(line, sizeof line);
        if (rc == 0) {
            say("\n");
            break;
        }
        dropLateCursorReport(line);
        if (rc < 0) {
            // The terminal showed ^C and dropped the line.
            if (vcom.stdinTty) imageFeed("^C", 2);
            else say("^C");
            say("\n");
            ranCommand = false;
            continue;
        }
        if (vcom.stdinTty) {
            // The terminal echoed the line itself; the image learns it.
            imageFeedPlain(line, std::strlen(line));
            imageFeed("\r\n", 2);
        } else {
            say(line);
            say("\n");
        }
        const char* p = line;
        while (*p == ' ' || *p == '\t') p++;
        ranCommand = *p != 0;
        if (!ranCommand) continue;
        signalInterruptTake();
        runLevel(line);
        if (vcom.depth == 0) vcom.echoOn = true;
    }
}

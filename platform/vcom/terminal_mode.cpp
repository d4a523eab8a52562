// The real terminal: raw only while a child runs on its pty, and given back
// exactly as it was found in between, so the prompt and the user's shell
// see their own modes.
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

struct TerminalState {
    bool known;
    bool raw;
    termios original;
};

TerminalState terminal = {false, false, {}};

// A terminal that answers a cursor query late: its answer, if it comes
// before then, is taken out of what the user types.
constexpr int cursorAnswerWaitMs = 40;
constexpr int lateAnswerWindowMs = 3000;
int64_t lateAnswerUntilMs = 0;

int64_t nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

int terminalRemember() {
    if (tcgetattr(STDIN_FILENO, &terminal.original) != 0) return -1;
    terminal.known = true;
    return 0;
}

bool terminalRememberedModes(void* termiosOut) {
    if (!terminal.known) return false;
    std::memcpy(termiosOut, &terminal.original, sizeof terminal.original);
    return true;
}

void terminalRaw() {
    if (!terminal.known || terminal.raw) return;
    termios raw = terminal.original;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Type-ahead stays: TCSANOW flushes nothing.
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) terminal.raw = true;
}

void terminalRestore() {
    if (!terminal.known || !terminal.raw) return;
    while (tcsetattr(STDIN_FILENO, TCSADRAIN, &terminal.original) != 0 && errno == EINTR) {
    }
    terminal.raw = false;
}

void terminalReset() {
    if (!terminal.known) return;
    termios now;
    if (tcgetattr(STDIN_FILENO, &now) == 0 && std::memcmp(&now, &terminal.original, sizeof now) == 0) return;
    while (tcsetattr(STDIN_FILENO, TCSANOW, &terminal.original) != 0 && errno == EINTR) {
    }
    terminal.raw = false;
}

bool terminalSize(int* rows, int* columns) {
    winsize ws;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    *rows = ws.ws_row;
    *columns = ws.ws_col;
    return true;
}

// The screen image starts blank while the terminal may show anything:
// knowing the cursor row at least keeps later output in step.
bool terminalCursorRow(int* row) {
    const char* term = std::getenv("TERM");
    if (!terminal.known || !vcom.stdoutTty || (term != nullptr && std::strcmp(term, "dumb") == 0)) return false;
    termios quiet = terminal.original;
    quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &quiet) != 0) return false;
    bool found = false;
    if (writeAll(STDOUT_FILENO, "\x1b[6n", 4)) {
        char reply[64];
        size_t used = 0;
        int64_t deadline = nowMs() + cursorAnswerWaitMs;
        while (!found && used + 1 < sizeof reply) {
            int64_t left = deadline - nowMs();
            if (left <= 0) break;
            pollfd p = {STDIN_FILENO, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            ssize_t n = read(STDIN_FILENO, reply + used, sizeof reply - 1 - used);
            if (n <= 0) break;
            used += static_cast<size_t>(n);
            reply[used] = 0;
            const char* esc = std::strstr(reply, "\x1b[");
            int r = 0, c = 0;
            if (esc != nullptr && std::strchr(esc, 'R') != nullptr && std::sscanf(esc, "\x1b[%d;%dR", &r, &c) == 2) {
                *row = r - 1;
                found = true;
            }
        }
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &terminal.original);
    if (!found) lateAnswerUntilMs = nowMs() + lateAnswerWindowMs;
    return found;
}

size_t terminalDropLateAnswer(char* bytes, size_t length) {
    if (lateAnswerUntilMs == 0) return length;
    if (nowMs() > lateAnswerUntilMs) {
        lateAnswerUntilMs = 0;
        return length;
    }
    // ESC [ row ; column R
    for (size_t i = 0; i < length; i++) {
        if (bytes[i] != 0x1b || i + 1 >= length || bytes[i + 1] != '[') continue;
        size_t j = i + 2;
        int fields = 0;
        while (fields < 2 && j < length && bytes[j] >= '0' && bytes[j] <= '9') {
            while (j < length && bytes[j] >= '0' && bytes[j] <= '9') j++;
            fields++;
            if (fields == 1 && j < length && bytes[j] == ';') j++;
        }
        if (fields != 2 || j >= length || bytes[j] != 'R') continue;
        std::memmove(bytes + i, bytes + j + 1, length - j - 1);
        lateAnswerUntilMs = 0;
        return length - (j + 1 - i);
    }
    return length;
}

void terminalFindCursor() {
    if (vcom.cursorKnown) return;
    vcom.cursorKnown = true;  // asked once, answered or not
    int row = 0;
    if (terminalCursorRow(&row)) imageSetCursor(row, 0);
}

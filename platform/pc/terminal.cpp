#include "platform/pc/terminal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

// What the program switches on, and the exact sequence that switches it
// off again. modifyOtherKeys level 1 lets Ctrl-Tab and friends through.
// Every pointer motion is reported (1003): the desktop can follow the
// mouse with no button held. An xterm sends Esc before a key typed with
// Meta or Alt (1036, 1039) instead of setting the character's high bit;
// those two are saved first and restored at the end (XTSAVE, XTRESTORE),
// so the user's own choice comes back.
constexpr char enterModes[] =
    "\x1b[?1036;1039s\x1b[?1036h\x1b[?1039h"
    "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?1003h\x1b[?1006h\x1b[>4;1m\x1b[H\x1b[2J";
constexpr char leaveModes[] =
    "\x1b[>4m\x1b[?1006l\x1b[?1003l\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l"
    "\x1b[?1036;1039r";

struct TerminalState {
    bool open;
    bool hooked;  // our signal handlers and the wake pipe are in place
    struct termios saved;
    int wakeRead;
    int wakeWrite;
    TerminalSize original;
    TerminalSize requested;  // the size last asked for, {0, 0} for none
    // The emergency restore text is complete before the handlers can see
    // it and changes only while signals are blocked.
    char restore[128];
    size_t restoreLength;
};

TerminalState term = {false, false, {}, -1, -1, {0, 0}, {0, 0}, {}, 0};

// Set by the handlers, taken by the pump. One atomic word: a handler that
// interrupts another (or the pump) cannot lose a flag the other set.
std::atomic<int> pendingSignals{0};
static_assert(std::atomic<int>::is_always_lock_free, "signal handlers may only use lock-free atomics");
volatile sig_atomic_t lastTerminateSignal = 0;
volatile sig_atomic_t terminateTimeoutArmed = 0;

struct sigaction previousCrashActions[32];
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};
constexpr int terminateSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int handledSignals[] = {SIGWINCH, SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM, SIGTSTP, SIGTTIN, SIGCONT};

bool isKeySignal(int sig) { return sig == SIGINT || sig == SIGQUIT; }

void wake() {
    if (term.wakeWrite >= 0) {
        char b = 1;
        ssize_t ignored = write(term.wakeWrite, &b, 1);
        (void)ignored;
    }
}

void emergencyRestore() {
    if (!term.open) return;
    ssize_t ignored = write(STDOUT_FILENO, term.restore, term.restoreLength);
    (void)ignored;
    tcsetattr(STDIN_FILENO, TCSANOW, &term.saved);
}

void onResize(int) {
    pendingSignals.fetch_or(terminalSignalResized);
    wake();
}

void dieBySignal(int sig) {
    emergencyRestore();
    term.open = false;
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    _exit(128 + sig);
}

void onTerminate(int sig) {
    // A second request, or one while nobody listens, ends the process now.
    if (pendingSignals & terminalSignalTerminate) dieBySignal(sig);
    lastTerminateSignal = sig;
    pendingSignals.fetch_or(terminalSignalTerminate);
    wake();
}

void onAlarm(int) {
    if (terminateTimeoutArmed) dieBySignal(lastTerminateSignal ? lastTerminateSignal : SIGTERM);
}

void onStop(int) {
    pendingSignals.fetch_or(terminalSignalStop);
    wake();
}

void onContinue(int) {
    pendingSignals.fetch_or(terminalSignalContinued);
    wake();
}

void onCrash(int sig, siginfo_t* info, void*) {
    emergencyRestore();
    term.open = false;
    // Hand the fault to whoever handled it before us (the default action,
    // or a sanitizer's report): returning re-runs the faulting instruction.
    if (sig < 32) sigaction(sig, &previousCrashActions[sig], nullptr);
    if (info == nullptr || info->si_code <= 0 || sig == SIGABRT) raise(sig);
}

void install(int sig, void (*handler)(int)) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    // The other handled signals wait until this handler is done.
    sigemptyset(&sa.sa_mask);
    for (int other : handledSignals) sigaddset(&sa.sa_mask, other);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
}

void buildRestore() {
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    size_t n = sizeof leaveModes - 1;
    std::memcpy(term.restore, leaveModes, n);
    term.restoreLength = n;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void makeRaw() {
    struct termios raw = term.saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
}

}  // namespace

int terminalOpen(char* error, size_t errorSize) {
    if (term.open) return 0;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::snprintf(error, errorSize, "standard input and output must be a terminal");
        return -1;
    }
    if (tcgetattr(STDIN_FILENO, &term.saved) != 0) {
        std::snprintf(error, errorSize, "cannot read the terminal settings: %s", std::strerror(errno));
        return -1;
    }
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        std::snprintf(error, errorSize, "cannot create a pipe: %s", std::strerror(errno));
        return -1;
    }
    term.wakeRead = fds[0];
    term.wakeWrite = fds[1];
    term.original = terminalSize();
    term.requested = {0, 0};
    buildRestore();

    pendingSignals.store(0);
    term.hooked = true;
    install(SIGWINCH, onResize);
    // Ctrl-C and Ctrl-\ typed while the terminal is still cooked were meant
    // for whatever had it before us (the command interpreter, as it starts
    // us again after a program): held back until the terminal is raw, from
    // when those keys arrive as keys, and then dropped. (A signal the
    // terminal raised while we held it back would otherwise reach the
    // handler after all.)
    sigset_t keySignals, before;
    sigemptyset(&keySignals);
    sigaddset(&keySignals, SIGINT);
    sigaddset(&keySignals, SIGQUIT);
    pthread_sigmask(SIG_BLOCK, &keySignals, &before);
    for (int sig : terminateSignals) install(sig, isKeySignal(sig) ? SIG_IGN : onTerminate);
    install(SIGALRM, onAlarm);
    install(SIGTSTP, onStop);
    install(SIGTTIN, onStop);
    install(SIGTTOU, SIG_IGN);
    install(SIGCONT, onContinue);
    install(SIGPIPE, SIG_IGN);
    for (int sig : crashSignals) {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_sigaction = onCrash;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_SIGINFO;
        sigaction(sig, &sa, &previousCrashActions[sig]);
    }

    makeRaw();
    timespec noWait = {0, 0};
    while (sigtimedwait(&keySignals, nullptr, &noWait) > 0) {
    }
    for (int sig : terminateSignals)
        if (isKeySignal(sig)) install(sig, onTerminate);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    term.open = true;
    terminalWrite(enterModes, sizeof enterModes - 1);
    return 0;
}

void terminalGiveBack() {
    if (!term.open) return;
    terminalWrite(term.restore, term.restoreLength);
    // A terminal that grew because it was asked to goes back to its size,
    // unless the user has resized it since.
    TerminalSize now = terminalSize();
    if (term.requested.rows != 0 && now.rows == term.requested.rows && now.columns == term.requested.columns) {
        char seq[32];
        int n = std::snprintf(seq, sizeof seq, "\x1b[8;%d;%dt", term.original.rows, term.original.columns);
        terminalWrite(seq, static_cast<size_t>(n));
    }
    tcsetattr(STDIN_FILENO, TCSADRAIN, &term.saved);
    term.open = false;
}

void terminalReleaseHooks() {
    if (!term.hooked) return;
    term.hooked = false;
    for (int sig : crashSignals) sigaction(sig, &previousCrashActions[sig], nullptr);
    for (int sig : terminateSignals) install(sig, SIG_DFL);
    install(SIGWINCH, SIG_DFL);
    install(SIGTSTP, SIG_DFL);
    install(SIGTTIN, SIG_DFL);
    install(SIGTTOU, SIG_DFL);
    install(SIGCONT, SIG_DFL);
    close(term.wakeRead);
    close(term.wakeWrite);
    term.wakeRead = term.wakeWrite = -1;
}

void terminalClose() {
    terminalGiveBack();
    terminalReleaseHooks();
}

bool terminalIsOpen() { return term.open; }

void terminalSuspend() {
    if (!term.open) return;
    terminalWrite(leaveModes, sizeof leaveModes - 1);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &term.saved);
}

void terminalResume() {
    if (!term.open) return;
    tcgetattr(STDIN_FILENO, &term.saved);  // the shell may have changed them meanwhile
    makeRaw();
    terminalWrite(enterModes, sizeof enterModes - 1);
}

void terminalWrite(const char* data, size_t length) {
    while (length > 0) {
        ssize_t n = write(STDOUT_FILENO, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                struct pollfd p = {STDOUT_FILENO, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            // The terminal went away: end as a hang-up would.
            if (!(pendingSignals & terminalSignalTerminate)) {
                lastTerminateSignal = SIGHUP;
                pendingSignals.fetch_or(terminalSignalTerminate);
            }
            return;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
}

int terminalRead(uint8_t* buffer, int capacity) {
    struct pollfd p = {STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return 0;
    ssize_t n = read(STDIN_FILENO, buffer, static_cast<size_t>(capacity));
    if (n > 0) return static_cast<int>(n);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
    return -1;
}

int terminalWait(int timeoutMs) {
    struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {term.wakeRead, POLLIN, 0}};
    if (pendingSignals != 0) return 2;
    int r = poll(p, 2, timeoutMs);
    if (r <= 0) return pendingSignals != 0 ? 2 : 0;
    if (p[1].revents & POLLIN) {
        char drain[64];
        while (read(term.wakeRead, drain, sizeof drain) > 0) {
        }
        return 2;
    }
    return 1;
}

int terminalTakeSignals(int* terminateSignal) {
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    // A terminate request stays pending: a second signal then ends the
    // process at once.
    int flags = pendingSignals.fetch_and(terminalSignalTerminate);
    if (terminateSignal) *terminateSignal = lastTerminateSignal;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return flags;
}

TerminalSize terminalSize() {
    struct winsize ws;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        return {ws.ws_row, ws.ws_col};
    return {25, 80};
}

uint8_t terminalEraseChar() {
    struct termios t;
    if (tcgetattr(STDIN_FILENO, &t) == 0) return t.c_cc[VERASE];
    return 0x7F;
}

void terminalRequestSize(int rows, int columns) {
    if (!term.open) return;
    char seq[32];
    int n = std::snprintf(seq, sizeof seq, "\x1b[8;%d;%dt", rows, columns);
    terminalWrite(seq, static_cast<size_t>(n));
    term.requested = {rows, columns};
}

void terminalArmTerminateTimeout(int seconds, int signalNumber) {
    lastTerminateSignal = signalNumber;
    terminateTimeoutArmed = 1;
    alarm(static_cast<unsigned>(seconds));
}

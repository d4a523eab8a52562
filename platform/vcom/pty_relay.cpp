// A program on its own pseudo-terminal, passed through to the real one:
// what it writes goes to the terminal and into the screen image, what the
// user types goes to it, and a resize of the terminal reaches it.
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

// How long output may still come after the program ended, from
// grandchildren that keep the pty open.
constexpr int lingerMs = 100;

int64_t nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

struct Relay {
    int master;
    pid_t pid;
    bool childDone;
    bool masterOpen;
    bool inputOpen;
    bool lastInputNewline;
    bool desktop;     // the program is the desktop, which may say its launch
    bool handedOver;  // it said its launch on the hand-off channel
    int status;
    int64_t giveUpAt;
    char eofChar;
    char pending[4096];  // typed bytes the program has not taken yet
    size_t pendingLength;
    size_t pendingOffset;
};

void tryReap(Relay* r) {
    if (r->childDone) return;
    int status = 0;
    pid_t got;
    do got = waitpid(r->pid, &status, WNOHANG);
    while (got < 0 && errno == EINTR);
    if (got == r->pid) {
        r->childDone = true;
        r->status = status;
        r->giveUpAt = nowMs() + lingerMs;
    }
}

void followResize(Relay* r) {
    int rows = 0, columns = 0;
    if (!terminalSize(&rows, &columns)) return;
    winsize ws = {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_xpixel = static_cast<unsigned short>(columns * 8);
    ws.ws_ypixel = static_cast<unsigned short>(rows * 16);
    // The kernel tells the program's foreground group (SIGWINCH).
    ioctl(r->master, TIOCSWINSZ, &ws);
    imageResize(rows, columns);
}

bool hasSignal(uint64_t bits, int sig) { return (bits & (uint64_t{1} << sig)) != 0; }

void handleSignals(Relay* r) {
    uint64_t bits = signalsTake();
    if (hasSignal(bits, SIGWINCH)) followResize(r);
    // The program leads its own session: its process group is its pid.
    const int passed[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
    for (int sig : passed) {
        // The desktop's restart takes Ctrl-C as a key once it owns its
        // terminal; one that reached us as a signal was typed before that.
        bool key = sig == SIGINT || sig == SIGQUIT;
        if (hasSignal(bits, sig) && !r->childDone && !(key && vcom.childIgnoresInterrupts)) kill(-r->pid, sig);
    }
    if (hasSignal(bits, SIGCHLD)) tryReap(r);
}

void readProgramOutput(Relay* r) {
    static char buffer[65536];
    // Bounded, so that typing still gets through to a chatty program.
    for (int chunk = 0; chunk < 16; chunk++) {
        ssize_t n = read(r->master, buffer, sizeof buffer);
        if (n > 0) {
            writeAll(STDOUT_FILENO, buffer, static_cast<size_t>(n));
            imageFeed(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return;
        // EIO: every holder of the slave side has closed it.
        r->masterOpen = false;
        tryReap(r);
        return;
    }
}

void writePendingInput(Relay* r) {
    while (r->pendingOffset < r->pendingLength) {
        ssize_t n = write(r->master, r->pending + r->pendingOffset, r->pendingLength - r->pendingOffset);
        if (n > 0) {
            r->pendingOffset += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n < 0 && errno != EAGAIN) r->pendingOffset = r->pendingLength;  // nobody to take it
            return;
        }
    }
}

void readUserInput(Relay* r) {
    ssize_t n = read(STDIN_FILENO, r->pending, sizeof r->pending);
    if (n > 0) {
        // A terminal's late answer to our cursor query is not typed input.
        n = static_cast<ssize_t>(terminalDropLateAnswer(r->pending, static_cast<size_t>(n)));
        if (n == 0) return;
    }
    if (n > 0) {
        r->pendingLength = static_cast<size_t>(n);
        r->pendingOffset = 0;
        r->lastInputNewline = r->pending[n - 1] == '\n';
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    r->inputOpen = false;
    if (vcom.stdinTty) return;
    // The end of piped input reaches the program as a terminal's end of
    // file: after a partial line it takes two.
    r->pending[0] = r->eofChar;
    r->pending[1] = r->eofChar;
    r->pendingLength = r->lastInputNewline ? 1 : 2;
    r->pendingOffset = 0;
}

void relayLoop(Relay* r) {
    int sfd = signalFd();
    // A desktop that said its launch and closed its terminal has nothing
    // more to show: what is left of it is the kernel's to take apart.
    while ((r->masterOpen || !r->childDone) && !(r->handedOver && !r->masterOpen)) {
        pollfd fds[4];
        int count = 0;
        int masterIndex = -1, inputIndex = -1, channelIndex = -1;
        fds[count++] = {sfd, POLLIN, 0};
        if (r->desktop && !r->handedOver && !r->childDone && handOffChannelFd() >= 0) {
            channelIndex = count;
            fds[count++] = {handOffChannelFd(), POLLIN, 0};
        }
        bool pendingInput = r->pendingOffset < r->pendingLength;
        if (r->masterOpen) {
            masterIndex = count;
            fds[count++] = {r->master, static_cast<short>(POLLIN | (pendingInput ? POLLOUT : 0)), 0};
        }
        if (r->inputOpen && r->masterOpen && !pendingInput) {
            inputIndex = count;
            fds[count++] = {STDIN_FILENO, POLLIN, 0};
        }
        int timeout = -1;
        if (r->childDone) {
            int64_t left = r->giveUpAt - nowMs();
            if (left <= 0) break;
            timeout = static_cast<int>(left);
        }
        int ready = poll(fds, static_cast<nfds_t>(count), timeout);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        if (fds[0].revents != 0) handleSignals(r);
        if (channelIndex >= 0 && fds[channelIndex].revents != 0 && handOffChannelRead()) r->handedOver = true;
        if (masterIndex >= 0 && fds[masterIndex].revents != 0) {
            if (fds[masterIndex].revents & (POLLIN | POLLHUP | POLLERR)) readProgramOutput(r);
            if (r->masterOpen && (fds[masterIndex].revents & POLLOUT)) writePendingInput(r);
        }
        if (inputIndex >= 0 && fds[inputIndex].revents != 0) readUserInput(r);
    }
    if (!r->childDone && r->handedOver) {
        handOffPending(r->pid);
        r->status = 0;
        r->childDone = true;
    }
    if (!r->childDone) {
        int status = 0;
        while (waitpid(r->pid, &status, 0) < 0 && errno == EINTR) {
        }
        r->status = status;
        r->childDone = true;
    }
}

// A pty made ahead, while the desktop runs: the launch that ends it
// then starts its program without waiting for one to be made.
struct SparePty {
    int master;
    int slave;
    char name[128];
};

SparePty spare = {-1, -1, ""};

// The pty of the program that ended last. Closing it hangs it up, which
// costs more than the rest of the program's end: it is closed at the
// next wait (the desktop's start, the prompt) or with the next pty.
int retiredMaster = -1;

void retirePty(int master) {
    closeRetiredPty();
    retiredMaster = master;
}

winsize sizeFor(int rows, int columns) {
    winsize ws = {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_xpixel = static_cast<unsigned short>(columns * 8);
    ws.ws_ypixel = static_cast<unsigned short>(rows * 16);
    return ws;
}

// The program gets the user's own terminal modes (erase character and
// the rest). 0, or -1.
int openProgramPty(int* master, int* slave, char* name, const winsize* ws) {
    termios modes;
    bool haveModes = terminalRememberedModes(&modes);
    if (openpty(master, slave, name, haveModes ? &modes : nullptr, ws) != 0) return -1;
    fcntl(*master, F_SETFD, FD_CLOEXEC);
    fcntl(*slave, F_SETFD, FD_CLOEXEC);
    fcntl(*master, F_SETFL, fcntl(*master, F_GETFL) | O_NONBLOCK);
    return 0;
}

// The spare when there is one, at the terminal's present size; else a
// new pty.
int takeProgramPty(int* master, int* slave, char* name, const winsize* ws) {
    if (spare.master < 0) return openProgramPty(master, slave, name, ws);
    *master = spare.master;
    *slave = spare.slave;
    std::memcpy(name, spare.name, sizeof spare.name);
    spare = {-1, -1, ""};
    ioctl(*master, TIOCSWINSZ, ws);
    return 0;
}

}  // namespace

void closeRetiredPty() {
    if (retiredMaster >= 0) close(retiredMaster);
    retiredMaster = -1;
}

void ptyPrepareSpare() {
    if (spare.master >= 0 || !vcom.stdoutTty || vcom.inChild) return;
    int rows = 25, columns = 80;
    terminalSize(&rows, &columns);
    winsize ws = sizeFor(rows, columns);
    if (openProgramPty(&spare.master, &spare.slave, spare.name, &ws) != 0) spare = {-1, -1, ""};
}

int ptyRun(const VcomPipeline* p, VcomProgramEnd* end) {
    int rows = 25, columns = 80;
    terminalSize(&rows, &columns);
    imageResize(rows, columns);
    winsize ws = sizeFor(rows, columns);
    int master = -1, slave = -1;
    char slaveName[128];
    if (takeProgramPty(&master, &slave, slaveName, &ws) != 0) return -1;
    // With piped input the program must not echo it.
    termios slaveModes;
    char eofChar = 4;
    if (tcgetattr(slave, &slaveModes) == 0) {
        eofChar = static_cast<char>(slaveModes.c_cc[VEOF]);
        if (!vcom.stdinTty) {
            slaveModes.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHONL));
            tcsetattr(slave, TCSANOW, &slaveModes);
        }
    }
    int report[2] = {-1, -1};
    bool single = singleProgram(p);
    if (!single && pipe2(report, O_CLOEXEC) != 0) {
        close(master);
        close(slave);
        return -1;
    }
    imageSetReplyFd(vcom.stdinTty ? -1 : master);
    signalsDrain();
    terminalRaw();
    int execError = 0;
    pid_t pid = -1;
    if (single) {
        // One program: spawned, a fraction of what copying us costs.
        int spawned = 0;
        execError = spawnProgram(&p->stages[0], slaveName, -1, &spawned);
        pid = execError == 0 ? spawned : -1;
    } else {
        pid = fork();
        if (pid == 0) {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            dup2(slave, STDIN_FILENO);
            dup2(slave, STDOUT_FILENO);
            dup2(slave, STDERR_FILENO);
            childRun(p, report[1]);
        }
        close(report[1]);
    }
    close(slave);
    int result = 0;
    Relay r = {};
    r.master = master;
    r.pid = pid;
    r.masterOpen = true;
    r.inputOpen = true;
    r.lastInputNewline = true;
    r.eofChar = eofChar;
    r.desktop = single && stageIsDesktop(&p->stages[0]);
    if (!single && pid >= 0) execError = childReport(report[0]);
    if (!single && pid < 0) close(report[0]);
    if (single && execError != 0) {
        result = execError;  // nothing started
    } else if (pid < 0) {
        result = -1;
    } else {
        // The desktop's launch runs its program on a pty of its own: one
        // is made while the desktop starts.
        if (r.desktop) {
            closeRetiredPty();
            ptyPrepareSpare();
        }
        relayLoop(&r);  // a child whose exec failed is reaped too
        if (execError != 0) result = execError;
    }
    terminalRestore();
    imageSetReplyFd(-1);
    retirePty(master);
    end->pid = pid > 0 ? pid : 0;
    if (result == 0) {
        end->signalled = WIFSIGNALED(r.status);
        end->code = end->signalled ? 128 + WTERMSIG(r.status) : WEXITSTATUS(r.status);
    }
    return result;
}

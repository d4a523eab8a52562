// The desktop's restart runs on the terminal itself rather than on a pty of
// its own, when the desktop said so as it ended. It draws on the alternate screen and leaves the DOS screen as
// it found it, so there is nothing for the screen image to learn, and
// passing every frame and key through a relay (and waiting for the pty to
// tell that it has ended) would only add to each launch's round trip. What
// the desktop writes to the DOS screen itself (its restore before a
// program) it saves as the DOS screen too, and the image is seeded again
// from that.
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Everything a full-screen program may have left on when it died: the
// desktop restores all of it itself when it ends by its own choice.
constexpr char leftoverResets[] = "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[0m\x1b[?7h\x1b[?1049l\x1b[?25h";

bool reap(pid_t pid, int* status) {
    pid_t got;
    do got = waitpid(pid, status, WNOHANG);
    while (got < 0 && errno == EINTR);
    return got == pid;
}

// The saved DOS screen, to tell whether the program wrote it anew.
struct ScreenStamp {
    bool present;
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
};

ScreenStamp screenStamp() {
    ScreenStamp stamp = {};
    const char* dir = std::getenv("VESK_PC");
    char path[vcomPathMax];
    struct stat st;
    if (dir == nullptr || dir[0] != '/' || std::snprintf(path, sizeof path, "%s/screen", dir) >= static_cast<int>(sizeof path) ||
        stat(path, &st) != 0)
        return stamp;
    stamp = {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    return stamp;
}

bool sameStamp(const ScreenStamp& a, const ScreenStamp& b) {
    return a.present == b.present && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

}  // namespace

bool directRunWanted(const VcomPipeline* p) {
    return vcom.childIsDesktop && vcom.desktopDirect && vcom.stdinTty && vcom.stdoutTty && !vcom.inChild && singleProgram(p) &&
           p->stages[0].input[0] == 0 && p->stages[0].output[0] == 0;
}

int directRun(const VcomPipeline* p, VcomProgramEnd* end) {
    ScreenStamp before = screenStamp();
    signalsDrain();
    // Keys typed on the terminal reach the program's process group, which
    // is ours: a Ctrl-C typed while it starts is its to ignore, not ours.
    struct sigaction ignore = {}, savedInt = {}, savedQuit = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &savedInt);
    sigaction(SIGQUIT, &ignore, &savedQuit);
    int pid = 0;
    int execError = spawnProgram(&p->stages[0], nullptr, -1, &pid);
    // While the desktop starts: the last program's pty is hung up, and the
    // one its launch will run a program on is made.
    if (execError == 0) {
        closeRetiredPty();
        ptyPrepareSpare();
    }
    int status = 0;
    bool done = execError != 0;
    while (!done) {
        pollfd fds[2] = {{signalFd(), POLLIN, 0}, {handOffChannelFd(), POLLIN, 0}};
        if (poll(fds, fds[1].fd >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) {
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        // Said and done: what is left of the desktop is the kernel's work.
        if (fds[1].fd >= 0 && fds[1].revents != 0 && handOffChannelRead()) {
            handOffPending(pid);
            status = 0;
            break;
        }
        uint64_t bits = signalsTake();
        // A request to end that was sent to us alone is passed on; one
        // the terminal sent reached the program too, and twice does no harm.
        if (bits & (uint64_t{1} << SIGTERM)) kill(pid, SIGTERM);
        if (bits & (uint64_t{1} << SIGHUP)) kill(pid, SIGHUP);
        done = reap(pid, &status);
    }
    sigaction(SIGINT, &savedInt, nullptr);
    sigaction(SIGQUIT, &savedQuit, nullptr);
    if (execError != 0) return execError;
    end->pid = pid;
    end->signalled = WIFSIGNALED(status);
    end->code = end->signalled ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    // A program that did not end by itself may have left the terminal in
    // its own modes and on the alternate screen.
    if (end->signalled || end->code != 0) {
        terminalReset();
        writeAll(STDOUT_FILENO, leftoverResets, sizeof leftoverResets - 1);
    }
    int rows = 0, columns = 0;
    if (terminalSize(&rows, &columns)) imageResize(rows, columns);
    if (!sameStamp(before, screenStamp())) imageSeedFromSaved();
    return 0;
}

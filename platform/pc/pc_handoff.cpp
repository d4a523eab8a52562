// The hand-off channel: a pipe the command interpreter may give the
// program it starts, named by its descriptor in VESK_HANDOFF. A program
// that launches says so there as its very last act (the launch token and
// the current directories in one message) instead of in the launch and
// curdir files. The interpreter can then go on at once, while the kernel
// is still taking this process apart, and no file is made or deleted.
//
//   message   "PID run direct\n" then the curdir lines, then "\n"
//
// One write of less than a pipe's atomic size: the interpreter reads all
// of it or nothing.
#include "platform/pc/pc_state.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

void pcTakeHandOffChannel() {
    pc.handOffFd = -1;
    const char* named = std::getenv("VESK_HANDOFF");
    if (named == nullptr) return;
    char* end = nullptr;
    long fd = std::strtol(named, &end, 10);
    unsetenv("VESK_HANDOFF");
    struct stat st;
    // Only a pipe we were given: a number that names some other file of
    // ours is not written to.
    if (end == named || *end != 0 || fd <= 2 || fd > INT_MAX || fstat(static_cast<int>(fd), &st) != 0 ||
        !S_ISFIFO(st.st_mode) || (fcntl(static_cast<int>(fd), F_GETFL) & O_ACCMODE) != O_WRONLY)
        return;
    // Not for the programs we start ourselves.
    fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    pc.handOffFd = static_cast<int>(fd);
}

bool pcHandOffChannelOpen() { return pc.poweredOn && pc.handOffFd > 2; }

namespace {

// What is left of this process once it has said its launch is the
// kernel's teardown, which takes as long as the interpreter's next steps.
// The message woke the interpreter on this processor, where it would
// wait for the teardown to end: the teardown yields to it, and then goes
// to another processor.
void yieldTeardown() { setpriority(PRIO_PROCESS, 0, 19); }

void moveTeardownAside() {
    int here = sched_getcpu();
    cpu_set_t allowed;
    if (here < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    CPU_CLR(here, &allowed);
    if (CPU_COUNT(&allowed) > 0) sched_setaffinity(0, sizeof allowed, &allowed);
}

}  // namespace

int pcSendLaunch(const char* directories) {
    if (!pcHandOffChannelOpen()) return 1;
    char text[PIPE_BUF];
    int n = std::snprintf(text, sizeof text, "%d run direct\n%s\n", static_cast<int>(getpid()), directories);
    ssize_t written = -1;
    // An interpreter that is gone makes the write fail (EPIPE), rather
    // than end this process by a signal.
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipeSignal, &before);
    if (n > 0 && n < static_cast<int>(sizeof text)) {
        do written = write(pc.handOffFd, text, static_cast<size_t>(n));
        while (written < 0 && errno == EINTR);
    }
    if (written < 0 && errno == EPIPE) {
        timespec none = {0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);  // the one it raised
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    close(pc.handOffFd);
    pc.handOffFd = -1;
    if (written != n) return -1;
    yieldTeardown();
    // Nothing more goes to the terminal: a relay in between sees it closed
    // and goes on without waiting for this process to be taken apart.
    close(STDIN_FILENO);
    close(STDOUT_FILENO);
    close(STDERR_FILENO);
    moveTeardownAside();
    return 0;
}

// A program run without a terminal: it shares our input and error output;
// its standard output comes through a pipe so that the screen image still
// learns what it printed.
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int lingerMs = 100;  // output from grandchildren after the program ended

// The monotonic clock keeps a change of the system time from stretching or cutting short the
// linger deadline.
int64_t nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Never blocks. False means the program still runs or waitpid failed, and status then holds
// nothing to use.
bool reap(pid_t pid, int* status) {
    pid_t got;
    do got = waitpid(pid, status, WNOHANG);
    while (got < 0 && errno == EINTR);
    return got == pid;
}

}  // namespace

// Returns 0 with the end's code filled in, -1 when a pipe or the fork failed, or the error that
// kept the program from starting; code and signalled are set only with 0.
int plainRun(const VcomPipeline* p, VcomProgramEnd* end) {
    const VcomSpawn* lastStage = &p->stages[p->count - 1];
    // A lone program whose output is redirected to a file has nothing for the image, so it gets no
    // pipe.
    bool capture = lastStage->output[0] == 0 || p->count > 1 || lastStage->internal;
    int out[2] = {-1, -1};
    // Without the pipe the program still runs and writes straight to our output; only the image
    // misses it.
    if (capture && pipe2(out, O_CLOEXEC) != 0) capture = false;
    bool single = singleProgram(p);
    int report[2] = {-1, -1};
    if (!single && pipe2(report, O_CLOEXEC) != 0) {
        if (capture) {
            close(out[0]);
            close(out[1]);
        }
        return -1;
    }
    signalsDrain();
    pid_t pid = -1;
    int execError = 0;
    if (single) {
        int spawned = 0;
        execError = spawnProgram(&p->stages[0], nullptr, capture ? out[1] : -1, &spawned);
        pid = execError == 0 ? spawned : -1;
    } else {
        pid = fork();
        if (pid == 0) {
            if (capture) dup2(out[1], STDOUT_FILENO);
            childRun(p, report[1]);
        }
        close(report[1]);
    }
    // Our copy of the write end must go, or the read below would never see the end of the output.
    if (capture) close(out[1]);
    if (single && execError != 0) {
        if (capture) close(out[0]);
        return execError;
    }
    if (pid < 0) {
        if (!single) close(report[0]);
        if (capture) close(out[0]);
        return -1;
    }
    // An error here does not return at once: the forked child exists and has to be reaped first.
    if (!single) execError = childReport(report[0]);

    int status = 0;
    bool childDone = false;
    bool pipeOpen = capture;
    bool stdoutOk = true;
    int64_t giveUpAt = 0;
    static char buffer[65536];
    while (pipeOpen || !childDone) {
        pollfd fds[2] = {{signalFd(), POLLIN, 0}, {capture ? out[0] : -1, POLLIN, 0}};
        int timeout = -1;
        // The deadline is fixed when the program is reaped, and later output does not extend it:
        // reaped at 5000, giveUpAt is 5100, and a pass at 5040 polls for at most 60 ms.
        if (childDone) {
            int64_t left = giveUpAt - nowMs();
            if (left <= 0) break;
            timeout = static_cast<int>(left);
        }
        int ready = poll(fds, pipeOpen ? 2 : 1, timeout);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        if (fds[0].revents != 0) {
            uint64_t bits = signalsTake();
            // Ctrl-C from a terminal on our input reached the program by
            // itself; termination requests are passed on.
            if ((bits & (uint64_t{1} << SIGTERM)) && !childDone) kill(pid, SIGTERM);
            // Once reaped, the pid may belong to another process, hence the childDone test.
            if ((bits & (uint64_t{1} << SIGHUP)) && !childDone) kill(pid, SIGHUP);
            if (!childDone && reap(pid, &status)) {
                childDone = true;
                giveUpAt = nowMs() + lingerMs;
            }
        }
        if (pipeOpen && fds[1].revents != 0) {
            ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n > 0) {
                // After a failed write the pipe is still read, so the program does not block on a
                // full one and the image stays complete.
                if (stdoutOk) stdoutOk = writeAll(STDOUT_FILENO, buffer, static_cast<size_t>(n));
                imageFeedPlain(buffer, static_cast<size_t>(n));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                pipeOpen = false;
                if (!childDone && reap(pid, &status)) {
                    childDone = true;
                    giveUpAt = nowMs();
                }
            }
        }
    }
    if (capture) close(out[0]);
    // Reached only when poll itself failed; every other way out of the loop has the child reaped.
    if (!childDone) {
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    end->pid = pid;
    if (execError != 0) return execError;
    end->signalled = WIFSIGNALED(status);
    // A program ended by SIGTERM (15) gives 143.
    end->code = end->signalled ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return 0;
}

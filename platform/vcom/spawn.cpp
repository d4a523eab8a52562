// Starting a program: its argument vector, its redirections, and the choice
// between the pty relay (a terminal on standard output) and a plain run.
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

extern char** environ;

void spawnReset(VcomSpawn* s, const char* label) {
    s->argc = 0;
    s->argv[0] = nullptr;
    s->used = 0;
    s->input[0] = 0;
    s->output[0] = 0;
    s->append = false;
    s->label = label;
}

int spawnAdd(VcomSpawn* s, const char* arg) {
    size_t length = std::strlen(arg) + 1;
    if (s->argc >= vcomArgMax + 2 || s->used + length > sizeof s->storage) return -1;
    char* copy = s->storage + s->used;
    std::memcpy(copy, arg, length);
    s->used += length;
    s->argv[s->argc++] = copy;
    s->argv[s->argc] = nullptr;
    return 0;
}

namespace {

// Between fork and exec: only async-signal-safe calls.
bool redirect(const char* path, int flags, int target) {
    int fd = open(path, flags, 0666);
    if (fd < 0 || dup2(fd, target) < 0) return false;
    if (fd != target) close(fd);
    return true;
}

}  // namespace

[[noreturn]] void childExec(VcomSpawn* s, int reportFd) {
    signalsResetForChild();
    bool ok = (s->input[0] == 0 || redirect(s->input, O_RDONLY, STDIN_FILENO)) &&
              (s->output[0] == 0 ||
               redirect(s->output, O_WRONLY | O_CREAT | (s->append ? O_APPEND : O_TRUNC), STDOUT_FILENO));
    if (ok) execve(s->argv[0], s->argv, environ);
    int error = errno;
    ssize_t ignored = write(reportFd, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

int childReport(int reportFd) {
    int error = 0;
    ssize_t n;
    do n = read(reportFd, &error, sizeof error);
    while (n < 0 && errno == EINTR);
    close(reportFd);
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

int spawnRun(VcomSpawn* s) {
    if (s->argc == 0) return 1;
    // The program may be the desktop, which captures the screen as it
    // starts.
    imageSaveIfChanged();
    forgetProgramDirectory();
    int code = 0;
    int rc = vcom.stdoutTty ? ptyRun(s, &code) : plainRun(s, &code);
    char leftovers[128];
    imageLeftoverResets(leftovers, sizeof leftovers);
    if (leftovers[0] != 0) sayTerminal(leftovers, std::strlen(leftovers));
    if (rc != 0) {
        char message[vcomPathMax + 128];
        if (rc > 0) {
            std::snprintf(message, sizeof message, "Cannot run %s: %s\n", s->label, std::strerror(rc));
            code = rc == ENOENT ? 127 : 126;
        } else {
            std::snprintf(message, sizeof message, "Cannot run %s: no terminal or process for it\n", s->label);
            code = 1;
        }
        sayError(message);
    }
    imageSaveIfChanged();
    adoptProgramDirectory();
    return code;
}

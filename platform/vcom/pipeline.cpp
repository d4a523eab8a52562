// Pipes as the interpreter makes them itself: every part of a line with
// '|' is a program of its own (or a line of ours, run in a child: echo,
// a batch file), started with a pipe from the one before it. No shell is
// involved, so the parts mean exactly what they say.
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Lines of ours rather than programs: internal commands, drive changes
// and batch files.
bool runsInternally(const char* line, const VcomResolved* resolved) {
    const char* tail = nullptr;
    int drive = 0;
    if (findInternal(line, &tail) != cmdNone || parseDriveChange(line, &drive) == 0) return true;
    return resolved != nullptr && resolved->kind == kindBatch;
}

[[noreturn]] void runLineInChild(const VcomSpawn* s) {
    vcom.inChild = true;
    vcom.stdoutTty = false;
    vcom.stdinTty = false;
    vcom.echoOn = false;
    runLevel(s->line);
    _exit(vcom.lastExit & 0xFF);
}

struct Stage {
    pid_t pid;
    int report;
};

void startFailed(const VcomSpawn* s, int error) {
    char message[vcomPathMax + 128];
    std::snprintf(message, sizeof message, "Cannot run %.127s: %s\n", s->label, std::strerror(error));
    ssize_t ignored = write(STDERR_FILENO, message, std::strlen(message));
    (void)ignored;
}

}  // namespace

int prepareStage(VcomSpawn* s, const char* text) {
    while (isBlank(*text)) text++;
    char word[vcomLineMax];
    const char* tail = nullptr;
    splitCommandWord(text, word, sizeof word, &tail);
    VcomResolved resolved;
    bool found = resolveCommand(word, &resolved) == 0;
    if (runsInternally(text, found ? &resolved : nullptr)) {
        s->internal = true;
        std::snprintf(s->line, sizeof s->line, "%s", text);
        return 0;
    }
    if (!found) return badCommand(word);
    return prepareProgram(s, resolved, word, tail);
}

int runPipeline(const char* line) {
    char storage[vcomLineMax];
    char* parts[vcomPipeMax];
    int count = splitPipeline(line, storage, sizeof storage, parts, vcomPipeMax);
    if (count < 0) {
        sayError("Syntax error\n");
        vcom.lastExit = 1;
        vcom.lineFailed = true;
        return 1;
    }
    pipelineReset();
    for (int i = 0; i < count; i++) {
        char word[vcomLineMax];
        const char* tail = nullptr;
        splitCommandWord(parts[i], word, sizeof word, &tail);
        VcomSpawn* s = pipelineAdd(word);
        if (s == nullptr || prepareStage(s, parts[i]) != 0) {
            vcom.lastExit = 1;
            vcom.lineFailed = true;
            return 1;
        }
    }
    return runPrepared();
}

[[noreturn]] void childRun(const VcomPipeline* p, int reportFd) {
    if (p->count == 1 && !p->stages[0].internal) childExec(&p->stages[0], reportFd);
    close(reportFd);  // the stages report their own failures
    // This child leads the stages; Ctrl-C is theirs, and it waits for them.
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    signal(SIGCHLD, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    Stage stages[vcomPipeMax];
    int previousRead = -1;
    for (int i = 0; i < p->count; i++) {
        int link[2] = {-1, -1};
        bool last = i == p->count - 1;
        if (!last && pipe2(link, O_CLOEXEC) != 0) _exit(126);
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0) _exit(126);
        pid_t pid = fork();
        if (pid == 0) {
            if (previousRead >= 0) dup2(previousRead, STDIN_FILENO);
            if (!last) dup2(link[1], STDOUT_FILENO);
            if (p->stages[i].internal) {
                close(report[1]);
                signal(SIGINT, SIG_DFL);
                signal(SIGQUIT, SIG_DFL);
                runLineInChild(&p->stages[i]);
            }
            childExec(&p->stages[i], report[1]);
        }
        close(report[1]);
        if (previousRead >= 0) close(previousRead);
        if (!last) close(link[1]);
        previousRead = last ? -1 : link[0];
        stages[i] = {pid, report[0]};
        if (pid < 0) {
            close(report[0]);
            stages[i].report = -1;
        }
    }
    int lastCode = 0;
    for (int i = 0; i < p->count; i++) {
        int error = stages[i].report >= 0 ? childReport(stages[i].report) : EAGAIN;
        if (error != 0) startFailed(&p->stages[i], error);
        int status = 0;
        if (stages[i].pid > 0) {
            while (waitpid(stages[i].pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        int code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
        if (error != 0) code = error == ENOENT ? 127 : 126;
        if (i == p->count - 1) lastCode = code;
    }
    _exit(lastCode);
}

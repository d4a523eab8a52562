// Starting programs: their argument vectors, their redirections, and the
// choice between the pty relay (a terminal on standard output) and a
// plain run.
#include "platform/dos/dos.h"
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

VcomPipeline vcomPipeline;

void spawnReset(VcomSpawn* s, const char* label) {
    s->argc = 0;
    s->argv[0] = nullptr;
    s->used = 0;
    s->input[0] = 0;
    s->output[0] = 0;
    s->append = false;
    s->internal = false;
    s->line[0] = 0;
    s->environment[0] = 0;
    s->environment[1] = 0;
    std::snprintf(s->label, sizeof s->label, "%s", label);
}

int spawnAdd(VcomSpawn* s, const char* arg) {
    size_t length = std::strlen(arg) + 1;
    if (s->argc >= vcomSpawnArgMax || s->used + length > sizeof s->storage) return -1;
    char* copy = s->storage + s->used;
    std::memcpy(copy, arg, length);
    s->used += length;
    s->argv[s->argc++] = copy;
    s->argv[s->argc] = nullptr;
    return 0;
}

void pipelineReset() { vcomPipeline.count = 0; }

VcomSpawn* pipelineAdd(const char* label) {
    if (vcomPipeline.count >= vcomPipeMax) return nullptr;
    VcomSpawn* s = &vcomPipeline.stages[vcomPipeline.count++];
    spawnReset(s, label);
    return s;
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

int spawnSetEnvironment(VcomSpawn* s, const char* name, const char* value) {
    size_t used = 0;
    while (s->environment[used] != 0) used += std::strlen(s->environment + used) + 1;
    int n = std::snprintf(s->environment + used, sizeof s->environment - used, "%s=%s", name, value);
    if (n < 0 || used + static_cast<size_t>(n) + 2 > sizeof s->environment) {
        s->environment[used] = 0;
        return -1;
    }
    s->environment[used + static_cast<size_t>(n) + 1] = 0;
    return 0;
}

[[noreturn]] void childExec(const VcomSpawn* s, int reportFd) {
    signalsResetForChild();
    if (vcom.childIgnoresInterrupts) {
        signal(SIGINT, SIG_IGN);
        signal(SIGQUIT, SIG_IGN);
    }
    // The child's own copy of the record: the strings live until exec.
    for (const char* e = s->environment; *e != 0; e += std::strlen(e) + 1) putenv(const_cast<char*>(e));
    bool ok = (s->input[0] == 0 || redirect(s->input, O_RDONLY, STDIN_FILENO)) &&
              (s->output[0] == 0 ||
               redirect(s->output, O_WRONLY | O_CREAT | (s->append ? O_APPEND : O_TRUNC), STDOUT_FILENO));
    if (ok) execve(s->argv[0], s->argv, environ);
    int error = errno;
    ssize_t ignored = write(reportFd, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

namespace {

constexpr int environmentMax = 4096;
char* spawnEnvironment[environmentMax];

constexpr char watchesName[] = "VESK_WATCHES=";
constexpr char handOffName[] = "VESK_HANDOFF=";

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Our environment with the stage's own entries in place of any of the
// same name; descriptors of ours named there only by the given entries.
int stageEnvironment(const VcomSpawn* s, const char* const* descriptorEntries, int descriptorCount, char** out, int max) {
    int count = 0;
    for (int i = 0; i < descriptorCount; i++) out[count++] = const_cast<char*>(descriptorEntries[i]);
    for (char** e = environ; *e != nullptr && count < max - 64; e++) {
        bool replaced = startsWith(*e, watchesName) || startsWith(*e, handOffName);
        for (const char* own = s->environment; *own != 0 && !replaced; own += std::strlen(own) + 1) {
            size_t name = static_cast<size_t>(std::strchr(own, '=') - own);
            replaced = std::strncmp(*e, own, name + 1) == 0;
        }
        if (!replaced) out[count++] = *e;
    }
    for (const char* own = s->environment; *own != 0 && count < max - 1; own += std::strlen(own) + 1)
        out[count++] = const_cast<char*>(own);
    out[count] = nullptr;
    return count;
}

// A descriptor of ours for the program to inherit: open across the exec
// (the caller sets FD_CLOEXEC again after the spawn) and named in the
// environment entry NAME=fd, added to `entries`. The descriptor, or -1.
int passDescriptor(int fd, const char* name, char* entry, size_t entrySize, const char** entries, int* entryCount) {
    if (fd < 0 || fcntl(fd, F_SETFD, 0) != 0) return -1;
    std::snprintf(entry, entrySize, "%s%d", name, fd);
    entries[(*entryCount)++] = entry;
    return fd;
}

}  // namespace

int spawnProgram(const VcomSpawn* s, const char* terminal, int outputFd, int* pid) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (terminal != nullptr) {
        // A session of its own whose controlling terminal is the pty: the
        // first terminal a session leader opens becomes it.
        flags |= POSIX_SPAWN_SETSID;
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminal, O_RDWR, 0);
        posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
    }
    if (outputFd >= 0) posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    if (s->input[0] != 0) posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, s->input, O_RDONLY, 0);
    if (s->output[0] != 0)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, s->output,
                                         O_WRONLY | O_CREAT | (s->append ? O_APPEND : O_TRUNC), 0666);
    sigset_t defaults, none;
    sigfillset(&defaults);
    sigemptyset(&none);
    // The desktop's restart starts with Ctrl-C ignored: it stays ignored
    // through exec only while we ignore it too.
    if (vcom.childIgnoresInterrupts) {
        sigdelset(&defaults, SIGINT);
        sigdelset(&defaults, SIGQUIT);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, flags);
    // The desktop inherits the instance its watches go in, and the
    // channel it says its launch on.
    const char* entries[2];
    int entryCount = 0;
    char watchesEntry[32], handOffEntry[32];
    int watches = passDescriptor(watchesForStage(s), watchesName, watchesEntry, sizeof watchesEntry, entries, &entryCount);
    int handOff = handOffChannelForStage(s);
    if (handOff >= 0 && passDescriptor(handOff, handOffName, handOffEntry, sizeof handOffEntry, entries, &entryCount) < 0) {
        close(handOff);
        handOffChannelAbandon();
        handOff = -1;
    }
    stageEnvironment(s, entries, entryCount, spawnEnvironment, environmentMax);
    struct sigaction ignore = {}, savedInt = {}, savedQuit = {};
    ignore.sa_handler = SIG_IGN;
    if (vcom.childIgnoresInterrupts) {
        sigaction(SIGINT, &ignore, &savedInt);
        sigaction(SIGQUIT, &ignore, &savedQuit);
    }
    pid_t child = 0;
    int rc = posix_spawn(&child, s->argv[0], &actions, &attributes, s->argv, spawnEnvironment);
    *pid = child;
    if (vcom.childIgnoresInterrupts) {
        sigaction(SIGINT, &savedInt, nullptr);
        sigaction(SIGQUIT, &savedQuit, nullptr);
    }
    if (watches >= 0) fcntl(watches, F_SETFD, FD_CLOEXEC);
    if (handOff >= 0) {
        close(handOff);  // the desktop's end
        if (rc != 0) handOffChannelAbandon();
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

bool singleProgram(const VcomPipeline* p) { return p->count == 1 && !p->stages[0].internal; }

int childReport(int reportFd) {
    int error = 0;
    ssize_t n;
    do n = read(reportFd, &error, sizeof error);
    while (n < 0 && errno == EINTR);
    close(reportFd);
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

int pipelineRun() {
    VcomPipeline* p = &vcomPipeline;
    if (p->count == 0) return 1;
    VcomSpawn* first = &p->stages[0];
    if (!first->internal && first->argc == 0) return 1;
    // A desktop that handed over may still be ending. It has written and
    // said everything, so other programs run beside its teardown; the
    // next desktop waits for it to be gone, or it would find vesk.cfg
    // still locked.
    bool startsDesktop = false;
    for (int i = 0; i < p->count; i++)
        if (!p->stages[i].internal && stageIsDesktop(&p->stages[i])) startsDesktop = true;
    handOffReap(startsDesktop);
    // The program may change any directory.
    dosSnapshotEnd();
    // The program may be the desktop, which captures the screen as it
    // starts.
    if (!vcom.inChild) {
        if (!vcom.cursorKnown) terminalFindCursor();
        imageSaveIfChanged();
        forgetProgramDirectory();
        tokenForget();
    }
    VcomProgramEnd end = {0, false, 0, false};
    bool onTerminal = vcom.stdoutTty && !vcom.inChild;
    bool direct = onTerminal && directRunWanted(p);
    int rc = direct ? directRun(p, &end) : onTerminal ? ptyRun(p, &end) : plainRun(p, &end);
    if (onTerminal && !direct) {
        char leftovers[128];
        imageLeftoverResets(leftovers, sizeof leftovers);
        if (leftovers[0] != 0) sayTerminal(leftovers, std::strlen(leftovers));
    }
    if (rc != 0) {
        char message[vcomPathMax + 128];
        if (rc > 0) {
            std::snprintf(message, sizeof message, "Cannot run %.127s: %s\n", p->stages[0].label, std::strerror(rc));
            end.code = rc == ENOENT ? 127 : 126;
        } else {
            std::snprintf(message, sizeof message, "Cannot run %.127s: no terminal or process for it\n",
                          p->stages[0].label);
            end.code = 126;
        }
        end.signalled = false;
        end.startFailed = true;
        sayError(message);
    }
    vcom.lastProgram = end;
    if (!vcom.inChild) {
        imageSaveIfChanged();
        adoptProgramDirectory();
        tokenAdopt();
    }
    // Until the next program (or a wait for the user), the lines between
    // see each directory as they first read it, with their own changes:
    // the batch files and the commands they resolve are read once.
    dosSnapshotBegin();
    return end.code;
}

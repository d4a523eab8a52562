// vcom: the command interpreter stand-in.
//   vcom file.bat [args]   runs the batch file, then what is stuffed
//   vcom /c line           runs one line, then what is stuffed
//   vcom                   the interactive prompt, until "exit"
// The exit code is that of the last program run.
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A closed descriptor 0..2 would be handed out again (openpty's master as
// standard input, and the relay would read itself).
void ensureStandardDescriptors() {
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int opened = open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

void complain(const char* what) {
    char message[600];
    std::snprintf(message, sizeof message, "vcom: %s\n", what);
    ssize_t ignored = write(STDERR_FILENO, message, std::strlen(message));
    (void)ignored;
}

// Programs started from here find us as COMSPEC, by our DOS name.
void setComspec() {
    ssize_t n = readlink("/proc/self/exe", vcom.selfHost, sizeof vcom.selfHost - 1);
    vcom.selfHost[n > 0 ? n : 0] = 0;
    const char* given = std::getenv("COMSPEC");
    if (given != nullptr && given[0] != 0) {
        std::snprintf(vcom.comspec, sizeof vcom.comspec, "%s", given);
        return;
    }
    if (vcom.selfHost[0] == 0) return;
    char dosName[dosMaxPath + 8];
    if (dosFromHostPath(vcom.selfHost, dosName, sizeof dosName) == dosOk)
        std::snprintf(vcom.comspec, sizeof vcom.comspec, "%s", dosName);
    else
        std::snprintf(vcom.comspec, sizeof vcom.comspec, "%s", vcom.selfHost);
    setenv("COMSPEC", vcom.comspec, 1);
}

// The image starts from the saved DOS screen; without one the terminal is
// asked where its cursor is only when a program is about to run, since a
// batch that clears the screen first (the desktop's) needs no answer.
void startScreenImage() {
    int rows = 25, columns = 80;
    if (vcom.stdoutTty) terminalSize(&rows, &columns);
    imageInit(rows, columns);
    vcom.cursorKnown = imageSeedFromSaved() || !vcom.stdinTty || !vcom.stdoutTty;
}

// The words from `first` on, as one command line; `quote` keeps a word
// with blanks one batch parameter.
void joinArguments(int argc, char** argv, int first, bool quote, char* out, size_t outSize) {
    size_t used = 0;
    out[0] = 0;
    for (int i = first; i < argc; i++) {
        bool blank = quote && std::strpbrk(argv[i], " \t") != nullptr;
        int n = std::snprintf(out + used, outSize - used, blank ? "%s\"%s\"" : "%s%s", used > 0 ? " " : "", argv[i]);
        if (n < 0 || static_cast<size_t>(n) >= outSize - used) break;
        used += static_cast<size_t>(n);
    }
}

// "vcom NAME args": NAME is a batch file (a host path, or a DOS name found
// as DOS finds batch files); another program runs as a line would.
void runStartBatch(int argc, char** argv) {
    const char* name = argv[1];
    char tail[vcomLineMax];
    joinArguments(argc, argv, 2, true, tail, sizeof tail);
    VcomResolved r;
    bool found = false;
    if (std::strchr(name, '/') != nullptr) {
        struct stat st;
        found = stat(name, &st) == 0 && S_ISREG(st.st_mode) && realpath(name, r.host) != nullptr;
        r.kind = kindBatch;
    } else {
        found = resolveCommand(name, &r) == 0;
    }
    if (!found) {
        sayError("Batch file missing\n");
        vcom.lastExit = 1;
        return;
    }
    if (r.kind != kindBatch) {
        char line[vcomLineMax];
        if (std::snprintf(line, sizeof line, "%s %s", name, tail) >= static_cast<int>(sizeof line)) {
            sayError("Command line too long\n");
            vcom.lastExit = 1;
            return;
        }
        runLevel(line);
        return;
    }
    vcom.levelBase = 0;
    startBatch(r.host, name, tail, true);
    runBatches();
    vcom.depth = 0;
}

void usage() {
    say("Runs batch files and commands as the DOS command interpreter does.\n\n"
        "vcom [file.bat [arguments]]\n"
        "vcom /c command line\n\n"
        "  file.bat  runs the batch file, then what is left in the keyboard buffer\n"
        "  /c        runs the command line, then what is left in the keyboard buffer\n"
        "  (none)    the interactive prompt, until EXIT\n");
}

}  // namespace

int main(int argc, char** argv) {
    ensureStandardDescriptors();
    signalsInstall();
    vcom.stdinTty = isatty(STDIN_FILENO) == 1;
    vcom.stdoutTty = isatty(STDOUT_FILENO) == 1;
    vcom.echoOn = true;
    if (vcom.stdinTty) terminalRemember();

    char error[512];
    if (stateDirPrepare(error, sizeof error) != 0) complain(error);
    // Without the PC there is no keyboard buffer nor screen to share, but
    // commands still run.
    if (pcPowerOn(error, sizeof error) != 0) complain(error);
    if (dosInit(error, sizeof error) != 0) {
        complain(error);
        stateDirCleanup();
        return 1;
    }
    setComspec();
    tokenFromEnvironment();
    startScreenImage();

    bool interactive = argc < 2;
    if (argc >= 2 && (std::strcmp(argv[1], "/?") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        usage();
        stateDirCleanup();
        return 0;
    }
    if (argc >= 2 && strcasecmp(argv[1], "/c") == 0) {
        char line[vcomLineMax];
        joinArguments(argc, argv, 2, false, line, sizeof line);
        runLevel(line);
    } else if (argc >= 2) {
        runStartBatch(argc, argv);
    }
    vcom.echoOn = true;
    if (interactive) {
        runPromptLoop();
    } else {
        while (!vcom.exitRequested && vcom.terminateSignal == 0 && runStuffedLines()) {
        }
    }
    imageSaveIfChanged();
    publishDirectory();
    stateDirCleanup();
    if (vcom.terminateSignal != 0) return 128 + vcom.terminateSignal;
    return vcom.lastExit;
}

/*
 * Starts the interpreter named by COMSPEC in a child process, waits for it and reduces its end to
 * 0 or -1.
 */
#include "installer/windows_start.h"

#include "platform/dos/dos.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

int runThroughInterpreter(const char* commandLine) {
    const char* comspec = dosGetEnv("COMSPEC");
    if (comspec == nullptr || comspec[0] == 0) return -1;
    // COMSPEC names the interpreter by its DOS path (or a host path).
    char host[4096];
    if (comspec[0] == '/')
        std::snprintf(host, sizeof host, "%s", comspec);
    else if (dosToHostPath(comspec, host, sizeof host) != dosOk)
        return -1;
    // The interpreter starts where the installer is now.
    dosPublishCurrentDirectories();
    // Sends pending text out before the child can print its own.
    std::fflush(stdout);
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // execv takes pointers to writable characters, hence arrays instead of literals.
        char name[] = "command", switchC[] = "/c";
        char line[256];
        std::snprintf(line, sizeof line, "%s", commandLine);
        char* argv[] = {name, switchC, line, nullptr};
        execv(host, argv);
        // _exit skips the installer's atexit handler and stream buffers, which belong to the
        // parent. The parent sees 127 as a failure.
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        // A signal merely interrupts the wait, so it is taken up again.
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : -1;
}

// The desktop's hand-off made safe: $zq.bat runs only when the desktop
// has just written it for this launch and ended by itself saying so, so a
// desktop that crashed, was killed or failed to start never makes the
// last program run again. The desktop says so in the launch token
//   $VESK_PC/launch   "PID run" or "PID stop", written as it ends
//                     ("PID run direct": the restart may have our terminal)
// (or VESK_LAUNCH when it became this interpreter by exec, or the first
// line of its message on the hand-off channel). The token is
// dropped before every program and taken over after it, as the current
// directory is; it counts only for the program that just ended with 0.
#include "platform/vcom/vcom.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace {

bool tokenPath(char* out, size_t outSize) {
    const char* dir = std::getenv("VESK_PC");
    if (dir == nullptr || dir[0] != '/') return false;
    return std::snprintf(out, outSize, "%s/launch", dir) < static_cast<int>(outSize);
}

bool baseNameIs(const char* host, const char* name) {
    const char* slash = std::strrchr(host, '/');
    return strcasecmp(slash != nullptr ? slash + 1 : host, name) == 0;
}

// "PID run" or "PID stop".
VcomLaunchToken parseToken(const char* text) {
    VcomLaunchToken token = {0, launchNone, false};
    char* end = nullptr;
    long pid = std::strtol(text, &end, 10);
    if (end == text || pid <= 0 || pid > 0x3FFFFFFF) return token;
    while (*end == ' ') end++;
    if (std::strncmp(end, "run", 3) == 0) token.verb = launchRun;
    else if (std::strncmp(end, "stop", 4) == 0) token.verb = launchStop;
    else return token;
    token.pid = static_cast<int>(pid);
    token.direct = token.verb == launchRun && std::strncmp(end, "run direct", 10) == 0;
    return token;
}

// What the last program's end means for the desktop's batch, in a line.
void describeFailure(char* out, size_t outSize) {
    const VcomProgramEnd& e = vcom.lastProgram;
    const char* again = "Its last program is not run again.";
    if (e.signalled) {
        int sig = e.code - 128;
        const char* name = strsignal(sig);
        std::snprintf(out, outSize, "Vesk was ended by signal %d (%s).\n%s\n", sig, name != nullptr ? name : "unknown",
                      again);
    } else if (e.startFailed) {
        std::snprintf(out, outSize, "Vesk could not be started.\n%s\n", again);
    } else if (e.code != 0) {
        std::snprintf(out, outSize, "Vesk ended with exit code %d.\n%s\n", e.code, again);
    } else {
        std::snprintf(out, outSize, "$zq.bat was not written for this start of Vesk: it is not run again.\n");
    }
}

void stopLevel() {
    vcom.depth = vcom.levelBase;
    vcom.desktopRestarts = 0;
}

}  // namespace

bool isCommandBatch(const char* host) { return baseNameIs(host, "$zq.bat"); }
bool isRestartBatch(const char* host) { return baseNameIs(host, "$vesk.bat"); }

void tokenForget() {
    char path[vcomPathMax];
    if (tokenPath(path, sizeof path)) unlink(path);
    handOffMessageDrop();
    vcom.token = {0, launchNone, false};
}

void tokenAdopt() {
    vcom.token = {0, launchNone, false};
    // Said on the hand-off channel: its first line.
    if (const char* said = handOffMessage()) {
        vcom.token = parseToken(said);
        return;
    }
    char path[vcomPathMax];
    if (!tokenPath(path, sizeof path)) return;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char text[64];
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    unlink(path);
    if (n <= 0) return;
    text[n] = 0;
    vcom.token = parseToken(text);
}

void tokenFromEnvironment() {
    const char* given = std::getenv("VESK_LAUNCH");
    if (given == nullptr) return;
    VcomLaunchToken token = parseToken(given);
    unsetenv("VESK_LAUNCH");
    // Only the desktop that became this very process speaks here.
    if (token.pid != static_cast<int>(getpid())) return;
    vcom.token = token;
    vcom.lastProgram = {token.pid, false, 0, false};
}

int commandBatchVerdict() {
    VcomLaunchToken token = vcom.token;
    vcom.token = {0, launchNone, false};  // a token counts once
    const VcomProgramEnd& e = vcom.lastProgram;
    bool endedByItself = e.pid != 0 && !e.signalled && !e.startFailed && e.code == 0 && token.pid == e.pid;
    // A desktop that did not end by itself restarts on a relay, so that
    // whatever it says as it fails is on the DOS screen too.
    vcom.desktopDirect = endedByItself && token.direct;
    if (endedByItself && token.verb == launchRun) {
        vcom.desktopRestarts = 0;
        return batchRun;
    }
    if (endedByItself && token.verb == launchStop) {
        // The desktop left without a closing batch: the cycle ends here.
        stopLevel();
        return batchStop;
    }
    char message[256];
    describeFailure(message, sizeof message);
    sayError(message);
    vcom.lastExit = e.code != 0 ? e.code : 1;
    // From $vesk.bat the desktop starts again, once; a desktop that fails
    // again, or Ctrl-C, stops the cycle.
    bool fromRestartBatch = vcom.depth > vcom.levelBase && isRestartBatch(vcom.batches[vcom.depth - 1].host);
    bool interrupted = signalInterruptTake();
    if (fromRestartBatch && vcom.desktopRestarts == 0 && !interrupted && vcom.terminateSignal == 0) {
        if (waitForKey("Press any key to start Vesk again, Ctrl-C to stop") != keyInterrupted) {
            vcom.desktopRestarts++;
            vcom.batches[vcom.depth - 1].offset = 0;
            return batchRefused;
        }
    } else if (fromRestartBatch && vcom.desktopRestarts > 0) {
        sayError("Vesk failed again, so the cycle stops here.\n");
    }
    stopLevel();
    return batchRefused;
}

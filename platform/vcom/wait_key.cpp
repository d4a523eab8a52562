// Waiting for one key on the terminal, as PAUSE does and as the desktop's
// command batch does after a program that failed.
#include "platform/dos/dos.h"
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr uint64_t bit(int sig) { return uint64_t{1} << sig; }

}  // namespace

int waitForKey(const char* prompt) {
    if (!vcom.stdinTty) return keyNoTerminal;
    dosSnapshotEnd();  // the user may change anything meanwhile
    say(prompt);
    terminalRaw();
    int result = keyPressed;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signalFd(), POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        if (fds[1].revents != 0) {
            uint64_t bits = signalsTake();
            if ((bits & (bit(SIGINT) | bit(SIGTERM) | bit(SIGHUP))) != 0) {
                result = keyInterrupted;
                break;
            }
        }
        if (fds[0].revents != 0) {
            // A key may come as several bytes (an escape sequence): all
            // of what is there now is that one key.
            char bytes[64];
            ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n > 0 && bytes[0] == 0x03) result = keyInterrupted;
            if (n == 0) result = keyNoTerminal;
            break;
        }
    }
    terminalRestore();
    // What Ctrl-C did is told by the result, not left for the batch.
    if (result == keyInterrupted) signalInterruptTake();
    say("\n");
    return result;
}

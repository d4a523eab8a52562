// The desktop's hand-off channel: a pipe made for each start of the
// desktop, its write end inherited and named in VESK_HANDOFF. As its last
// act before it ends, a desktop that launches writes there what it would
// otherwise leave in the launch and curdir files:
//   "PID run direct\n", the curdir lines, "\n"
// in one write. With that message in, its work is done: the batch goes on
// at once instead of waiting while the kernel takes the process apart,
// which costs as long as the rest of the hand-over. The program runs
// beside that teardown; the next desktop starts only once the old one is
// reaped (it would find vesk.cfg still locked), by when it is long gone.
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int readEnd = -1;
char message[PIPE_BUF + 1];
size_t messageLength = 0;
bool messageWhole = false;
pid_t handedOver = 0;  // said it handed over, not reaped yet

void closeReadEnd() {
    if (readEnd >= 0) close(readEnd);
    readEnd = -1;
}

}  // namespace

int handOffChannelForStage(const VcomSpawn* s) {
    closeReadEnd();
    handOffMessageDrop();
    if (!stageIsDesktop(s)) return -1;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    // Only our end reads without waiting; the desktop's write is one that
    // always fits.
    fcntl(fds[1], F_SETFL, 0);
    readEnd = fds[0];
    return fds[1];
}

void handOffChannelAbandon() { closeReadEnd(); }

int handOffChannelFd() { return readEnd; }

bool handOffChannelRead() {
    while (readEnd >= 0 && !messageWhole) {
        ssize_t n = read(readEnd, message + messageLength, sizeof message - 1 - messageLength);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;  // nothing more yet
        if (n == 0) {
            closeReadEnd();  // the desktop has closed its end
            break;
        }
        messageLength += static_cast<size_t>(n);
        message[messageLength] = 0;
        messageWhole = messageLength >= 2 && std::strcmp(message + messageLength - 2, "\n\n") == 0;
        // Anything longer than one atomic write is not the desktop's.
        if (!messageWhole && messageLength >= sizeof message - 1) {
            messageLength = 0;
            closeReadEnd();
        }
    }
    return messageWhole;
}

const char* handOffMessage() {
    handOffChannelRead();
    return messageWhole ? message : nullptr;
}

void handOffMessageDrop() {
    messageLength = 0;
    messageWhole = false;
    message[0] = 0;
}

void handOffPending(int pid) { handedOver = pid; }

void handOffReap(bool wait) {
    if (handedOver <= 0) return;
    int status = 0;
    pid_t got;
    do got = waitpid(handedOver, &status, wait ? 0 : WNOHANG);
    while (got < 0 && errno == EINTR);
    if (got != 0) handedOver = 0;  // reaped, or not ours to wait for any more
}

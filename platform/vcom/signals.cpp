// Signals reach the relay and the prompt through a self-pipe: the handler
// only writes the signal's number; everything else happens in the loops
// that poll the pipe.
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int selfPipe[2] = {-1, -1};
volatile sig_atomic_t terminationSignal = 0;
bool interruptSeen = false;

void onSignal(int sig) {
    int saved = errno;
    if (sig == SIGTERM || sig == SIGHUP) terminationSignal = sig;
    unsigned char byte = static_cast<unsigned char>(sig);
    ssize_t ignored = write(selfPipe[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

constexpr int caught[] = {SIGCHLD, SIGWINCH, SIGINT, SIGQUIT, SIGTERM, SIGHUP};

}  // namespace

void signalsInstall() {
    if (pipe2(selfPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action = {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the loops wait in poll, which reports the pipe
    for (int sig : caught) sigaction(sig, &action, nullptr);
    // The desktop hands over with Ctrl-C blocked and ignored, so that a
    // key typed meanwhile ends nothing; from here on it is ours to handle.
    sigset_t handled;
    sigemptyset(&handled);
    for (int sig : caught) sigaddset(&handled, sig);
    sigprocmask(SIG_UNBLOCK, &handled, nullptr);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);  // a closed reader is an error code, not our end
}

int signalFd() { return selfPipe[0]; }

uint64_t signalsTake() {
    uint64_t bits = 0;
    unsigned char bytes[64];
    ssize_t n;
    while ((n = read(selfPipe[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; i++)
            if (bytes[i] < 64) bits |= uint64_t{1} << bytes[i];
    if (bits & (uint64_t{1} << SIGINT)) interruptSeen = true;
    return bits;
}

void signalsDrain() { signalsTake(); }

bool signalInterruptTake() {
    signalsTake();
    bool seen = interruptSeen;
    interruptSeen = false;
    return seen;
}

bool signalTerminationPending(int* sig) {
    if (terminationSignal == 0) return false;
    *sig = terminationSignal;
    return true;
}

void signalsResetForChild() {
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (int sig = 1; sig < NSIG; sig++) sigaction(sig, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Printer ports LPT1..LPT3 as host sinks, chosen by VESK_LPT1..VESK_LPT3:
//   |command   output is piped to the command (popen), e.g. "|lp"
//   /host/file output is appended to the file
//   (empty)    no printer on that port
// Unset, LPT1 is "|lp" when an lp program is on PATH. A sink is opened at
// the first initialise or write and kept open; one that cannot be opened
// is a printer that is not ready.
#include "platform/dos/dos_internal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace vdos {

static PrinterPort ports[printerPorts] = {};

static void complain(int port, const char* value, const char* problem, char* error, size_t errorSize) {
    if (error && errorSize) snprintf(error, errorSize, "VESK_LPT%d: \"%s\" %s", port + 1, value, problem);
}

static bool lpOnPath() {
    const char* path = getenv("PATH");
    if (!path) return false;
    char candidate[hostPathSize];
    for (const char* p = path; *p;) {
        const char* end = strchr(p, ':');
        if (!end) end = p + strlen(p);
        if (end > p && snprintf(candidate, sizeof candidate, "%.*s/lp", static_cast<int>(end - p), p) <
                           static_cast<int>(sizeof candidate) &&
            access(candidate, X_OK) == 0)
            return true;
        p = *end ? end + 1 : end;
    }
    return false;
}

int readPrinterSetting(int port, const char* value, PrinterPort* out, char* error, size_t errorSize) {
    memset(out, 0, sizeof *out);
    out->fd = -1;
    if (!value) {
        // Looked for at the first use, not at every start of the desktop.
        if (port == 0) {
            out->kind = PrinterPort::command;
            out->lpIfPresent = true;
            snprintf(out->target, sizeof out->target, "lp");
        }
        return 0;
    }
    if (!*value) return 0;
    if (value[0] == '|') {
        const char* command = value + 1;
        while (*command == ' ' || *command == '\t') ++command;
        if (!*command) {
            complain(port, value, "needs a command after '|'", error, errorSize);
            return -1;
        }
        out->kind = PrinterPort::command;
        if (snprintf(out->target, sizeof out->target, "%s", command) >= static_cast<int>(sizeof out->target)) {
            complain(port, value, "is too long", error, errorSize);
            return -1;
        }
        return 0;
    }
    if (value[0] != '/') {
        complain(port, value, "needs an absolute host file or |command", error, errorSize);
        return -1;
    }
    out->kind = PrinterPort::file;
    if (snprintf(out->target, sizeof out->target, "%s", value) >= static_cast<int>(sizeof out->target)) {
        complain(port, value, "is too long", error, errorSize);
        return -1;
    }
    return 0;
}

static void closeSink(PrinterPort& port) {
    if (!port.open) return;
    if (port.stream) pclose(static_cast<FILE*>(port.stream));
    else if (port.fd >= 0) close(port.fd);
    port.stream = nullptr;
    port.fd = -1;
    port.open = false;
}

void replacePrinters(const PrinterPort* fresh) {
    for (int p = 0; p < printerPorts; ++p) {
        closeSink(ports[p]);
        ports[p] = fresh[p];
    }
}

static bool openSink(PrinterPort& port) {
    if (port.open) return true;
    if (port.lpIfPresent) {
        port.lpIfPresent = false;
        if (!lpOnPath()) port.kind = PrinterPort::none;
    }
    if (port.kind == PrinterPort::file) {
        // Not blocking on open: a FIFO nobody reads is a printer that is
        // not ready, not a hang.
        port.fd = open(port.target, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
        if (port.fd >= 0) fcntl(port.fd, F_SETFL, O_APPEND);
        port.open = port.fd >= 0;
    } else if (port.kind == PrinterPort::command) {
        // The screen belongs to the desktop: what the command prints
        // itself ("request id is ...") goes nowhere.
        char line[hostPathSize + 32];
        snprintf(line, sizeof line, "exec >/dev/null 2>&1; %s", port.target);
        FILE* stream = popen(line, "we");
        if (stream) {
            port.stream = stream;
            port.fd = fileno(stream);
            port.open = true;
        }
    }
    return port.open;
}

// A command that has gone away must not take the desktop with it: SIGPIPE
// is held back for this one write, and a signal it raised is taken off
// again before the mask is restored.
static bool writeByte(int fd, uint8_t ch) {
    sigset_t pipeSignal;
    sigset_t previous;
    sigset_t pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigpending(&pending);
    bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    ssize_t n;
    do {
        n = write(fd, &ch, 1);
    } while (n < 0 && errno == EINTR);
    int error = errno;
    if (n < 0 && error == EPIPE && !alreadyPending) {
        struct timespec noWait = {0, 0};
        sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return n == 1;
}

static PrinterPort* portAt(int port) { return port >= 0 && port < printerPorts ? &ports[port] : nullptr; }

constexpr uint8_t readyStatus = biosPrinterSelected | biosPrinterNotBusy;
constexpr uint8_t notReadyStatus = biosPrinterTimeout | biosPrinterIoError;

}  // namespace vdos

using namespace vdos;

uint8_t biosPrinterInit(int port) {
    PrinterPort* p = portAt(port);
    return p && openSink(*p) ? readyStatus : notReadyStatus;
}

uint8_t biosPrinterStatus(int port) { return biosPrinterInit(port); }

uint8_t biosPrinterWrite(int port, uint8_t ch) {
    PrinterPort* p = portAt(port);
    if (!p || !openSink(*p)) return notReadyStatus;
    if (!writeByte(p->fd, ch)) {
        closeSink(*p);  // the next initialise tries again
        return biosPrinterIoError;
    }
    return readyStatus;
}

void biosPrinterRelease(int port) {
    PrinterPort* p = portAt(port);
    if (p) closeSink(*p);
}

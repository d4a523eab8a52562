// vcom's own output: to the terminal and the screen image together, or to
// the file an internal command's output is redirected to.
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

int sayRedirectFd = -1;

namespace {

// Lines end in CR LF where DOS would put them (the terminal, text files);
// a pipe or file standing in for the screen gets plain LF.
void writeLines(int fd, const char* text, size_t length, bool crlf) {
    if (!crlf) {
        writeAll(fd, text, length);
        return;
    }
    size_t start = 0;
    for (size_t i = 0; i < length; i++) {
        if (text[i] != '\n') continue;
        writeAll(fd, text + start, i - start);
        writeAll(fd, "\r\n", 2);
        start = i + 1;
    }
    writeAll(fd, text + start, length - start);
}

}  // namespace

bool writeAll(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, bytes, length);
        if (n > 0) {
            bytes += n;
            length -= static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p = {fd, POLLOUT, 0};
            poll(&p, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

void sayLength(const char* text, size_t length) {
    if (sayRedirectFd >= 0) {
        writeLines(sayRedirectFd, text, length, true);
        return;
    }
    writeLines(STDOUT_FILENO, text, length, vcom.stdoutTty);
    imageFeedPlain(text, length);
}

void say(const char* text) { sayLength(text, std::strlen(text)); }

void sayError(const char* text) {
    size_t length = std::strlen(text);
    writeLines(STDERR_FILENO, text, length, isatty(STDERR_FILENO) == 1);
    imageFeedPlain(text, length);
}

void sayTerminal(const char* bytes, size_t length) {
    if (vcom.stdoutTty) writeAll(STDOUT_FILENO, bytes, length);
    imageFeed(bytes, length);
}

void clearScreen() {
    if (sayRedirectFd >= 0) {
        // CLS into a file writes what ANSI.SYS would have taken.
        writeAll(sayRedirectFd, "\x1b[2J", 4);
        return;
    }
    sayTerminal("\x1b[H\x1b[2J", 7);
    vcom.cursorKnown = true;  // at the top left, on the terminal and in the image
}

// A small full-screen program for the pty tests: on the alternate screen
// in raw mode it shows its window size (again after every resize) and
// whether it has a terminal, until it reads 'q'; then it restores the
// terminal and prints "probe done".
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

int winchPipe[2];

void onWinch(int) {
    char b = 1;
    ssize_t ignored = write(winchPipe[1], &b, 1);
    (void)ignored;
}

void show() {
    winsize ws = {};
    ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws);
    char text[96];
    int n = std::snprintf(text, sizeof text, "\x1b[H\x1b[2Jprobe %dx%d %s", ws.ws_row, ws.ws_col,
                          isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) ? "tty" : "notty");
    ssize_t ignored = write(STDOUT_FILENO, text, static_cast<size_t>(n));
    (void)ignored;
}

}  // namespace

int main() {
    if (pipe2(winchPipe, O_NONBLOCK) != 0) return 2;
    signal(SIGWINCH, onWinch);
    termios saved, raw;
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 3;
    raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    ssize_t ignored = write(STDOUT_FILENO, "\x1b[?1049h", 8);
    show();
    for (;;) {
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {winchPipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) {
            char b[16];
            while (read(winchPipe[0], b, sizeof b) > 0) {
            }
            show();
        }
        if (fds[0].revents) {
            char c = 0;
            if (read(STDIN_FILENO, &c, 1) <= 0 || c == 'q') break;
        }
    }
    tcsetattr(STDIN_FILENO, TCSADRAIN, &saved);
    ignored = write(STDOUT_FILENO, "\x1b[?1049lprobe done\r\n", 20);
    (void)ignored;
    return 0;
}

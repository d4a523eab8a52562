// The floor for pty benchmarks: puts its terminal in raw mode, says
// "ready", then writes back every byte it reads, doing nothing else.
#include <termios.h>
#include <unistd.h>

int main() {
    termios tio{};
    if (tcgetattr(0, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(0, TCSANOW, &tio);
    }
    if (write(1, "ready", 5) != 5) return 1;
    char buf[4096];
    for (;;) {
        ssize_t n = read(0, buf, sizeof buf);
        if (n <= 0) return 0;
        for (ssize_t off = 0; off < n;) {
            ssize_t w = write(1, buf + off, size_t(n - off));
            if (w <= 0) return 1;
            off += w;
        }
    }
}

// A tiny full-screen terminal program for the driver's own tests. It takes
// the alternate screen, draws coloured text and box characters, shows each
// input chunk readably (decoding SGR mouse reports), asks the terminal for
// the cursor position, device attributes and window size, redraws on
// SIGWINCH and restores the terminal when it leaves.
//
// Keys (as a whole input chunk): q quit (exit code from --exit-code, 0 by
// default), x exit at once with code 7 without restoring anything, b write
// a burst of exactly 4096 bytes, r ask the terminal again, a toggle
// application cursor keys, c toggle cursor visibility.
// SIGTERM restores the terminal and exits with 143, unless --ignore-term.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int wake_pipe[2];
termios saved_tio;

struct State {
    int rows = 25, cols = 80, winches = 0, inputs = 0;
    bool app_keys = false, cursor_shown = false;
    std::string last, mouse = "-", cpr = "-", da = "-", winop = "-";
    int pending_cpr = 0;
};

void put(const std::string& s) {
    size_t off = 0;
    while (off < s.size()) {
        ssize_t w = write(1, s.data() + off, s.size() - off);
        if (w > 0) off += size_t(w);
        else if (!(w < 0 && errno == EINTR)) return;
    }
}

std::string at(int row, int col) { return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H"; }

std::string readable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 0x1b) out += "\\e";
        else if (c < 0x20) { out += '^'; out += char(c + 0x40); }
        else if (c == 0x7f) out += "^?";
        else out += char(c);
    }
    return out;
}

void query(State& st) {
    st.pending_cpr++;
    put(at(9, 19) + "\x1b[6n\x1b[c\x1b[18t");
}

void draw(State& st) {
    std::string s = "\x1b[0m\x1b[2J";
    s += at(0, 0) + "\x1b[1;97;44m fixture_tty\x1b[K\x1b[0m";
    struct Sample { int col; const char* sgr; const char* text; };
    static const Sample samples[] = {
        {0, "31", "red"},     {6, "1;32", "green"},      {14, "4", "under"},
        {22, "7", "rev"},     {28, "38;5;208", "c208"},  {34, "38;2;10;20;30", "rgb"},
        {40, "30;107", "hibg"},
    };
    for (const Sample& x : samples) s += at(1, x.col) + "\x1b[" + x.sgr + "m" + x.text + "\x1b[0m";
    s += at(2, 0) + "┌──────┐" + at(3, 0) + "│ box  │" + at(4, 0) + "└──────┘";
    s += at(2, 10) + "░▒▓█ ═║╔╗╚╝";
    s += at(5, 0) + "size " + std::to_string(st.rows) + "x" + std::to_string(st.cols) + " winch " + std::to_string(st.winches);
    char cwd[512];
    s += at(6, 0) + "cwd " + (getcwd(cwd, sizeof cwd) ? cwd : "?");
    const char* v = getenv("FIXTURE_VALUE");
    s += at(7, 0) + "env FIXTURE_VALUE=" + (v ? v : "(unset)");
    const char* term = getenv("TERM");
    s += at(8, 0) + "term " + (term ? term : "(unset)");
    s += at(9, 0) + "cpr " + st.cpr;
    s += at(10, 0) + "da " + st.da;
    s += at(11, 0) + "winop " + st.winop;
    s += at(12, 0) + "last " + st.last;
    s += at(13, 0) + "mouse " + st.mouse;
    s += at(15, 0) + "inputs " + std::to_string(st.inputs) + (st.app_keys ? " appkeys" : "");
    s += at(st.rows - 1, 0) + "\x1b[30;46m q Quit  x Abandon  b Burst  r Query\x1b[K\x1b[0m";
    s += at(15, 30);
    put(s);
}

void restore() {
    put("\x1b[0m\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?1l\x1b[?25h\x1b[?1049l");
    tcsetattr(0, TCSAFLUSH, &saved_tio);
}

// Answers from the terminal at the start of the chunk are consumed and
// noted; returns what is left (the user's input).
std::string take_answers(State& st, std::string in) {
    for (;;) {
        if (in.size() < 3 || in[0] != 0x1b || in[1] != '[') return in;
        size_t end = 2;
        while (end < in.size() && (unsigned char)in[end] >= 0x20 && (unsigned char)in[end] < 0x40) ++end;
        if (end >= in.size()) return in;
        char final = in[end];
        std::string params = in.substr(2, end - 2);
        if (final == 'R' && st.pending_cpr > 0) { st.cpr = params; st.pending_cpr--; }
        else if (final == 'c' && !params.empty() && params[0] == '?') st.da = params + "c";
        else if (final == 't' && params.rfind("8;", 0) == 0) st.winop = params + "t";
        else return in;
        in.erase(0, end + 1);
    }
}

// Shows the last report in the chunk (a click may arrive as one chunk).
void decode_mouse(State& st, const std::string& in) {
    size_t at = in.rfind("\x1b[<");
    if (at == std::string::npos) return;
    int b, x, y;
    char final;
    if (std::sscanf(in.c_str() + at, "\x1b[<%d;%d;%d%c", &b, &x, &y, &final) != 4) return;
    const char* what = final == 'm' ? "release" : (b & 64) ? "wheel" : (b & 32) ? "motion" : "press";
    st.mouse = std::string(what) + " b=" + std::to_string(b) + " col=" + std::to_string(x - 1) +
               " row=" + std::to_string(y - 1);
}

void burst() {
    // 64 units of 64 bytes, all landing on one row.
    std::string unit = at(14, 0) + "burst";
    unit.resize(64, '.');
    std::string s;
    for (int i = 0; i < 64; ++i) s += unit;
    put(s);
}

void on_signal(int sig) {
    unsigned char c = (unsigned char)sig;
    ssize_t ignored = write(wake_pipe[1], &c, 1);
    (void)ignored;
}

void read_size(State& st) {
    winsize ws{};
    if (ioctl(0, TIOCGWINSZ, &ws) == 0 && ws.ws_row && ws.ws_col) {
        st.rows = ws.ws_row;
        st.cols = ws.ws_col;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int exit_code = 0;
    bool ignore_term = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--exit-code") && i + 1 < argc) exit_code = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--ignore-term")) ignore_term = true;
    }
    if (pipe(wake_pipe) != 0 || tcgetattr(0, &saved_tio) != 0) return 2;
    termios raw = saved_tio;
    cfmakeraw(&raw);
    tcsetattr(0, TCSAFLUSH, &raw);
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigaction(SIGWINCH, &sa, nullptr);
    if (ignore_term) signal(SIGTERM, SIG_IGN);
    else sigaction(SIGTERM, &sa, nullptr);

    State st;
    read_size(st);
    put("\x1b[?1049h\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1006h");
    draw(st);
    query(st);

    for (;;) {
        pollfd fds[2] = {{0, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return 3;
        }
        if (fds[1].revents & POLLIN) {
            unsigned char sig = 0;
            if (read(wake_pipe[0], &sig, 1) == 1 && sig == SIGTERM) {
                restore();
                return 143;
            }
            st.winches++;
            read_size(st);
            draw(st);
        }
        if (!(fds[0].revents & (POLLIN | POLLHUP))) continue;
        char buf[512];
        ssize_t n = read(0, buf, sizeof buf);
        if (n <= 0) return 4;
        std::string in = take_answers(st, std::string(buf, size_t(n)));
        if (in == "q") {
            restore();
            return exit_code;
        }
        if (in == "x") _exit(7);
        if (in == "b") { burst(); continue; }
        if (in == "r") query(st);
        if (in == "a") {
            st.app_keys = !st.app_keys;
            put(st.app_keys ? "\x1b[?1h" : "\x1b[?1l");
        }
        if (in == "c") {
            st.cursor_shown = !st.cursor_shown;
            put(st.cursor_shown ? "\x1b[?25h" : "\x1b[?25l");
        }
        if (!in.empty()) {
            st.inputs++;
            st.last = readable(in);
            decode_mouse(st, in);
        }
        draw(st);
    }
}

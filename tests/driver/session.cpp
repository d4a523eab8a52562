// Session life cycle: spawning on a new pty, resizing, signalling, and
// collecting the exit status without leaving processes behind.
#include "tests/driver/session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/driver/clock.h"
#include "tests/driver/launch_env.h"

namespace vesk::pty {
namespace {

struct ChildFailure {
    int step;  // 0 chdir, 1 exec
    int err;
};

[[noreturn]] void report_and_exit(int fd, int step) {
    ChildFailure f{step, errno};
    ssize_t ignored = write(fd, &f, sizeof f);
    (void)ignored;
    _exit(127);
}

// Runs between fork and exec: only async-signal-safe calls.
[[noreturn]] void become_child(int master, int slave, int report_fd, const char* cwd,
                               const char* path, char* const argv[], char* const envp[]) {
    close(master);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    // Ignored signals and the blocked mask survive exec; a test program's
    // state must not leak into the child.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s) sigaction(s, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (cwd && chdir(cwd) != 0) report_and_exit(report_fd, 0);
    execve(path, argv, envp);
    report_and_exit(report_fd, 1);
}

ExitStatus status_from(int raw) {
    ExitStatus s;
    if (WIFEXITED(raw)) {
        s.exited = true;
        s.code = WEXITSTATUS(raw);
    } else if (WIFSIGNALED(raw)) {
        s.signaled = true;
        s.signal = WTERMSIG(raw);
    }
    return s;
}

}  // namespace

std::string describe(const ExitStatus& s) {
    std::string out;
    if (s.exited) out = "exited with code " + std::to_string(s.code);
    else if (s.signaled) out = "killed by signal " + std::to_string(s.signal) + " (" + strsignal(s.signal) + ")";
    else out = "not ended";
    if (s.timed_out) out += " after the wait for its exit timed out";
    return out;
}

Session::Session() : screen_(std::make_unique<Screen>(25, 80)) {}

Session::~Session() {
    kill_now();
    if (master_ >= 0) close(master_);
}

int Session::start(const Launch& launch) {
    if (pid_ > 0) {
        error_ = "this session already started a program";
        return EBUSY;
    }
    if (launch.rows < 1 || launch.cols < 1) {
        error_ = "bad terminal size";
        return EINVAL;
    }
    screen_ = std::make_unique<Screen>(launch.rows, launch.cols);
    if (!launch.primary_text.empty()) screen_->feed(launch.primary_text);
    screen_->take_replies();
    keep_output_ = launch.keep_output;

    std::vector<std::string> env = child_environment(launch);
    std::string path = resolve_program(launch.program, env);
    if (path.empty()) {
        error_ = "cannot start " + launch.program + ": not found in PATH";
        return ENOENT;
    }
    std::vector<std::string> args{launch.program};
    args.insert(args.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    winsize ws{};
    ws.ws_row = (unsigned short)launch.rows;
    ws.ws_col = (unsigned short)launch.cols;
    ws.ws_xpixel = (unsigned short)(launch.cols * 8);
    ws.ws_ypixel = (unsigned short)(launch.rows * 16);
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) {
        int err = errno;
        error_ = std::string("openpty: ") + strerror(err);
        return err;
    }
    termios tio{};
    if (tcgetattr(slave, &tio) == 0) {
        tio.c_iflag |= IUTF8;  // as a UTF-8 terminal's line discipline would be
        tcsetattr(slave, TCSANOW, &tio);
    }
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        int err = errno;
        close(slave);
        close(master_);
        master_ = -1;
        error_ = std::string("pipe: ") + strerror(err);
        return err;
    }

    start_ns_ = now_ns();
    pid_t pid = fork();
    if (pid == 0)
        become_child(master_, slave, report[1], launch.cwd.empty() ? nullptr : launch.cwd.c_str(),
                     path.c_str(), argv.data(), envp.data());
    int fork_err = errno;
    close(slave);
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        close(master_);
        master_ = -1;
        error_ = std::string("fork: ") + strerror(fork_err);
        return fork_err;
    }
    pid_ = pid;

    ChildFailure f{};
    ssize_t n;
    do n = read(report[0], &f, sizeof f);
    while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n == ssize_t(sizeof f)) {
        reap_blocking();
        close(master_);
        master_ = -1;
        error_ = (f.step == 0 ? "cannot enter " + launch.cwd : "cannot execute " + path) + ": " +
                 strerror(f.err);
        return f.err;
    }
    return 0;
}

bool Session::resize(int rows, int cols) {
    if (master_ < 0 || rows < 1 || cols < 1) return false;
    screen_->resize(rows, cols);
    winsize ws{};
    ws.ws_row = (unsigned short)rows;
    ws.ws_col = (unsigned short)cols;
    ws.ws_xpixel = (unsigned short)(cols * 8);
    ws.ws_ypixel = (unsigned short)(rows * 16);
    if (ioctl(master_, TIOCSWINSZ, &ws) != 0) {
        error_ = std::string("TIOCSWINSZ: ") + strerror(errno);
        return false;
    }
    return true;
}

bool Session::signal(int sig) {
    if (!running()) return false;
    if (kill(pid_, sig) != 0) {
        error_ = std::string("kill: ") + strerror(errno);
        return false;
    }
    return true;
}

ExitStatus Session::wait_exit(int timeout_ms) {
    if (!running()) return status_;
    int64_t deadline = now_ns() + int64_t(timeout_ms) * 1000000;
    bool timed_out = false;
    for (;;) {
        // Look without reaping: while the child is a zombie its pid (and so
        // its process group id) cannot be reused, so killing the group
        // below cannot hit a stranger.
        siginfo_t info{};
        if (waitid(P_PID, pid_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_)
            break;
        int64_t left = deadline - now_ns();
        if (left <= 0) {
            timed_out = true;
            break;
        }
        int ms = int(left / 1000000) + 1;
        if (ms > 10) ms = 10;
        if (eof_) poll(nullptr, 0, ms);
        else pump(ms);
    }
    kill_group();  // the program, on timeout, and anything it left behind
    // What it wrote last may still be on its way through the pty on a busy
    // machine: read on until the terminal closes, unless something that
    // escaped the process group keeps it open and silent.
    while (!eof_ && pump(2000) != 0) {}
    reap_blocking();
    status_.timed_out = timed_out;
    return status_;
}

void Session::kill_now() {
    if (!running()) return;
    kill_group();
    reap_blocking();
}

void Session::kill_group() {
    if (!running()) return;
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);  // in case it left its process group
}

void Session::reap_blocking() {
    if (pid_ <= 0 || reaped_) return;
    int raw = 0;
    pid_t r;
    do r = waitpid(pid_, &raw, 0);
    while (r < 0 && errno == EINTR);
    reaped_ = true;
    if (r == pid_) status_ = status_from(raw);
}

}  // namespace vesk::pty

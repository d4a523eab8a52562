// A program running in a pseudo-terminal, watched through an emulated
// screen: the end-to-end test driver.
//
// Nothing here throws. start() and the senders return error codes or false
// (error() says why); waits return an Outcome whose detail carries the
// reason and a screen dump. The child is a session leader on the pty; it is
// killed with SIGKILL (its process group too) if it is still there when the
// Session goes away or a wait for its exit times out.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/driver/mouse.h"
#include "tests/driver/screen.h"

namespace vesk::pty {

struct Launch {
    std::string program;            // a path; a name without '/' is looked up in PATH
    std::vector<std::string> args;  // argv[1..]
    // "NAME=value" entries over the base environment, which is PATH,
    // TERM=xterm-256color and LANG=C.UTF-8 (or the whole parent
    // environment with inherit_env).
    std::vector<std::string> env;
    bool inherit_env = false;
    std::string cwd;  // empty: the parent's
    int rows = 25, cols = 80;
    // Shown on the normal screen before the program starts, like a shell
    // prompt, so tests can see it come back when the program leaves.
    std::string primary_text;
    bool keep_output = false;  // keep every received byte for output()
};

// How long a wait for something that has to come gives it before it
// fails: long enough for a machine loaded with parallel tests under the
// sanitizers. A wait ends as soon as its condition holds, so this costs
// nothing when the program is well; only a failure waits it out.
inline constexpr int patience_ms = 20000;

struct Outcome {
    bool ok = false;
    std::string detail;  // why not, followed by the screen dump
    explicit operator bool() const { return ok; }
};

struct ExitStatus {
    bool exited = false;    // returned from main / called exit: code is valid
    bool signaled = false;  // killed by a signal: signal is valid
    int code = -1;
    int signal = 0;
    bool timed_out = false;  // the driver killed it after waiting in vain
    bool operator==(const ExitStatus&) const = default;
};

std::string describe(const ExitStatus& status);

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // 0, or an errno value (ENOENT, EACCES from exec; others from pty
    // set-up); error() has the text. One program per Session.
    int start(const Launch& launch);
    const std::string& error() const { return error_; }

    Screen& screen() { return *screen_; }
    const Screen& screen() const { return *screen_; }
    pid_t pid() const { return pid_; }
    int master_fd() const { return master_; }
    bool running() const { return pid_ > 0 && !reaped_; }
    bool closed() const { return eof_; }  // the terminal's far end is gone

    // Input, as a terminal sends it. False on a write error or an unknown
    // key name.
    bool send(std::string_view bytes);
    bool key(std::string_view name);   // see keys.h for names
    bool keys(std::string_view names);  // space-separated names, e.g. "F10 Down Enter"
    // The same in one write, as a quick typist's keys come: the program
    // finds them all waiting when it reads the first (one write each
    // leaves the order in which it reads them to the scheduler).
    bool keys_together(std::string_view names);
    bool type(std::string_view text);  // '\n' goes as CR
    // Mouse at 0-based column/row. Sent whether or not the program enabled
    // mouse reporting (screen().mouse_mode() tells if it did).
    bool mouse(MouseAction action, int col, int row, MouseButton button = MouseButton::left,
               MouseMods mods = {});
    bool click(int col, int row, MouseButton button = MouseButton::left, MouseMods mods = {});

    // Resizes the pty (the program gets SIGWINCH) and the screen.
    bool resize(int rows, int cols);
    bool signal(int sig);

    // Reads what the program wrote, waiting up to timeout_ms for the first
    // chunk; returns the bytes read, or -1 once the terminal is closed.
    int pump(int timeout_ms);
    //
    // Check the screen through these rather than right after another wait:
    // a program draws a change in several writes, and the terminal's reader
    // may see any part of it first.
    Outcome wait_for(const std::function<bool()>& done, int timeout_ms = patience_ms, std::string_view what = {});
    Outcome wait_text(std::string_view needle, int timeout_ms = patience_ms);
    Outcome wait_row_text(int row, std::string_view needle, int timeout_ms = patience_ms);
    // Until the text is nowhere on the screen.
    Outcome wait_gone(std::string_view needle, int timeout_ms = patience_ms);
    // Until the cursor is there (and shown or hidden as given).
    Outcome wait_cursor(const Cursor& want, int timeout_ms = patience_ms);
    // Until nothing arrived for quiet_ms, counted from the later of the
    // call and the last byte.
    Outcome wait_quiet(int quiet_ms, int timeout_ms);
    // Until at least one byte arrived since mark().
    Outcome wait_output(int timeout_ms);

    // Byte counts and monotonic timestamps (clock.h), for benchmarks.
    uint64_t bytes_total() const { return bytes_total_; }
    void mark();
    uint64_t bytes_since_mark() const { return bytes_total_ - mark_bytes_; }
    int64_t mark_ns() const { return mark_ns_; }
    int64_t start_ns() const { return start_ns_; }          // just before fork
    int64_t last_send_ns() const { return last_send_ns_; }  // just before the last write
    int64_t first_byte_since_mark_ns() const { return first_since_mark_ns_; }  // 0: none yet
    int64_t last_byte_ns() const { return last_byte_ns_; }  // 0: none yet
    const std::string& output() const { return output_; }  // with Launch::keep_output

    // Waits for the program to end, reading its output until the terminal
    // closes; kills it on timeout. Later calls return the same status.
    ExitStatus wait_exit(int timeout_ms);
    void kill_now();

private:
    int drain();
    void on_bytes(const char* bytes, size_t len);
    bool write_all(std::string_view bytes);
    void reap_blocking();
    void kill_group();
    Outcome fail(std::string why) const;

    std::unique_ptr<Screen> screen_;
    std::string error_;
    pid_t pid_ = -1;
    int master_ = -1;
    bool reaped_ = false;
    bool eof_ = false;
    bool keep_output_ = false;
    ExitStatus status_;
    uint64_t bytes_total_ = 0, mark_bytes_ = 0;
    int64_t start_ns_ = 0, mark_ns_ = 0, last_send_ns_ = 0;
    int64_t first_since_mark_ns_ = 0, last_byte_ns_ = 0;
    std::string output_;
};

}  // namespace vesk::pty

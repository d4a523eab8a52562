// Session input and output: bytes to the program, bytes from it into the
// screen, with the counters benchmarks read.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/driver/clock.h"
#include "tests/driver/keys.h"
#include "tests/driver/session.h"

namespace vesk::pty {
namespace {

// The terminal's own answers are short; a program that does not read its
// input for this long would not have read them anyway.
void write_reply(int fd, std::string_view bytes) {
    size_t off = 0;
    int64_t deadline = now_ns() + 200 * 1000000ll;
    // The master is non-blocking and may take only part of the bytes, so off advances by what was
    // accepted. When the 200 ms are over, the rest is dropped without an error.
    while (off < bytes.size() && now_ns() < deadline) {
        ssize_t w = write(fd, bytes.data() + off, bytes.size() - off);
        if (w > 0) {
            off += size_t(w);
        } else if (w < 0 && errno == EAGAIN) {
            // Waiting in slices of 10 ms lets the loop look at the deadline again while the
            // program's input is full.
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 10);
        } else if (!(w < 0 && errno == EINTR)) {
            return;
        }
    }
}

}  // namespace

void Session::on_bytes(const char* bytes, size_t len) {
    int64_t t = now_ns();
    // Equal counts mean that nothing has arrived since mark(), so this test must come before the
    // total is raised.
    if (bytes_total_ == mark_bytes_) first_since_mark_ns_ = t;
    bytes_total_ += len;
    last_byte_ns_ = t;
    if (keep_output_) output_.append(bytes, len);
    screen_->feed(bytes, len);
    // Answers exist only after the screen has parsed the bytes. Sending them here means that any
    // call that reads output also serves the program's queries.
    std::string replies = screen_->take_replies();
    if (!replies.empty()) write_reply(master_, replies);
}

// Returns the bytes read, 0 if nothing was waiting, or -1 if the terminal closed with nothing
// read. When data and the close come in one call, the data count is returned and the next pump()
// gives -1.
int Session::drain() {
    // 64 chunks of 65536 bytes limit one call to 4 MiB, which fits easily in the int total.
    char buf[65536];
    int total = 0;
    // Bounded so a program that never stops writing cannot keep us here.
    for (int chunk = 0; chunk < 64; ++chunk) {
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) {
            on_bytes(buf, size_t(n));
            total += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        eof_ = true;  // EIO: every holder of the slave side has closed it
        break;
    }
    return total > 0 ? total : eof_ ? -1 : 0;
}

int Session::pump(int timeout_ms) {
    if (master_ < 0 || eof_) return -1;
    pollfd p{master_, POLLIN, 0};
    // poll() takes a negative timeout as "wait forever", so it is turned into a plain look. A
    // hangup also ends the wait, and drain() then notes the close.
    int r = poll(&p, 1, timeout_ms < 0 ? 0 : timeout_ms);
    if (r <= 0) return 0;
    return drain();
}

void Session::mark() {
    mark_bytes_ = bytes_total_;
    mark_ns_ = now_ns();
    first_since_mark_ns_ = 0;
}

bool Session::write_all(std::string_view bytes) {
    if (master_ < 0 || eof_) {
        error_ = "the terminal is closed";
        return false;
    }
    // Stamped before the first write, so that the program's response cannot carry an earlier time
    // than the send.
    last_send_ns_ = now_ns();
    // The five seconds cover the whole send, not each piece, and are checked only when the pty
    // takes no more.
    int64_t deadline = last_send_ns_ + 5000 * 1000000ll;
    size_t off = 0;
    while (off < bytes.size()) {
        ssize_t w = write(master_, bytes.data() + off, bytes.size() - off);
        if (w > 0) {
            off += size_t(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN && now_ns() < deadline) {
            // The program is not reading; keep reading its output so it is
            // not blocked writing to us in turn.
            pollfd p{master_, POLLIN | POLLOUT, 0};
            if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) drain();
            if (eof_) break;
            continue;
        }
        error_ = w < 0 && errno != EAGAIN ? std::string("write: ") + strerror(errno)
                                          : "the program did not read its input";
        return false;
    }
    // Only the break on eof_ leads here with bytes unsent; the other failures have already
    // returned.
    if (off < bytes.size()) {
        error_ = "the terminal closed while sending";
        return false;
    }
    return true;
}

bool Session::send(std::string_view bytes) { return write_all(bytes); }

bool Session::key(std::string_view name) {
    // The mode is known only from output already read. After a program switches it, the caller
    // must wait for some visible sign, or Up still goes out as ESC [ A instead of ESC O A.
    std::string bytes = key_bytes(name, screen_->app_cursor_keys());
    if (bytes.empty()) {
        error_ = "unknown key name: " + std::string(name);
        return false;
    }
    return write_all(bytes);
}

// Each name is sent before the next is looked up: "F2 NoSuchKey" delivers F2 and then returns
// false.
bool Session::keys(std::string_view names) {
    while (!names.empty()) {
        size_t sp = names.find(' ');
        // Without a space, find gives npos and substr takes the whole rest. Doubled spaces yield
        // empty names, which are skipped.
        std::string_view one = names.substr(0, sp);
        names = sp == std::string_view::npos ? std::string_view() : names.substr(sp + 1);
        if (!one.empty() && !key(one)) return false;
    }
    return true;
}

// All names are translated before anything is written, so one unknown name means that no key is
// sent.
bool Session::keys_together(std::string_view names) {
    std::string bytes;
    while (!names.empty()) {
        size_t sp = names.find(' ');
        std::string_view one = names.substr(0, sp);
        names = sp == std::string_view::npos ? std::string_view() : names.substr(sp + 1);
        if (one.empty()) continue;
        std::string b = key_bytes(one, screen_->app_cursor_keys());
        if (b.empty()) {
            error_ = "unknown key name: " + std::string(one);
            return false;
        }
        bytes += b;
    }
    return write_all(bytes);
}

bool Session::type(std::string_view text) { return write_all(typed_bytes(text)); }

bool Session::mouse(MouseAction action, int col, int row, MouseButton button, MouseMods mods) {
    return write_all(mouse_bytes(action, col, row, button, mods));
}

bool Session::click(int col, int row, MouseButton button, MouseMods mods) {
    // If the press cannot be written, the release is not tried.
    return mouse(MouseAction::press, col, row, button, mods) &&
           mouse(MouseAction::release, col, row, button, mods);
}

}  // namespace vesk::pty

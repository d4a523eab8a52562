// Waiting on the screen while pumping the program's output.
#include "tests/driver/clock.h"
#include "tests/driver/session.h"

namespace vesk::pty {
namespace {

// The 64-bit type matters: a timeout in int milliseconds is multiplied by this, and an int product
// would overflow from 2148 ms upwards.
constexpr int64_t ms_ns = 1000000;
// A condition may hang on more than the screen (a file, a process): it is
// looked at again this often even when the program writes nothing.
constexpr int64_t recheck_ns = 10 * ms_ns;

// Rounds up, so a last fraction of a millisecond is still waited for as 1 instead of becoming 0
// and making the loop spin: 1 ns gives 1, 10000000 ns gives 10, and zero or less gives 0.
int ceil_ms(int64_t ns) { return ns <= 0 ? 0 : int((ns + ms_ns - 1) / ms_ns); }

}  // namespace

Outcome Session::fail(std::string why) const { return Outcome{false, why + "\n" + screen_->dump()}; }

// The condition is tested before the terminal and the clock. A condition that already holds
// therefore succeeds with a timeout of 0 or on a closed terminal, and whatever the last pump
// brought in still counts.
Outcome Session::wait_for(const std::function<bool()>& done, int timeout_ms, std::string_view what) {
    std::string name = what.empty() ? std::string("the condition") : std::string(what);
    int64_t deadline = now_ns() + timeout_ms * ms_ns;
    for (;;) {
        if (done()) return Outcome{true, {}};
        if (eof_ || master_ < 0) return fail("the terminal closed while waiting for " + name);
        int64_t left = deadline - now_ns();
        if (left <= 0)
            return fail("timed out after " + std::to_string(timeout_ms) + " ms waiting for " + name);
        // Sleeps for the shorter of the time left and the recheck interval: with 4 ms left it
        // pumps for 4, with 500 left for 10.
        pump(ceil_ms(left < recheck_ns ? left : recheck_ns));
    }
}

Outcome Session::wait_text(std::string_view needle, int timeout_ms) {
    return wait_for([&] { return screen_->contains(needle); }, timeout_ms,
                    "text \"" + std::string(needle) + "\"");
}

// Looks at the one row only, so the same text elsewhere on the screen does not end the wait.
Outcome Session::wait_row_text(int row, std::string_view needle, int timeout_ms) {
    return wait_for(
        [&] { return screen_->row_text(row).find(needle) != std::string::npos; }, timeout_ms,
        "text \"" + std::string(needle) + "\" on row " + std::to_string(row));
}

Outcome Session::wait_gone(std::string_view needle, int timeout_ms) {
    return wait_for([&] { return !screen_->contains(needle); }, timeout_ms,
                    "text \"" + std::string(needle) + "\" to go");
}

Outcome Session::wait_cursor(const Cursor& want, int timeout_ms) {
    Outcome o = wait_for([&] { return screen_->cursor() == want; }, timeout_ms,
                         "the cursor at row " + std::to_string(want.row) + ", column " + std::to_string(want.col) +
                             (want.visible ? ", shown" : ", hidden"));
    // On failure the cursor's actual place goes in front of the message, where it is read before
    // the long screen dump.
    if (!o) {
        Cursor c = screen_->cursor();
        o.detail = "the cursor is at row " + std::to_string(c.row) + ", column " + std::to_string(c.col) +
                   (c.visible ? ", shown\n" : ", hidden\n") + o.detail;
    }
    return o;
}

Outcome Session::wait_output(int timeout_ms) {
    return wait_for([&] { return bytes_since_mark() > 0; }, timeout_ms, "output since the mark");
}

// Silence is counted from the later of the call and the last byte, so a pause before the call
// earns nothing. With 200 ms of quiet wanted, a byte 50 ms after the call moves the end to 250 ms.
Outcome Session::wait_quiet(int quiet_ms, int timeout_ms) {
    int64_t start = now_ns();
    int64_t deadline = start + timeout_ms * ms_ns;
    for (;;) {
        int64_t from = last_byte_ns_ > start ? last_byte_ns_ : start;
        int64_t quiet_until = from + quiet_ms * ms_ns;
        int64_t t = now_ns();
        // A closed terminal can write no more and counts as quiet here, whereas wait_for reports
        // it as a failure.
        if (t >= quiet_until || eof_ || master_ < 0) return Outcome{true, {}};
        if (t >= deadline)
            return fail("output did not pause for " + std::to_string(quiet_ms) + " ms within " +
                        std::to_string(timeout_ms) + " ms");
        pump(ceil_ms((quiet_until < deadline ? quiet_until : deadline) - t));
    }
}

}  // namespace vesk::pty

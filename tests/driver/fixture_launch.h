// Shared by the driver's tests: launching the fixture program and reading
// its rows.
#pragma once

#include <string>
#include <vector>

#include "tests/driver/gtest_support.h"
#include "tests/driver/ptydriver.h"

namespace vesk::pty::testing {

inline Launch fixture_launch(std::vector<std::string> args = {}) {
    Launch l;
    l.program = VESK_FIXTURE_TTY;
    l.args = std::move(args);
    return l;
}

inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Starts the fixture and waits until it has drawn and heard the terminal's
// answers (its last query is the window size), and the frame that shows
// them has arrived whole (it ends by placing the cursor). Use with
// ASSERT_NO_FATAL_FAILURE.
inline void start_fixture(Session& s, const Launch& l) {
    ASSERT_EQ(s.start(l), 0) << s.error();
    ASSERT_TRUE(ok(s.wait_row_text(11, "winop 8;")));
    ASSERT_TRUE(ok(s.wait_cursor(Cursor{15, 30, false})));
}

// Waits until fixture row `row` reads exactly `text` (trailing blanks aside).
inline Outcome wait_row_is(Session& s, int row, const std::string& text, int timeout_ms = patience_ms) {
    return s.wait_for([&] { return trimmed(s.screen().row_text(row)) == text; }, timeout_ms,
                      "row " + std::to_string(row) + " to read \"" + text + "\"");
}

}  // namespace vesk::pty::testing

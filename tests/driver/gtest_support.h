// Lets a driver Outcome be asserted directly, its detail (reason and screen
// dump) becoming the failure message:
//   ASSERT_TRUE(ok(s.wait_text("File", 2000)));
// and a value read off the screen be compared once the program has drawn
// it:
//   EXPECT_TRUE(becomes(s, [&] { return s.screen().text(4, 32, 10); }, "Add window"));
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "tests/driver/session.h"

namespace vesk::pty {

inline void PrintTo(const Cursor& c, std::ostream* os) {
    *os << "row " << c.row << ", column " << c.col << (c.visible ? ", shown" : ", hidden");
}

inline ::testing::AssertionResult ok(const Outcome& o) {
    if (o.ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << o.detail;
}

// Passes as soon as get() == want; after timeout_ms the failure shows the
// last value beside the one wanted, and the screen.
template <class Get, class T>
::testing::AssertionResult becomes(Session& s, Get get, const T& want, int timeout_ms = patience_ms) {
    Outcome o = s.wait_for([&] { return get() == want; }, timeout_ms, "the value wanted");
    if (o.ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "wanted " << ::testing::PrintToString(want) << "\n   got "
                                         << ::testing::PrintToString(get()) << "\n"
                                         << o.detail;
}

}  // namespace vesk::pty

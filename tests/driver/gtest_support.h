// Lets a driver Outcome be asserted directly, its detail (reason and screen
// dump) becoming the failure message:
//   ASSERT_TRUE(ok(s.wait_text("File", 2000)));
#pragma once

#include <gtest/gtest.h>

#include "tests/driver/session.h"

namespace vesk::pty {

inline ::testing::AssertionResult ok(const Outcome& o) {
    if (o.ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << o.detail;
}

}  // namespace vesk::pty

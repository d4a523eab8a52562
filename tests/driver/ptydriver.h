// End-to-end test driver: a program on a pseudo-terminal, its output read
// through libvterm. Include this one header (and gtest_support.h in tests).
//
//   vesk::pty::Session s;
//   vesk::pty::Launch l{.program = path, .env = {"HOME=" + home}};
//   ASSERT_EQ(s.start(l), 0) << s.error();
//   ASSERT_TRUE(ok(s.wait_text("File", 5000)));
//   s.key("F10");
//   ASSERT_TRUE(ok(s.wait_row_text(1, "Open", 2000)));
//   EXPECT_EQ(s.screen().cell(0, 1).bg.index, 7);
//   s.key("Alt-X");
//   EXPECT_EQ(s.wait_exit(5000).code, 0);
#pragma once

#include "tests/driver/clock.h"
#include "tests/driver/keys.h"
#include "tests/driver/mouse.h"
#include "tests/driver/screen.h"
#include "tests/driver/session.h"

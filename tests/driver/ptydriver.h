// End-to-end test driver: a program on a pseudo-terminal, its output read
// through libvterm. Include this one header (and gtest_support.h in tests).
//
//   vesk::pty::Session s;
//   vesk::pty::Launch l{.program = path, .env = {"HOME=" + home}};
//   ASSERT_EQ(s.start(l), 0) << s.error();
//   ASSERT_TRUE(ok(s.wait_text("File")));
//   s.key("F10");
//   ASSERT_TRUE(ok(s.wait_row_text(1, "Open")));
//   EXPECT_TRUE(becomes(s, [&] { return s.screen().cell(0, 1).bg.index; }, 7));
//   s.key("Alt-X");
//   EXPECT_EQ(s.wait_exit(vesk::pty::patience_ms).code, 0);
//
// Every check of the screen waits for what it checks: a program draws a
// change in several writes, and on a busy machine the test may read the
// first of them before the rest. A wait returns as soon as its condition
// holds, so its generous default deadline costs nothing. A check that
// something did not happen comes after a wait for what shows the program
// got that far (the next key's effect, say), never after a pause.
#pragma once

#include "tests/driver/clock.h"
#include "tests/driver/keys.h"
#include "tests/driver/mouse.h"
#include "tests/driver/screen.h"
#include "tests/driver/session.h"

/*
 * Runs the real desktop in a pseudo-terminal and checks what it draws, how it answers keys,
 * resizes and signals, and what it leaves on the terminal at the end. Tests launch through
 * DesktopRun, wait for the first frame or a notice, then poll the emulated screen, because output
 * arrives at its own pace. The three tests of refused starts use DesktopRun only for its
 * directories and read exit status and standard error from runWithoutTerminal.
 */
#include "e2e_support.h"

#include <csignal>
#include <fstream>
#include <regex>
#include <sys/wait.h>

namespace {

using vesk::pty::Outcome;

// The status line once its clock is drawn whole.
Outcome waitClock(DesktopRun& run) {
    // The hour is padded with a space, so " 9:05:07 am" and "12:05:07 pm" both match; a clock
    // still being drawn does not, and the wait goes on.
    const std::regex clock("[A-Z][a-z][a-z] [0-9][0-9] [0-9]{4}  [ 1][0-9]:[0-5][0-9]:[0-5][0-9] [ap]m");
    return run.session.wait_for([&] { return std::regex_search(run.row(24), clock); }, vesk::pty::patience_ms,
                                "the date and time on the status line");
}

TEST(DesktopStart, ShowsTheDesktopWithMenuBarStatusLineAndClock) {
    DesktopRun run;
    ASSERT_EQ(run.start(), 0) << run.session.error();
    ASSERT_TRUE(ok(run.waitReady()));
    EXPECT_TRUE(ok(run.session.wait_row_text(0, "File  Layout")));
    EXPECT_TRUE(ok(run.session.wait_row_text(0, "Vesk Desktop 1.0")));
    EXPECT_TRUE(ok(run.session.wait_row_text(0, "Window  Help")));
    EXPECT_TRUE(ok(run.waitRowStarts(24, " Line = 1 ")));
    EXPECT_TRUE(ok(waitClock(run)));
    // A fresh configuration on a VGA is the metallic scheme: solid dark grey.
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().cell(5, 10).ch; }, U'\u2588'));
    EXPECT_EQ(run.session.screen().cell(5, 10).fg.index, 8);
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().cell(0, 5).bg.index; }, 7))
        << "menu bar in grey";
}

TEST(DesktopStart, TheClockRunsByItself) {
    DesktopRun run;
    ASSERT_EQ(run.start(), 0);
    ASSERT_TRUE(ok(run.waitReady()));
    ASSERT_TRUE(ok(waitClock(run)));
    // Eleven characters is the width of the time in waitClock's pattern, such as " 9:05:07 am". It
    // is taken only after waitClock succeeded, or the first drawing of the clock would count as a
    // change.
    std::string before = run.row(24).substr(67, 11);
    EXPECT_TRUE(ok(run.session.wait_for([&] { return run.row(24).substr(67, 11) != before; }, vesk::pty::patience_ms,
                                        "a new second")));
}

TEST(DesktopStart, AltKeysScrollTheViewport) {
    DesktopRun run;
    ASSERT_TRUE(ok(run.startEmpty()));
    // The steps run in one session and add up. Alt-PgDn moves by 12, half of 25 rows rounded down,
    // so 2 becomes 14. Alt-Down at 125 must stay put: if it went on to 126, the next Alt-PgUp
    // would show 114 instead of 113.
    struct Step {
        const char* key;
        int line;
    } steps[] = {{"Alt-Down", 2}, {"Alt-PgDn", 14}, {"Alt-End", 125}, {"Alt-Down", 125},
                 {"Alt-PgUp", 113}, {"Alt-Up", 112}, {"Alt-Home", 1}, {"Alt-Up", 1}};
    for (const Step& s : steps) {
        ASSERT_TRUE(run.session.key(s.key));
        // The closing space makes the number exact: " Line = 1 " is no prefix of " Line = 14 ".
        std::string want = " Line = " + std::to_string(s.line) + " ";
        ASSERT_TRUE(ok(run.waitRowStarts(24, want))) << s.key;
    }
}

TEST(DesktopStart, F10LeavesTheTerminalAsItWas) {
    DesktopRun run;
    ASSERT_EQ(run.start(), 0);
    ASSERT_TRUE(ok(run.waitReady()));
    EXPECT_TRUE(run.session.screen().alt_screen());
    ASSERT_TRUE(run.session.key("F10"));
    vesk::pty::ExitStatus status = run.session.wait_exit(vesk::pty::patience_ms);
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.code, 0);
    EXPECT_FALSE(run.session.screen().alt_screen());
    EXPECT_NE(run.row(0).find("user@host:~$"), std::string::npos) << run.session.screen().dump();
    EXPECT_TRUE(run.session.screen().cursor().visible);
    EXPECT_EQ(run.session.screen().mouse_mode(), 0) << "mouse reports off again";
}

TEST(DesktopStart, KillTermAlsoRestoresTheTerminal) {
    DesktopRun run;
    ASSERT_EQ(run.start(), 0);
    ASSERT_TRUE(ok(run.waitReady()));
    run.session.signal(SIGTERM);
    vesk::pty::ExitStatus status = run.session.wait_exit(vesk::pty::patience_ms);
    // The parent must see a death by SIGTERM and not an ordinary exit, although the terminal is
    // put back first.
    EXPECT_TRUE(status.signaled);
    EXPECT_EQ(status.signal, SIGTERM);
    EXPECT_FALSE(run.session.screen().alt_screen());
    EXPECT_NE(run.row(0).find("user@host:~$"), std::string::npos);
    EXPECT_TRUE(run.session.screen().cursor().visible);
}

TEST(DesktopStart, FiftyLinesInATallEnoughTerminal) {
    DesktopRun run;
    ASSERT_TRUE(ok(run.startEmpty(50)));
    EXPECT_TRUE(ok(run.waitRowStarts(49, " Line = 1 ")));
    ASSERT_TRUE(run.session.key("Alt-PgDn"));
    EXPECT_TRUE(ok(run.waitRowStarts(49, " Line = 26 ")));
    ASSERT_TRUE(run.session.key("Alt-End"));
    EXPECT_TRUE(ok(run.waitRowStarts(49, " Line = 100 ")));
}

TEST(DesktopStart, ATooSmallTerminalGetsANoticeUntilItGrows) {
    DesktopRun run;
    ASSERT_EQ(run.start(20, 70), 0);
    ASSERT_TRUE(ok(run.session.wait_text("needs a terminal of at least 80 x 24")));
    run.session.resize(25, 80);
    EXPECT_TRUE(ok(run.waitReady()));
    // Of 30 rows 5 are spare, halved down to 2; the status line, row 24 of the desktop's 25, thus
    // lands on terminal row 26.
    run.session.resize(30, 100);
    // Centred: two rows above, ten columns to the left.
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().text(26, 10, 10); }, " Line = 1 "));
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().text(2, 10, 7); }, " \xe2\x89\xa1 File"));
}

TEST(DesktopStart, WithoutATerminalItSaysSoAndFails) {
    DesktopRun home;  // a home directory of its own: the desktop locks its vesk.cfg
    PlainRun r = runWithoutTerminal({"HOME=" + home.home, "VESK=" + home.vesk});
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_NE(WEXITSTATUS(r.status), 0);
    EXPECT_NE(r.standardError.find("terminal"), std::string::npos) << r.standardError;
}

TEST(DesktopStart, InsufficientMemoryEndsWithCode1) {
    DesktopRun home;
    PlainRun r = runWithoutTerminal({"HOME=" + home.home, "VESK=" + home.vesk, "VESK_FARMEM=100000"});
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(WEXITSTATUS(r.status), 1);
    // The whole text is compared: this run has no terminal either, and a complaint about that
    // would break the match.
    EXPECT_EQ(r.standardError, "Insufficient memory to run Vesk\n");
}

TEST(DesktopStart, AMalformedSettingIsNamed) {
    DesktopRun home;
    PlainRun r = runWithoutTerminal({"HOME=" + home.home, "VESK=" + home.vesk, "VESK_DRIVES=Q=relative/path"});
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_NE(WEXITSTATUS(r.status), 0);
    EXPECT_NE(r.standardError.find("VESK_DRIVES"), std::string::npos) << r.standardError;
    EXPECT_EQ(std::count(r.standardError.begin(), r.standardError.end(), '\n'), 1) << r.standardError;
}

}  // namespace

namespace {

TEST(DesktopSignals, ACrashSignalStillRestoresTheTerminal) {
    DesktopRun run;
    ASSERT_TRUE(ok(run.startEmpty()));
    run.session.signal(SIGSEGV);
    vesk::pty::ExitStatus status = run.session.wait_exit(vesk::pty::patience_ms);
    // Killed by the signal, or (under a sanitizer) ended by its report.
    EXPECT_TRUE((status.signaled && status.signal == SIGSEGV) || (status.exited && status.code != 0));
    EXPECT_FALSE(run.session.screen().alt_screen());
    if (status.signaled) {
        EXPECT_NE(run.row(0).find("user@host:~$"), std::string::npos);
    }
}

TEST(DesktopSignals, AHangUpSavesTheConfiguration) {
    DesktopRun run;
    ASSERT_TRUE(ok(run.startEmpty()));
    ASSERT_TRUE(run.session.key("Alt-Down"));
    ASSERT_TRUE(ok(run.waitRowStarts(24, " Line = 2 ")));
    run.session.signal(SIGHUP);
    // The first desktop has to be gone before the next start, because a second one in the same
    // home directory is refused.
    EXPECT_TRUE(run.session.wait_exit(vesk::pty::patience_ms).signaled);
    ASSERT_EQ(run.start(), 0);
    EXPECT_TRUE(ok(run.waitRowStarts(24, " Line = 2 ")));
}

TEST(DesktopSignals, StoppedAndContinuedItComesBackWhole) {
    DesktopRun run;
    ASSERT_TRUE(ok(run.startEmpty()));
    run.session.signal(SIGTSTP);
    EXPECT_TRUE(ok(run.session.wait_for([&] { return !run.session.screen().alt_screen(); }, vesk::pty::patience_ms,
                                        "the shell's screen")));
    // As a shell does, continue it once it has stopped (it gives the
    // terminal back first, then stops).
    auto stopped = [&] {
        // Linux lists process number, name in parentheses and state first, as in "4711 (vesk) T",
        // where T means stopped. Reading by words needs a name without spaces. If the file cannot
        // be opened, state stays empty and the wait continues.
        std::ifstream stat("/proc/" + std::to_string(run.session.pid()) + "/stat");
        std::string pid, name, state;
        stat >> pid >> name >> state;
        return state == "T";
    };
    EXPECT_TRUE(ok(run.session.wait_for(stopped, vesk::pty::patience_ms, "the desktop to stop")));
    // Sent only once the stop is seen: a SIGCONT that came earlier would be spent, and the desktop
    // would then stop with nothing to wake it.
    run.session.signal(SIGCONT);
    EXPECT_TRUE(ok(run.session.wait_for(
        [&] { return run.session.screen().alt_screen() && run.row(24).rfind(" Line = 1 ", 0) == 0; },
        vesk::pty::patience_ms, "the desktop again")));
    ASSERT_TRUE(run.session.key("F10"));
    EXPECT_EQ(run.session.wait_exit(vesk::pty::patience_ms).code, 0);
}

}  // namespace

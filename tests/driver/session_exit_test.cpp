// How programs end under the driver: exit codes, signals, timeouts, the
// restored terminal, start failures, and nothing left running.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "tests/driver/fixture_launch.h"

namespace vesk::pty {
namespace {

using testing::fixture_launch;
using testing::start_fixture;

// start() feeds this straight to the screen, not through the pty, so nothing turns a bare newline
// into CR LF and the \r has to be written out.
constexpr const char* prompt = "user@host:~$ fixture\r\n";

struct LeaveCase {
    const char* key;
    std::vector<std::string> args;
    int code;
    bool restored;
};

TEST(DriverExit, LeavingTheProgramShowsTheNormalScreenAgain) {
    const LeaveCase cases[] = {
        {"q", {}, 0, true},
        {"q", {"--exit-code", "5"}, 5, true},
        {"x", {}, 7, false},  // exits without leaving the alternate screen
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.key);
        Session s;
        Launch l = fixture_launch(c.args);
        l.primary_text = prompt;
        // A fatal assertion inside a helper returns only from the helper; this wrapper stops the
        // test as well.
        ASSERT_NO_FATAL_FAILURE(start_fixture(s, l));
        ASSERT_NE(s.screen().primary_before_alt(), nullptr);
        EXPECT_EQ(s.screen().primary_before_alt()->row_text(0).rfind("user@host:~$ fixture", 0), 0u);
        ASSERT_TRUE(s.key(c.key));
        // wait_exit reads until the terminal closes, so the checks below see the screen after the
        // program's last bytes, including those that leave the alternate screen.
        ExitStatus st = s.wait_exit(patience_ms);
        EXPECT_EQ(st, (ExitStatus{true, false, c.code, 0, false})) << describe(st);
        EXPECT_FALSE(s.running());
        EXPECT_TRUE(s.closed());
        EXPECT_EQ(s.screen().alt_screen(), !c.restored);
        if (c.restored) {
            EXPECT_EQ(grid_diff(*s.screen().primary_before_alt(), s.screen().grab()), "");
            EXPECT_EQ(s.screen().mouse_mode(), 0);
        }
        // The child is already reaped, so this returns the stored status at once and the 10 ms are
        // not spent.
        EXPECT_EQ(s.wait_exit(10), st);  // the status is kept
    }
}

struct SignalCase {
    int sig;
    std::vector<std::string> args;
    int wait_ms;
    ExitStatus expected;
};

TEST(DriverExit, SignalsEndTheProgramAsExpected) {
    // An exit code of 143 is 128 plus SIGTERM's 15. In the last case the program ignores SIGTERM,
    // so the wait runs out and wait_exit kills it: the status then names SIGKILL, not the signal
    // sent here. That wait is spent in full on each run, hence the short 300 ms.
    const SignalCase cases[] = {
        {SIGTERM, {}, patience_ms, {true, false, 143, 0, false}},  // handled: restores, exits
        {SIGKILL, {}, patience_ms, {false, true, -1, SIGKILL, false}},
        {SIGUSR1, {}, patience_ms, {false, true, -1, SIGUSR1, false}},
        {SIGTERM, {"--ignore-term"}, 300, {false, true, -1, SIGKILL, true}},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(strsignal(c.sig));
        Session s;
        ASSERT_NO_FATAL_FAILURE(start_fixture(s, fixture_launch(c.args)));
        ASSERT_TRUE(s.signal(c.sig)) << s.error();
        ExitStatus st = s.wait_exit(c.wait_ms);
        EXPECT_EQ(st, c.expected) << describe(st);
        // A program killed outright cannot leave the alternate screen, so only the handled SIGTERM
        // is checked for it.
        if (c.sig == SIGTERM && !c.expected.timed_out) {
            EXPECT_FALSE(s.screen().alt_screen());
        }
        // signal() refuses once the child is reaped, because its pid may by then belong to another
        // process.
        EXPECT_FALSE(s.signal(SIGTERM));  // nothing left to signal
    }
}

struct StartFailureCase {
    std::string program;
    std::string cwd;
    int err;
};

TEST(DriverExit, StartFailuresAreReturnedNotThrown) {
    // mkstemp writes the final name into this array, so it cannot be a string literal. The file
    // gets no execute permission, which makes exec fail with EACCES.
    char file_template[] = "/tmp/vesk-driver-noexec-XXXXXX";
    int fd = mkstemp(file_template);
    ASSERT_GE(fd, 0);
    close(fd);
    // The PATH lookup fails before any fork. The bad directory is found only in the child, whose
    // chdir error travels back to start() through the report pipe.
    const StartFailureCase cases[] = {
        {"/nonexistent/program", "", ENOENT},
        {"vesk-no-such-program-on-path", "", ENOENT},
        {file_template, "", EACCES},
        {VESK_FIXTURE_TTY, "/nonexistent/dir", ENOENT},
    };
    for (const StartFailureCase& c : cases) {
        Session s;
        Launch l;
        l.program = c.program;
        l.cwd = c.cwd;
        EXPECT_EQ(s.start(l), c.err) << c.program;
        EXPECT_FALSE(s.error().empty());
        // This holds whether no child was forked or the failed child was already reaped. In both
        // cases the master descriptor is -1, so send() fails too.
        EXPECT_FALSE(s.running());
        EXPECT_FALSE(s.send("x"));
    }
    unlink(file_template);
}

TEST(DriverExit, EverythingWrittenBeforeExitIsRead) {
    Session s;
    Launch l;
    l.program = "/bin/sh";
    l.args = {"-c", "seq 1 3000; printf END"};
    ASSERT_EQ(s.start(l), 0) << s.error();
    ExitStatus st = s.wait_exit(patience_ms);
    EXPECT_EQ(st, (ExitStatus{true, false, 0, 0, false})) << describe(st);
    uint64_t expected = 3;  // END
    // One-digit numbers take 3 bytes each, four-digit ones 6. The sum is 27 + 360 + 4500 + 12006,
    // and END brings it to 16896.
    for (int i = 1; i <= 3000; ++i) expected += std::to_string(i).size() + 2;  // "\n" goes out as CR LF
    EXPECT_EQ(s.bytes_total(), expected);
    // END has no newline after it, so it stays on the bottom row of the 25, with 3000 just above.
    EXPECT_EQ(s.screen().text(24, 0, 3), "END") << s.screen().dump();
    EXPECT_EQ(testing::trimmed(s.screen().row_text(23)), "3000");
}

bool gone(pid_t pid) {
    // Signal 0 delivers nothing and only tests whether the pid exists. An error other than ESRCH,
    // such as a missing permission, means the process is still there.
    if (kill(pid, 0) != 0) return errno == ESRCH;
    // A killed orphan may linger as a zombie until its new parent reaps it.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    // The line begins like "123 (sleep) S", so splitting at spaces works for a command name
    // without spaces. If the file has just vanished, state stays empty and the answer is false;
    // the polling caller then asks again.
    std::string pid_field, comm, state;
    stat >> pid_field >> comm >> state;
    return state == "Z";
}

TEST(DriverExit, NothingIsLeftRunningAfterTheSession) {
    pid_t shell = -1, background = -1;
    {
        Session s;
        Launch l;
        l.program = "/bin/sh";
        // The closing wait keeps the shell alive until the Session is destroyed. A shell without
        // job control leaves sleep in its own process group, where the group kill reaches it.
        l.args = {"-c", "sleep 60 & echo bg=$!; wait"};
        ASSERT_EQ(s.start(l), 0) << s.error();
        ASSERT_TRUE(ok(s.wait_text("bg=")));
        shell = s.pid();
        background = std::stoi(s.screen().row_text(0).substr(3));
        // Without this check the test would also pass if sleep had never run.
        EXPECT_FALSE(gone(background));
    }
    // The destructor reaps the shell itself, so no polling is needed here.
    EXPECT_TRUE(gone(shell));
    // Killed with the process group; give its new parent time to reap it.
    for (int i = 0; i < patience_ms / 10 && !gone(background); ++i) usleep(10000);
    EXPECT_TRUE(gone(background));
}

}  // namespace
}  // namespace vesk::pty

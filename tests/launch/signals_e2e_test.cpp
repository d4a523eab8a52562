// No program runs twice: a restarted desktop that ends by a signal, or a
// desktop that crashes as it starts, never makes the command interpreter
// run the last command batch again; Ctrl-C typed during the hand-off ends
// nothing, and Ctrl-C stops a desktop that keeps failing.
#include "tests/launch/launch_fixture.h"

#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vesk::pty::ok;

// The entry's command counts its runs; vcom runs it itself, so no
// Ctrl-C can end it half way and every run leaves its line.
class CountingDesktop : public InstalledDesktop {
protected:
    std::string counter() { return work + "/count.txt"; }
    int runs() { return static_cast<int>(lines(counter()).size()); }
    void startCounting(bool direct = false) {
        ASSERT_NO_FATAL_FAILURE(startDesktop({}, direct));
        ASSERT_NO_FATAL_FAILURE(addEntry("Counter", "C:\\W", {"echo ran>> COUNT.TXT"}));
    }
    // Enter on the entry; the command ran and the desktop is back.
    void launchOnce() {
        int before = runs();
        int starts = desktopStarts();
        ASSERT_TRUE(run.session.key("Enter"));
        ASSERT_TRUE(ok(run.session.wait_for([&] { return runs() > before; }, vesk::pty::patience_ms, "the command to run")));
        ASSERT_TRUE(ok(waitDesktopStarts(starts + 1)));
    }
    // vesk.exe replaced by a program that crashes as it starts.
    void breakTheDesktop() {
        std::string desktop = run.vesk + "/vesk.exe";
        ASSERT_EQ(unlink(desktop.c_str()), 0);
        std::ofstream(desktop) << "#!/bin/sh\nkill -SEGV $$\n";
        chmod(desktop.c_str(), 0755);
    }
};

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class SignalledDesktop : public CountingDesktop, public testing::WithParamInterface<SignalCase> {};

TEST_P(SignalledDesktop, NeverRunsTheLastProgramAgain) {
    ASSERT_NO_FATAL_FAILURE(startCounting());
    ASSERT_NO_FATAL_FAILURE(launchOnce());
    EXPECT_EQ(runs(), 1);
    // The desktop started by $vesk.bat after the program ends by a signal.
    int starts = desktopStarts();
    int pid = desktopPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, GetParam().signal), 0);
    ASSERT_TRUE(ok(waitFor("Its last program is not run again.")));
    ASSERT_TRUE(ok(waitFor("Press any key to start Vesk again")));
    EXPECT_EQ(runs(), 1);
    run.session.type(" ");
    ASSERT_TRUE(ok(waitDesktopStarts(starts + 1)));
    EXPECT_EQ(runs(), 1) << "the desktop came back without running the program";
    // The cycle goes on as before.
    ASSERT_NO_FATAL_FAILURE(launchOnce());
    EXPECT_EQ(runs(), 2);
    ASSERT_TRUE(run.session.key("F10"));
    vesk::pty::ExitStatus status = run.session.wait_exit(vesk::pty::patience_ms);
    EXPECT_TRUE(status.exited) << vesk::pty::describe(status);
    EXPECT_EQ(status.code, 0);
    EXPECT_EQ(runs(), 2);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledDesktop,
                         testing::Values(SignalCase{"Kill", SIGKILL}, SignalCase{"Segfault", SIGSEGV},
                                         SignalCase{"Terminate", SIGTERM}, SignalCase{"HangUp", SIGHUP},
                                         SignalCase{"Interrupt", SIGINT}),
                         [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

TEST_F(CountingDesktop, ADesktopCrashingAtStartIsRestartedOnceThenTheCycleStops) {
    ASSERT_NO_FATAL_FAILURE(startCounting());
    ASSERT_NO_FATAL_FAILURE(breakTheDesktop());
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(ok(waitFor("Press any key to start Vesk again")));
    run.session.type(" ");
    ASSERT_TRUE(ok(waitFor("Vesk failed again, so the cycle stops here.")));
    vesk::pty::ExitStatus status = run.session.wait_exit(vesk::pty::patience_ms);
    EXPECT_TRUE(status.exited) << vesk::pty::describe(status);
    EXPECT_NE(status.code, 0);
    EXPECT_EQ(runs(), 1) << "the program ran once";
    EXPECT_FALSE(run.session.screen().alt_screen());
}

TEST_F(CountingDesktop, CtrlCStopsADesktopThatKeepsFailing) {
    ASSERT_NO_FATAL_FAILURE(startCounting());
    ASSERT_NO_FATAL_FAILURE(breakTheDesktop());
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(ok(waitFor("Press any key to start Vesk again")));
    run.session.send("\x03");
    vesk::pty::ExitStatus status = run.session.wait_exit(vesk::pty::patience_ms);
    EXPECT_TRUE(status.exited) << vesk::pty::describe(status);
    EXPECT_FALSE(run.session.screen().contains("Vesk failed again")) << "not started again";
    EXPECT_EQ(runs(), 1);
}

// Ctrl-C pressed again and again while the desktop hands over: typed
// into the desktop, into its terminal as it lets go, at the command
// interpreter between programs.
TEST_F(CountingDesktop, CtrlCDuringTheHandOverEndsNothing) {
    ASSERT_NO_FATAL_FAILURE(startCounting());
    for (int attempt = 0; attempt < 8; attempt++) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        int starts = desktopStarts();
        ASSERT_TRUE(run.session.key("Enter"));
        for (int i = 0; i <= attempt; i++) {
            run.session.send("\x03");
            run.session.pump(2);
        }
        ASSERT_TRUE(ok(run.session.wait_for([&] { return runs() == attempt + 1; }, vesk::pty::patience_ms, "the command to run")));
        ASSERT_TRUE(ok(waitDesktopStarts(starts + 1)));
        EXPECT_TRUE(run.session.running());
    }
    EXPECT_EQ(runs(), 8);
}

TEST_F(CountingDesktop, CtrlCWhenTheDesktopBecomesTheInterpreterEndsNothing) {
    ASSERT_NO_FATAL_FAILURE(startCounting(true));
    for (int attempt = 0; attempt < 4; attempt++) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        int starts = desktopStarts();
        ASSERT_TRUE(run.session.key("Enter"));
        for (int i = 0; i <= attempt; i++) {
            run.session.send("\x03");
            run.session.pump(2);
        }
        ASSERT_TRUE(ok(run.session.wait_for([&] { return runs() == attempt + 1; }, vesk::pty::patience_ms, "the command to run")));
        ASSERT_TRUE(ok(waitDesktopStarts(starts + 1)));
    }
    EXPECT_EQ(runs(), 4);
}

}  // namespace

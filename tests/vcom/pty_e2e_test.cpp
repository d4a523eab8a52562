// vcom on a pseudo-terminal: programs on a pty of their own, passed
// through, resized, interrupted; the screen image matches the terminal.
#include "tests/driver/gtest_support.h"
#include "tests/driver/ptydriver.h"
#include "tests/vcom/vcom_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using vesk::pty::Launch;
using vesk::pty::ok;
using vesk::pty::Session;

Launch launchIn(const VcomTree& tree, std::vector<std::string> args) {
    Launch l;
    l.program = VCOM_BINARY;
    l.args = std::move(args);
    l.env = {"HOME=" + tree.home, "VESK_DRIVES=D=" + tree.drive, "VESK_PC=" + tree.pc};
    l.cwd = tree.home;
    return l;
}

// Whether a process below `pid` runs the program `name` (by its command
// name, which exec sets).
bool runsBelow(int pid, const std::string& name) {
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    for (int child; children >> child;) {
        std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
        std::string command;
        std::getline(comm, command);
        if (command == name || runsBelow(child, name)) return true;
    }
    return false;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Typed lines echo on the terminal as soon as they are typed: wait until
// vcom prompts again below `row` before typing the next one.
vesk::pty::Outcome waitForPrompt(Session& s, int row) {
    return s.wait_for(
        [&] {
            vesk::pty::Cursor c = s.screen().cursor();
            return c.row > row && c.col == 4 && trimmed(s.screen().row_text(c.row)) == "C:\\>";
        },
        vesk::pty::patience_ms, "the prompt below row " + std::to_string(row));
}

// The saved DOS screen is what the terminal shows, row for row (its first
// 80 columns).
void expectImageMatchesScreen(const VcomTree& tree, Session& s) {
    SavedScreen image = readSavedScreen(tree.pc + "/screen");
    ASSERT_EQ(image.rows, s.screen().rows());
    for (int r = 0; r < image.rows; r++)
        EXPECT_EQ(image.lines[static_cast<size_t>(r)], trimmed(s.screen().text(r, 0, 80))) << "row " << r;
    EXPECT_EQ(image.cursorRow, s.screen().cursor().row);
}

TEST(VcomPty, FullScreenProgramResizeAndTheImage) {
    VcomTree tree;
    Session s;
    ASSERT_EQ(s.start(launchIn(tree, {})), 0) << s.error();
    ASSERT_TRUE(ok(waitForPrompt(s, -1)));
    s.type("echo before\n");
    ASSERT_TRUE(ok(waitForPrompt(s, 0)));
    EXPECT_EQ(trimmed(s.screen().row_text(1)), "before");
    s.type(std::string(VCOM_PROBE) + "\n");
    ASSERT_TRUE(ok(s.wait_text("probe 25x80 tty")));
    EXPECT_TRUE(s.screen().alt_screen());
    ASSERT_TRUE(s.resize(30, 100));
    ASSERT_TRUE(ok(s.wait_text("probe 30x100 tty")));
    s.type("q");
    ASSERT_TRUE(ok(s.wait_text("probe done")));
    ASSERT_TRUE(ok(waitForPrompt(s, 3)));
    EXPECT_FALSE(s.screen().alt_screen());
    EXPECT_TRUE(s.screen().contains("before"));

    SavedScreen image = readSavedScreen(tree.pc + "/screen");
    EXPECT_EQ(image.rows, 30);
    EXPECT_TRUE(image.contains("C:\\>echo before"));
    EXPECT_TRUE(image.contains("probe done"));
    EXPECT_FALSE(image.contains("probe 30x100"));  // that was the alternate screen

    s.type("exit 4\n");
    EXPECT_EQ(s.wait_exit(vesk::pty::patience_ms).code, 4);
    ASSERT_NO_FATAL_FAILURE(expectImageMatchesScreen(tree, s));
}

TEST(VcomPty, CtrlCReachesTheProgramNotTheInterpreter) {
    VcomTree tree;
    Session s;
    ASSERT_EQ(s.start(launchIn(tree, {})), 0) << s.error();
    ASSERT_TRUE(ok(waitForPrompt(s, -1)));
    s.type("sleep 30\n");
    // Ctrl-C once sleep runs: before, the interpreter would read it.
    ASSERT_TRUE(ok(s.wait_for([&] { return runsBelow(s.pid(), "sleep"); }, vesk::pty::patience_ms, "sleep to run")));
    s.send("\x03");
    ASSERT_TRUE(ok(waitForPrompt(s, 0)));
    s.type("echo alive\n");
    ASSERT_TRUE(ok(s.wait_text("alive")));
    s.type("exit\n");
    EXPECT_EQ(s.wait_exit(vesk::pty::patience_ms).code, 130);  // the last program's end
}

TEST(VcomPty, DesktopCycleOnATerminal) {
    VcomTree tree;
    // The desktop's part of the cycle: prints, rewrites $zq.bat, ends.
    tree.write("home/vesk/vesk.exe", R"SH(#!/bin/sh
cd "$(dirname "$0")"
n=$(cat count 2>/dev/null || echo 0); n=$((n+1)); echo $n > count
printf 'C:\\VESK\n' > "$VESK_PC/curdir"
echo "desktop start $n"
if [ "$1" != "-" ]; then
  printf '@echo off\r\ncls\r\ncall echo program one\r\nC:\r\ncd \\VESK\r\n$vesk.bat\r\n' > '$zq.bat'
  printf '@echo off\r\nvesk -\r\n$zq.bat\r\n' > '$vesk.bat'
  printf '$\000z\000q\000\r\000' > "$VESK_PC/keybuf"
elif [ $n -lt 4 ]; then
  printf '@echo off\r\ncall echo program %s\r\nC:\r\ncd \\VESK\r\n$vesk.bat\r\n' $n > '$zq.bat'
else
  printf '@echo off\r\nC:\r\ncd \\\r\n' > '$zq.bat'
fi
echo "$$ run" > "$VESK_PC/launch"
)SH",
               true);
    tree.write("home/zq.bat", dosLines("@echo off\nC:\\VESK\\VESK.EXE\n"));
    Session s;
    ASSERT_EQ(s.start(launchIn(tree, {"zq.bat"})), 0) << s.error();
    vesk::pty::ExitStatus status = s.wait_exit(vesk::pty::patience_ms);
    EXPECT_EQ(status.code, 0) << vesk::pty::describe(status) << s.screen().dump();
    // cls cleared the first desktop's text and the stuffed line.
    EXPECT_EQ(trimmed(s.screen().row_text(0)), "program one");
    EXPECT_EQ(trimmed(s.screen().row_text(1)), "desktop start 2");
    EXPECT_EQ(trimmed(s.screen().row_text(2)), "program 2");
    EXPECT_EQ(trimmed(s.screen().row_text(5)), "desktop start 4");
    ASSERT_NO_FATAL_FAILURE(expectImageMatchesScreen(tree, s));
}

}  // namespace

// A desktop that says so as it ends ("run direct") has its restart run on
// the interpreter's own terminal, with no relay in between; one that
// dies there leaves no mode of its own behind, and its restart goes back
// to a relay. The DOS screen image stays what the terminal shows.
TEST(VcomPty, ARestartTheDesktopAllowsRunsOnTheTerminalItself) {
    VcomTree tree;
    tree.write("home/vesk/vesk.exe", R"SH(#!/bin/sh
cd "$(dirname "$0")"
n=$(cat count 2>/dev/null || echo 0); n=$((n+1)); echo $n > count
if [ "$(readlink /proc/$PPID/fd/0)" = "$(readlink /proc/self/fd/0)" ]; then where=shared; else where=own; fi
echo "$n $where" >> ../log.txt
printf 'C:\\VESK\n' > "$VESK_PC/curdir"
if [ "$1" != "-" ]; then
  printf '@echo off\r\ncls\r\ncall echo program one\r\nC:\r\ncd \\VESK\r\n$vesk.bat\r\n' > '$zq.bat'
  printf '@echo off\r\nvesk -\r\n$zq.bat\r\n' > '$vesk.bat'
  printf '$\000z\000q\000\r\000' > "$VESK_PC/keybuf"
  echo "$$ run direct" > "$VESK_PC/launch"
elif [ $n -eq 2 ]; then
  printf '\033[?1049h\033[?1003h\033[?25lthe desktop on the alternate screen'
  printf '@echo off\r\ncall echo program two\r\nC:\r\ncd \\VESK\r\n$vesk.bat\r\n' > '$zq.bat'
  printf '\033[?25h\033[?1003l\033[?1049l'
  echo "$$ run direct" > "$VESK_PC/launch"
elif [ $n -eq 3 ]; then
  stty raw -echo
  printf '\033[?1049h\033[?1003h\033[?25lthe desktop about to die'
  kill -KILL $$
else
  printf '@echo off\r\nC:\r\ncd \\\r\n' > '$zq.bat'
  echo "$$ run" > "$VESK_PC/launch"
fi
)SH",
               true);
    tree.write("home/zq.bat", dosLines("@echo off\nC:\\VESK\\VESK.EXE\n"));
    Session s;
    ASSERT_EQ(s.start(launchIn(tree, {"zq.bat"})), 0) << s.error();
    ASSERT_TRUE(ok(s.wait_text("Press any key to start Vesk again", 10000)));
    EXPECT_FALSE(s.screen().alt_screen()) << s.screen().dump();
    EXPECT_TRUE(s.screen().cursor().visible);
    EXPECT_TRUE(s.screen().contains("Vesk was ended by signal 9"));
    s.type("x");
    vesk::pty::ExitStatus status = s.wait_exit(10000);
    EXPECT_EQ(status.code, 0) << vesk::pty::describe(status) << s.screen().dump();
    EXPECT_EQ(tree.read("home/log.txt"), "1 own\n2 shared\n3 shared\n4 own\n");
    EXPECT_EQ(trimmed(s.screen().row_text(0)), "program one");
    EXPECT_EQ(trimmed(s.screen().row_text(1)), "program two");
    EXPECT_FALSE(s.screen().contains("the desktop"));
    ASSERT_NO_FATAL_FAILURE(expectImageMatchesScreen(tree, s));
}

// A desktop stand-in that says its launches on the hand-off channel: the
// token and where it left the system as one message, then lingers, as a
// desktop does while the kernel takes it apart, until the program has
// run. Its third start names another process in its message; the fourth
// leaves the files instead.
namespace {

const char* channelDesktop = R"SH(#!/bin/sh
cd "$(dirname "$0")"
n=$(cat count 2>/dev/null || echo 0); n=$((n+1)); echo $n > count
echo "desktop $n ${VESK_HANDOFF:+with a channel}" >> ../log.txt
[ -f '$vesk.bat' ] || printf '@echo off\r\nvesk -\r\n$zq.bat\r\n' > '$vesk.bat'
[ "$1" = "-" ] || printf '$\000z\000q\000\r\000' > "$VESK_PC/keybuf"
if [ $n -lt 4 ]; then
  printf '@echo off\r\nD:\r\ncall C:\\VESK\\PROGRAM\r\nC:\r\ncd \\VESK\r\n$vesk.bat\r\n' > '$zq.bat'
  pid=$$; [ $n -eq 3 ] && pid=1
  rm -f ../ran
  printf '%s run direct\nC:\\VESK\nD:\\SUB\n\n' $pid > /proc/self/fd/$VESK_HANDOFF
  exec </dev/null >/dev/null 2>&1
  trap '' HUP  # the hang-up of its relay's pty no longer reaches an ending process
  if [ $n -eq 3 ]; then sleep 0.3; else
    i=0; while [ ! -f ../ran ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done
    sleep 0.2
  fi
  echo "desktop $n gone" >> ../log.txt
else
  printf '@echo off\r\n' > '$zq.bat'
  printf 'C:\\VESK\n' > "$VESK_PC/curdir"
  echo "$$ run" > "$VESK_PC/launch"
fi
)SH";

const char* channelProgram = R"SH(#!/bin/sh
echo "program in $(pwd) ${VESK_HANDOFF-without a channel}" >> "$HOME/log.txt"
touch "$HOME/ran"
)SH";

}  // namespace

// The batch goes on from the message, on a relay and on the terminal
// itself alike: the program runs in the directory the message left drive
// D: in while the desktop is still ending (it waits for the program), and
// the next desktop starts only once the last one has ended. A message
// that names another process is no token: the desktop is started once more.
TEST(VcomPty, ALaunchSaidOnTheChannelRunsBesideTheDesktopsEnd) {
    VcomTree tree;
    tree.write("home/vesk/vesk.exe", channelDesktop, true);
    tree.write("home/vesk/program.exe", channelProgram, true);
    tree.write("home/zq.bat", dosLines("@echo off\nC:\\VESK\\VESK.EXE\n"));
    tree.write("d/sub/.keep", "");
    Session s;
    ASSERT_EQ(s.start(launchIn(tree, {"zq.bat"})), 0) << s.error();
    ASSERT_TRUE(ok(s.wait_text("Press any key to start Vesk again", 10000))) << tree.read("home/log.txt");
    EXPECT_TRUE(s.screen().contains("$zq.bat was not written for this start of Vesk")) << s.screen().dump();
    s.type("x");
    vesk::pty::ExitStatus status = s.wait_exit(10000);
    EXPECT_EQ(status.code, 0) << vesk::pty::describe(status) << s.screen().dump();
    std::string ran = "program in " + tree.drive + "/sub without a channel\n";
    EXPECT_EQ(tree.read("home/log.txt"), "desktop 1 with a channel\n" + ran + "desktop 1 gone\n" +
                                             "desktop 2 with a channel\n" + ran + "desktop 2 gone\n" +
                                             "desktop 3 with a channel\ndesktop 3 gone\ndesktop 4 with a channel\n");
    EXPECT_FALSE(tree.exists("pc/launch"));
}

// The pty a launch's program runs on is made while the desktop runs, at
// the size the terminal had then: the program still sees the size the
// terminal has when it starts.
TEST(VcomPty, AProgramLaunchedAfterAResizeSeesTheNewSize) {
    VcomTree tree;
    tree.write("home/vesk/vesk.exe", R"SH(#!/bin/sh
cd "$(dirname "$0")"
n=$(cat count 2>/dev/null || echo 0); n=$((n+1)); echo $n > count
printf 'C:\\VESK\n' > "$VESK_PC/curdir"
[ -f '$vesk.bat' ] || printf '@echo off\r\nvesk -\r\n$zq.bat\r\n' > '$vesk.bat'
if [ $n -lt 3 ]; then
  if [ $n -eq 2 ]; then
    touch ../waiting
    i=0; while [ ! -f ../resized ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i+1)); done
  fi
  printf '@echo off\r\ncall C:\\VESK\\SIZE\r\nC:\r\ncd \\VESK\r\n$vesk.bat\r\n' > '$zq.bat'
  [ "$1" = "-" ] || printf '$\000z\000q\000\r\000' > "$VESK_PC/keybuf"
  echo "$$ run direct" > "$VESK_PC/launch"
else
  printf '@echo off\r\n' > '$zq.bat'
  echo "$$ run" > "$VESK_PC/launch"
fi
)SH",
               true);
    tree.write("home/vesk/size.exe", "#!/bin/sh\nstty size >> \"$HOME/sizes.txt\"\n", true);
    tree.write("home/zq.bat", dosLines("@echo off\nC:\\VESK\\VESK.EXE\n"));
    Session s;
    ASSERT_EQ(s.start(launchIn(tree, {"zq.bat"})), 0) << s.error();
    ASSERT_TRUE(ok(s.wait_for([&] { return tree.exists("home/waiting"); }, vesk::pty::patience_ms, "the restart")));
    ASSERT_TRUE(s.resize(30, 100));
    tree.write("home/resized", "");
    vesk::pty::ExitStatus status = s.wait_exit(vesk::pty::patience_ms);
    EXPECT_EQ(status.code, 0) << vesk::pty::describe(status) << s.screen().dump();
    EXPECT_EQ(tree.read("home/sizes.txt"), "25 80\n30 100\n");
}

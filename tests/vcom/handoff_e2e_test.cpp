// The hand-off with the desktop: stuffed keys, $zq.bat rewritten while
// $vesk.bat runs, the DOS screen image and the PC state directory.
#include "tests/vcom/vcom_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// Bytes as octal escapes for a shell's printf.
std::string printfEscapes(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        char e[8];
        std::snprintf(e, sizeof e, "\\%03o", c);
        out += e;
    }
    return out;
}

// A stand-in for the desktop as the hand-off sees it: it goes to its home
// directory (and says so in $VESK_PC/curdir, as the system's current
// directory), writes $zq.bat and $vesk.bat, stuffs "$zq" and Enter on its
// first start and ends; later starts ("vesk -") rewrite $zq.bat without
// stuffing; the third writes the closing batch.
const char* fakeDesktop = R"SH(#!/bin/sh
cd "$(dirname "$0")"
n=$(cat count 2>/dev/null || echo 0); n=$((n+1)); echo $n > count
echo "desktop $n $*" >> ../log.txt
printf 'C:\\VESK\n' > "$VESK_PC/curdir"
if [ "$1" != "-" ]; then
  printf '@echo off\r\ncls\r\nD:\r\ncd \\SUB\r\ncall echo launched first\r\nC:\r\ncd \\VESK\r\n$vesk.bat\r\n' > '$zq.bat'
  [ -f '$vesk.bat' ] || printf '@echo off\r\nvesk -\r\n$zq.bat\r\n' > '$vesk.bat'
  printf '$\000z\000q\000\r\000' > "$VESK_PC/keybuf"
elif [ $n -lt 3 ]; then
  printf '@echo off\r\nD:\r\ncd \\SUB\r\ncall pwd\r\nC:\r\ncd \\VESK\r\n$vesk.bat\r\n' > '$zq.bat'
else
  printf '@echo off\r\nD:\r\ncd \\\r\n' > '$zq.bat'
fi
echo "$$ run" > "$VESK_PC/launch"
)SH";

TEST(VcomHandoff, DesktopCycleThroughRewrittenBatches) {
    VcomTree tree;
    tree.write("home/vesk/vesk.exe", fakeDesktop, true);
    tree.write("home/zq.bat", dosLines("@echo off\nC:\\VESK\\VESK.EXE\n"));
    tree.write("d/sub/.keep", "");
    VcomResult r = runVcom({"zq.bat"}, tree.environment(), tree.home);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The stuffed line runs from the directory the desktop left: C:\VESK.
    EXPECT_NE(r.out.find("C:\\VESK>$zq\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("launched first\n" + tree.drive + "/sub\n"), std::string::npos) << r.out;
    EXPECT_EQ(tree.read("home/log.txt"), "desktop 1 \ndesktop 2 -\ndesktop 3 -\n");
    // The closing batch left the system on D:\.
    EXPECT_EQ(tree.read("pc/curdir").compare(0, 4, "D:\\\n"), 0) << tree.read("pc/curdir");
    EXPECT_FALSE(tree.exists("pc/keybuf"));
}

// A desktop stand-in that notes the watch instance it was handed (its
// number and what it is) and runs program.exe at each of two launches.
const char* watchNotingDesktop = R"SH(#!/bin/sh
cd "$(dirname "$0")"
n=$(cat count 2>/dev/null || echo 0); n=$((n+1)); echo $n > count
w=none; [ -n "$VESK_WATCHES" ] && w="$VESK_WATCHES $(readlink /proc/self/fd/$VESK_WATCHES)"
echo "desktop $n $w" >> ../log.txt
printf 'C:\\VESK\n' > "$VESK_PC/curdir"
if [ $n -lt 3 ]; then
  printf '@echo off\r\ncall program\r\nC:\r\ncd \\VESK\r\n$vesk.bat\r\n' > '$zq.bat'
  [ -f '$vesk.bat' ] || printf '@echo off\r\nvesk -\r\n$zq.bat\r\n' > '$vesk.bat'
else
  printf '@echo off\r\n' > '$zq.bat'
fi
[ "$1" = "-" ] || printf '$\000z\000q\000\r\000' > "$VESK_PC/keybuf"
echo "$$ run" > "$VESK_PC/launch"
)SH";

const char* watchNotingProgram = R"SH(#!/bin/sh
held=$(sed -n 1p "$HOME/log.txt" | cut -d' ' -f3)
if [ -e "/proc/$$/fd/$held" ]; then echo "program holds $held" >> "$HOME/log.txt"
else echo "program ${VESK_WATCHES-none}" >> "$HOME/log.txt"; fi
)SH";

// The interpreter keeps the desktop's watch instance: every start of the
// desktop inherits the same one, and no other program gets it.
TEST(VcomHandoff, EveryStartOfTheDesktopInheritsOneWatchInstance) {
    VcomTree tree;
    tree.write("home/vesk/vesk.exe", watchNotingDesktop, true);
    tree.write("home/vesk/program.exe", watchNotingProgram, true);
    tree.write("home/zq.bat", dosLines("@echo off\nC:\\VESK\\VESK.EXE\n"));
    VcomResult r = runVcom({"zq.bat"}, tree.environment(), tree.home);
    EXPECT_EQ(r.code, 0) << r.err;
    std::string log = tree.read("home/log.txt");
    size_t space = log.find(' ', sizeof "desktop 1");
    ASSERT_NE(space, std::string::npos) << log;
    std::string fd = log.substr(sizeof "desktop 1", space - sizeof "desktop 1");
    std::string start = fd + " anon_inode:inotify\n";
    EXPECT_EQ(log, "desktop 1 " + start + "program none\ndesktop 2 " + start + "program none\ndesktop 3 " + start);
}

TEST(VcomHandoff, StuffedLinesAfterACommandLineRunAsTyped) {
    VcomTree tree;
    tree.write("home/stuff.exe",
               "#!/bin/sh\nprintf '" + printfEscapes(keyWords("echo from the buffer\rcd D:\\\rD:\r")) +
                   "' > \"$VESK_PC/keybuf\"\n",
               true);
    VcomResult r = runVcom({"/c", "stuff"}, tree.environment(), tree.home);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("C:\\>echo from the buffer\nfrom the buffer\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("C:\\>D:\n"), std::string::npos) << r.out;
    EXPECT_EQ(tree.read("pc/curdir").compare(0, 4, "D:\\\n"), 0);
}

TEST(VcomHandoff, ScreenImageHoldsWhatProgramsPrinted) {
    VcomTree tree;
    tree.write("home/main.bat", dosLines("@echo off\necho from echo\nprintf \"line one\\nline two\\n\"\n"));
    VcomResult r = runVcom({"main.bat"}, tree.environment(), tree.home);
    ASSERT_EQ(r.code, 0) << r.err;
    SavedScreen s = readSavedScreen(tree.pc + "/screen");
    ASSERT_EQ(s.rows, 25);
    EXPECT_EQ(s.columns, 80);
    ASSERT_GE(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[0], "from echo");
    EXPECT_EQ(s.lines[1], "line one");
    EXPECT_EQ(s.lines[2], "line two");
    EXPECT_EQ(s.cursorRow, 3);
    EXPECT_EQ(s.cursorColumn, 0);

    // The next interpreter starts from that image: chained programs keep
    // what was on the screen; cls clears it.
    r = runVcom({"/c", "echo later"}, tree.environment(), tree.home);
    s = readSavedScreen(tree.pc + "/screen");
    ASSERT_GE(s.lines.size(), 4u);
    EXPECT_EQ(s.lines[0], "from echo");
    EXPECT_EQ(s.lines[3], "later");
    r = runVcom({"/c", "cls"}, tree.environment(), tree.home);
    s = readSavedScreen(tree.pc + "/screen");
    EXPECT_FALSE(s.contains("from echo"));
    EXPECT_EQ(s.cursorRow, 0);
}

TEST(VcomHandoff, PrivateStateDirectoryWhenNoneIsGiven) {
    VcomTree tree;
    tree.write("run/.keep", "");
    std::vector<std::string> env = tree.environment();
    setEnv(env, "VESK_PC", "");
    setEnv(env, "XDG_RUNTIME_DIR", tree.root + "/run");
    tree.write("home/main.bat", dosLines("@echo off\necho hi\nsh -c \"echo $VESK_PC; ls $VESK_PC\"\n"));
    VcomResult r = runVcom({"main.bat"}, env, tree.home);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.compare(0, tree.root.size() + 16, "hi\n" + tree.root + "/run/vesk-pc-"), 0) << r.out;
    // The screen was saved there before the program ran; all of it goes.
    EXPECT_NE(r.out.find("screen"), std::string::npos) << r.out;
    std::vector<std::string> left;
    if (DIR* d = opendir((tree.root + "/run").c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') left.push_back(e->d_name);
        closedir(d);
    }
    EXPECT_TRUE(left.empty()) << left.front();
}

// An interpreter killed outright leaves its private directory; the next
// start removes those whose interpreter is gone, and only those.
TEST(VcomHandoff, TheNextStartRemovesThePrivateDirectoriesOfKilledInterpreters) {
    VcomTree tree;
    tree.write("run/.keep", "");
    std::string run = tree.root + "/run";
    std::vector<std::string> env = tree.environment();
    setEnv(env, "VESK_PC", "");
    setEnv(env, "XDG_RUNTIME_DIR", run);
    // Killed for real: the program kills the interpreter whose directory
    // it was given (its name carries the interpreter's process id).
    tree.write("home/die.bat",
               dosLines("@echo off\necho before\nsh -c \"p=${VESK_PC##*/vesk-pc-}; kill -KILL ${p%%-*}\"\n"));
    VcomResult killed = runVcom({"die.bat"}, env, tree.home);
    ASSERT_EQ(killed.code, 128 + SIGKILL) << killed.err;
    auto entries = [&] {
        std::vector<std::string> names;
        if (DIR* d = opendir(run.c_str())) {
            while (dirent* e = readdir(d))
                if (e->d_name[0] != '.') names.push_back(e->d_name);
            closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    ASSERT_EQ(entries().size(), 1u) << "the killed interpreter's directory is left: " << killed.out << killed.err;
    // Others beside it: one of a live interpreter (this test), one whose
    // name is not of the form, and a link named like a leftover.
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    std::string live = "vesk-pc-" + std::to_string(getpid()) + "-live00";
    std::string stranger = "vesk-pc-mine";
    std::string link = "vesk-pc-" + std::to_string(gone) + "-link00";
    std::string deadTwo = "vesk-pc-" + std::to_string(gone) + "-dead00";
    tree.write("run/" + live + "/screen", "x");
    tree.write("run/" + stranger + "/screen", "x");
    tree.write("run/" + deadTwo + "/keybuf", "x");
    tree.write("elsewhere/keep", "x");
    ASSERT_EQ(symlink((tree.root + "/elsewhere").c_str(), (run + "/" + link).c_str()), 0);
    VcomResult next = runVcom({"/c", "echo again"}, env, tree.home);
    EXPECT_EQ(next.code, 0) << next.err;
    std::vector<std::string> want = {link, live, stranger};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(entries(), want);
    EXPECT_TRUE(tree.exists("elsewhere/keep")) << "a link is never followed";
}

}  // namespace

// The hand-off when something goes wrong: a command that would be cut
// short is not run, a picked NUL.TXT is the file, a full disk or a failed
// write never breaks the cycle and never starts anything half prepared,
// and a home directory that cannot be one is refused at start.
#include "tests/launch/launch_fixture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vesk::pty::ok;

class HandOff : public InstalledDesktop {
protected:
    std::string counter() { return work + "/count.txt"; }
    int runs() { return static_cast<int>(lines(counter()).size()); }
    // The launch did not happen: a message says why, the desktop goes on.
    void expectRefused(const std::string& message, int runsBefore) {
        ASSERT_TRUE(ok(waitFor(message)));
        EXPECT_TRUE(run.session.screen().alt_screen()) << "still the desktop";
        EXPECT_EQ(runs(), runsBefore);
        run.session.key("Enter");  // the message's "Press any key"
        ASSERT_TRUE(ok(waitGone(message)));
    }
    void launchOnce() {
        int before = runs();
        int starts = desktopStarts();
        ASSERT_TRUE(run.session.key("Enter"));
        ASSERT_TRUE(
            ok(run.session.wait_for([&] { return runs() > before; }, vesk::pty::patience_ms, "the command to run")));
        ASSERT_TRUE(ok(waitDesktopStarts(starts + 1)));
    }
    // Answers one "Enter value" form of an argument that has no values.
    void typeValue(const std::string& prompt, const std::string& value) {
        ASSERT_TRUE(ok(waitFor(prompt)));
        run.session.type(value);
        run.session.key("Enter");
        ASSERT_TRUE(ok(waitGone(prompt)));
    }
    // The creation of an entry asks how each argument is defined: typed
    // at launch, titled by `prompt`.
    void defineTypedArgument(int n, const std::string& prompt) {
        ASSERT_TRUE(ok(waitFor("Indicate how %" + std::to_string(n) + " should be defined?")));
        run.session.type(prompt);
        run.session.keys("Tab Tab Tab Enter");  // " Undefined "
        ASSERT_TRUE(ok(waitGone("Indicate how %" + std::to_string(n))));
    }
    const std::string restartBatch = "@echo off\r\nvesk -\r\n$zq.bat\r\n";
};

TEST_F(HandOff, ACommandThatWouldBeCutShortIsNotRun) {
    // Cut at 127 characters the line would end "rm -rf ... C:\W\CLIENTS".
    mkdir((work + "/clients").c_str(), 0755);
    mkdir((work + "/clients/old").c_str(), 0755);
    std::ofstream(work + "/clients/keep.txt") << "keep me\n";
    std::ofstream(work + "/clients/old/2019.txt") << "old\n";
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_TRUE(run.session.key("Alt-L"));
    ASSERT_TRUE(ok(waitFor("Menu entries")));
    run.session.type("ma");
    ASSERT_TRUE(ok(waitFor("Select a program")));
    run.session.key("Esc");
    ASSERT_TRUE(ok(waitFor("CREATE A MENU ENTRY")));
    run.session.type("Tidy");
    run.session.key("Tab");
    run.session.type("C:\\W");
    run.session.key("Tab");
    run.session.type("rm -rf %1 %2 %3 C:\\W\\CLIENTS\\OLD");
    run.session.keys("Tab Enter");
    for (int n = 1; n <= 3; n++) ASSERT_NO_FATAL_FAILURE(defineTypedArgument(n, "Path " + std::to_string(n)));
    ASSERT_TRUE(ok(waitGone("CREATE A MENU ENTRY")));
    // 5 + 7 + 43 + 1 + 43 + 1 + 14 + 1 + 12 = 127: the cut falls after CLIENTS.
    std::string first = "C:\\W\\NONE1\\" + std::string(32, 'A');
    std::string second = "C:\\W\\NONE2\\" + std::string(32, 'B');
    std::string third = "C:\\W\\NONE3\\CC";
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_NO_FATAL_FAILURE(typeValue("Path 1", first));
    ASSERT_NO_FATAL_FAILURE(typeValue("Path 2", second));
    ASSERT_NO_FATAL_FAILURE(typeValue("Path 3", third));
    ASSERT_NO_FATAL_FAILURE(expectRefused("Too long to run (", 0));
    EXPECT_EQ(readFile(work + "/clients/keep.txt"), "keep me\n");
    EXPECT_EQ(readFile(work + "/clients/old/2019.txt"), "old\n");
    EXPECT_FALSE(exists(run.vesk + "/$zq.bat")) << "nothing was handed over";
}

// A working directory that cannot be entered (removed, or on no drive)
// would leave the commands running wherever the batch stands, the home
// directory with the desktop's own files: nothing is started.
TEST_F(HandOff, AWorkingDirectoryThatIsGoneStartsNothing) {
    struct Case {
        const char* directory;  // as typed in the entry
        const char* shown;      // as the message names it
        std::string host;       // made after the refusal, to run once it is there; empty: never there
    } cases[] = {
        {"C:\\W\\GONE", "C:\\W\\GONE", work + "/gone"},
        {"c:w\\later", "C:\\W\\LATER", work + "/later"},
        {"Q:\\NODRIVE", "Q:\\NODRIVE", ""},
    };
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    int ran = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.directory);
        ASSERT_NO_FATAL_FAILURE(addEntry(std::string("In ") + k.directory, k.directory, {"echo ran>> C:\\W\\COUNT.TXT"}));
        ASSERT_TRUE(run.session.key("Enter"));
        ASSERT_NO_FATAL_FAILURE(expectRefused(std::string("Cannot change to ") + k.shown, ran));
        if (k.host.empty()) continue;
        ASSERT_EQ(mkdir(k.host.c_str(), 0755), 0);
        ASSERT_NO_FATAL_FAILURE(launchOnce());
        ran++;
    }
    EXPECT_EQ(runs(), ran);
}

TEST_F(HandOff, AnEchoLongerThanALineIsCutAsDosCutsIt) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(addEntry("Shout", "C:\\W", {"echo %1 %2 %3> SAID.TXT"}));
    for (int n = 1; n <= 3; n++) ASSERT_NO_FATAL_FAILURE(defineTypedArgument(n, "Words " + std::to_string(n)));
    std::string words(43, 'w');
    int starts = desktopStarts();
    ASSERT_TRUE(run.session.key("Enter"));
    for (int n = 1; n <= 3; n++) ASSERT_NO_FATAL_FAILURE(typeValue("Words " + std::to_string(n), words));
    ASSERT_TRUE(ok(waitDesktopStarts(starts + 1)));
    std::string line = "call echo " + words + " " + words + " " + words + "> SAID.TXT";
    std::string batch = readFile(run.vesk + "/$zq.bat");
    EXPECT_NE(batch.find("\r\n" + line.substr(0, 127) + "\r\nC:\r\n"), std::string::npos) << batch;
}

TEST_F(HandOff, APickedNulTxtOrConTxtIsTheFilePicked) {
    mkdir((run.home + "/out").c_str(), 0755);
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(addEntry("Copy", "C:\\W", {"cp %E C:\\OUT\\GOT.TXT"}));
    int starts = desktopStarts();
    const char* names[][2] = {{"nul.txt", "NUL.TXT"}, {"con.txt", "CON.TXT"}, {"aux.c", "AUX.C"}};
    for (const auto& [name, shown] : names) {
        SCOPED_TRACE(name);
        std::string cmd = "rm -f '" + work + "'/*";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ofstream(work + "/" + name) << "the contents of " << name << "\n";
        ASSERT_TRUE(run.session.key("Enter"));
        ASSERT_TRUE(ok(waitFor("Select a file")));
        ASSERT_TRUE(ok(waitFor(shown)));
        run.session.key("Enter");  // the one file of the directory
        ASSERT_TRUE(ok(waitDesktopStarts(++starts)));
        EXPECT_EQ(readFile(run.home + "/out/got.txt"), std::string("the contents of ") + name + "\n");
    }
}

// A small file system for the desktop's home directory, filled up.
class FullDisk : public HandOff {
protected:
    bool mounted = false;
    std::string filler;
    void SetUp() override {
        HandOff::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root; the injected failures cover the rest";
        if (mount("tmpfs", run.vesk.c_str(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
        mounted = true;
        ASSERT_EQ(run.installAsUser(), 0);
        filler = run.vesk + "/filler";
    }
    void TearDown() override {
        run.session.kill_now();
        if (mounted) umount2(run.vesk.c_str(), MNT_DETACH);
    }
    void fill() {
        int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ASSERT_GE(fd, 0);
        static const char block[4096] = {};
        while (write(fd, block, sizeof block) > 0) {
        }
        // Whatever room a block left is taken byte by byte.
        while (write(fd, block, 1) > 0) {
        }
        close(fd);
    }
    void makeRoom() { ASSERT_EQ(unlink(filler.c_str()), 0); }
};

// $zq.bat is written over in place: a batch that fits in the room of the
// last one is written on a full disk, one that needs room of its own is
// refused and starts nothing. $vesk.bat stays whole throughout.
TEST_F(FullDisk, NeverLeavesTheCycleBrokenNorStartsAnything) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(addEntry("Counter", "C:\\W", {"echo ran>> COUNT.TXT"}));
    ASSERT_NO_FATAL_FAILURE(fill());
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_NO_FATAL_FAILURE(expectRefused("Cannot write $zq.bat", 0));
    ASSERT_NO_FATAL_FAILURE(makeRoom());
    ASSERT_NO_FATAL_FAILURE(launchOnce());
    EXPECT_EQ(readFile(run.vesk + "/$vesk.bat"), restartBatch);

    // Full again after the restart: the batch (without the first one's
    // cls) takes the room of the last one.
    ASSERT_NO_FATAL_FAILURE(fill());
    ASSERT_NO_FATAL_FAILURE(launchOnce());
    EXPECT_EQ(runs(), 2);
    EXPECT_EQ(readFile(run.vesk + "/$zq.bat"),
              "@echo off\r\nC:\r\ncd \\W\r\ncall echo ran>> COUNT.TXT\r\nC:\r\ncd C:\\VESK\r\n$vesk.bat\r\n");
    EXPECT_EQ(readFile(run.vesk + "/$vesk.bat"), restartBatch);

    // No room for a batch at all: nothing is started, and leaving cannot
    // write the closing batch either, so the cycle just ends and nothing
    // runs again.
    ASSERT_NO_FATAL_FAILURE(makeRoom());
    ASSERT_EQ(unlink((run.vesk + "/$zq.bat").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(fill());
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_NO_FATAL_FAILURE(expectRefused("Cannot write $zq.bat", 2));
    EXPECT_EQ(readFile(run.vesk + "/$vesk.bat"), restartBatch);
    ASSERT_TRUE(run.session.key("F10"));
    ASSERT_TRUE(ok(waitFor("could not write $zq.bat")));
    vesk::pty::ExitStatus status = run.session.wait_exit(vesk::pty::patience_ms);
    EXPECT_TRUE(status.exited) << vesk::pty::describe(status);
    EXPECT_EQ(runs(), 2);
    EXPECT_EQ(readFile(run.vesk + "/$vesk.bat"), restartBatch);

    // With room again the cycle works from the start.
    ASSERT_NO_FATAL_FAILURE(makeRoom());
    ASSERT_EQ(run.startProgram(VCOM_BINARY, {"zq.bat"}, {"VESK_PC=" + pc}, run.vesk), 0) << run.session.error();
    ASSERT_TRUE(ok(run.waitReady()));
    ASSERT_NO_FATAL_FAILURE(launchOnce());
    EXPECT_EQ(runs(), 3);
}

// One write fails: a batch file that may not be written (read-only), or
// a hand-off file of the PC state that cannot be replaced.
TEST_F(HandOff, AFailedWriteStartsNothingAndTheNextLaunchWorks) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(addEntry("Counter", "C:\\W", {"echo ran>> COUNT.TXT"}));
    std::string blocked = pc + "/keybuf.new";
    ASSERT_EQ(mkdir(blocked.c_str(), 0755), 0);
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_NO_FATAL_FAILURE(expectRefused("Cannot hand the program over", 0));
    ASSERT_EQ(rmdir(blocked.c_str()), 0);

    std::string zq = run.vesk + "/$zq.bat", restart = run.vesk + "/$vesk.bat";
    std::ofstream(zq).close();
    ASSERT_EQ(chmod(zq.c_str(), 0444), 0);
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_NO_FATAL_FAILURE(expectRefused("Cannot write $zq.bat", 0));
    ASSERT_EQ(chmod(zq.c_str(), 0644), 0);
    ASSERT_NO_FATAL_FAILURE(launchOnce());
    EXPECT_EQ(runs(), 1);
    std::string batch = readFile(run.vesk + "/$zq.bat");

    // After the restart: a $vesk.bat left empty by an earlier failure
    // cannot be mended.
    std::ofstream(restart, std::ios::trunc).close();
    ASSERT_EQ(chmod(restart.c_str(), 0444), 0);
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_NO_FATAL_FAILURE(expectRefused("Cannot write $vesk.bat", 1));
    ASSERT_EQ(chmod(restart.c_str(), 0644), 0);
    ASSERT_NO_FATAL_FAILURE(launchOnce());
    EXPECT_EQ(runs(), 2);
    EXPECT_EQ(readFile(run.vesk + "/$vesk.bat"), restartBatch) << "mended at the launch";
    // The launch token and the current directories go to the interpreter
    // on its hand-off channel: their files, which could not be written
    // now, are not needed.
    for (const char* name : {"/launch.new", "/curdir.new"}) {
        SCOPED_TRACE(name);
        blocked = pc + name;
        ASSERT_EQ(mkdir(blocked.c_str(), 0755), 0);
        ASSERT_NO_FATAL_FAILURE(launchOnce());
        ASSERT_EQ(rmdir(blocked.c_str()), 0);
    }
    EXPECT_EQ(runs(), 4);
}

TEST(HomeSetting, ASettingThatNamesNoUsableHomeIsRefused) {
    struct Case {
        std::string vesk;
        const char* says;
    } cases[] = {
        {"/etc/passwd", "is not a directory"},
        {"Z:\\ETC\\PASSWD", "is not a directory"},
        {"NUL", "is not a directory"},
        {"Q:\\NODRIVE", "is on no DOS drive"},
        {"C:\\" + std::string(70, 'A'), "is longer than 68 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vesk);
        PlainRun r = runWithoutTerminal({"VESK=" + c.vesk});
        ASSERT_TRUE(WIFEXITED(r.status));
        EXPECT_NE(WEXITSTATUS(r.status), 0);
        EXPECT_NE(r.standardError.find("VESK"), std::string::npos) << r.standardError;
        EXPECT_NE(r.standardError.find(c.says), std::string::npos) << r.standardError;
        EXPECT_EQ(std::count(r.standardError.begin(), r.standardError.end(), '\n'), 1) << r.standardError;
        EXPECT_EQ(r.standardError.find("Unable to process vesk.cfg"), std::string::npos);
    }
}

}  // namespace

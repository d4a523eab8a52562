// The real vcom binary, without a terminal, running batch files on
// temporary drives.
#include "tests/vcom/vcom_run.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

// `needles` appear in `text` in this order.
::testing::AssertionResult appearInOrder(const std::string& text, const std::vector<std::string>& needles) {
    // The search goes on behind each match, so a needle listed twice must occur twice, as
    // D:\SUB\DEEPER does in the directory case. An empty list passes on any text.
    size_t at = 0;
    for (const std::string& n : needles) {
        size_t found = text.find(n, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << n << "\" missing (in order) from:\n" << text;
        at = found + n.size();
    }
    return ::testing::AssertionSuccess();
}

struct BatchCase {
    const char* name;
    const char* batch;  // main.bat; lines end in CR LF on disk
    std::vector<std::string> args;
    std::vector<std::string> out;  // in this order
    // Null skips this check; "" would not do, since an empty string is found in every text.
    const char* absent;            // must not be in the output
    // Compared with all of standard error, so "" demands that nothing was written there.
    const char* err;               // in standard error
    int code;
};

TEST(VcomBatch, CommandsOfTheBatchLanguage) {
    // Some cases turn on a small point. After C: the command cd D: prints D:'s own directory,
    // still D:\SUB\DEEPER, without changing drive. An echo does not reset the exit code, so sh's 5
    // is what vcom returns. In a batch %% stands for one %, so printf gets %s-%s and prints a-b.
    const BatchCase cases[] = {
        {"echo", "@echo off\necho hello %1\necho.\necho done\n", {"world"}, {"hello world\n\ndone\n"}, "echo", "", 0},
        {"echo on shows each command after the prompt",
         "echo first\n@echo second\nrem quiet\n", {}, {"C:\\>echo first\nfirst\n", "second\n", "C:\\>rem quiet"},
         "C:\\>@echo", "", 0},
        {"echo state", "echo\n@echo off\necho\n", {}, {"ECHO is on", "ECHO is off"}, nullptr, "", 0},
        {"remarks and labels do nothing", "@echo off\nrem nosuch | cat\n:label | x\n:: nosuch | cat\necho ok\n", {},
         {"ok\n"}, nullptr, "", 0},
        {"drives and directories",
         "@echo off\nD:\ncd sub\ncd\ncd ..\ncd\ncd \\sub\\deeper\ncd\nC:\ncd\ncd D:\ncd nowhere\nQ:\n", {},
         {"D:\\SUB\n", "D:\\\n", "D:\\SUB\\DEEPER\n", "C:\\\n", "D:\\SUB\\DEEPER\n"}, nullptr,
         "Invalid directory\nInvalid drive specification\n", 0},
        {"call runs a batch and comes back", "@echo off\ncall second.bat x\necho back %1\n", {"y"},
         {"in second x\n", "back y\n"}, nullptr, "", 0},
        {"a bare batch name transfers for good", "@echo off\nsecond x\necho never\n", {}, {"in second x\n"}, "never",
         "", 0},
        {"exit ends everything with a code", "@echo off\ncall third\necho never\n", {}, {"in third\n"}, "never", "", 3},
        {"the exit code is the last program's", "@echo off\nsh -c \"exit 5\"\necho after\n", {}, {"after\n"}, nullptr,
         "", 5},
        {"COMSPEC /c with a pipe", "@echo off\n%COMSPEC% /c echo piped words | tr a-z A-Z\ncommand /c echo x | tr x y\n",
         {}, {"PIPED WORDS\ny\n"}, nullptr, "", 0},
        {"a second interpreter leaves the system where it went", "@echo off\n%COMSPEC% godrive.bat\ncd\n", {},
         {"D:\\SUB\n"}, nullptr, "", 0},
        {"call of programs and Linux commands", "@echo off\ncall echo via call\ncall printf \"%%s-%%s\\n\" a b\n", {},
         {"via call\n", "a-b\n"}, nullptr, "", 0},
        {"a missing program", "@echo off\nnosuchprog\necho after\n", {}, {"after\n"}, nullptr,
         "Bad command or file name\n", 1},
        {"a missing program by its DOS path", "@echo off\nC:\\NOPE\\X.EXE\n", {}, {}, nullptr,
         "Bad command or file name\n", 1},
        {"goto and shift", "@echo off\ngoto skip\necho skipped\n:skip\necho %1\nshift\necho %1\n", {"a", "b"},
         {"a\nb\n"}, "skipped", "", 0},
        {"set and variables", "@echo off\nset greeting=hi there\necho %GREETING%!\n", {}, {"hi there!\n"}, nullptr, "",
         0},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree in each pass keeps the files and directories of one case out of the next.
        VcomTree tree;
        tree.write("home/main.bat", dosLines(c.batch));
        tree.write("home/second.bat", dosLines("@echo off\necho in second %1\n"));
        tree.write("home/third.bat", dosLines("@echo off\necho in third\nexit 3\necho never\n"));
        tree.write("home/godrive.bat", dosLines("@echo off\nD:\ncd sub\n"));
        tree.write("d/sub/deeper/.keep", "");
        std::vector<std::string> args{"main.bat"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        VcomResult r = runVcom(args, tree.environment(), tree.home);
        EXPECT_TRUE(appearInOrder(r.out, c.out));
        if (c.absent != nullptr) {
            EXPECT_EQ(r.out.find(c.absent), std::string::npos) << r.out;
        }
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.code, c.code) << r.out << r.err;
    }
}

// The host directory lies on D:, so the cd sets D:'s directory while C: stays current, and the
// output shows it only after D: and a bare cd. "Long Name" has a blank and so is no DOS name as it
// stands; six letters and ~1 make LONGNA~1.
TEST(VcomBatch, CdTakesAHostPathByItsDosName) {
    VcomTree tree;
    tree.write("d/Long Name/.keep", "");
    tree.write("home/main.bat", dosLines("@echo off\ncd " + tree.drive + "/Long Name\nD:\ncd\n"));
    VcomResult r = runVcom({"main.bat"}, tree.environment(), tree.home);
    EXPECT_EQ(r.out, "D:\\LONGNA~1\n");
    EXPECT_EQ(r.err, "");
}

TEST(VcomBatch, RedirectedEchoWritesDosTextFiles) {
    VcomTree tree;
    // out.txt and OUT.TXT must be one file on the host, or the second line would not be appended.
    // The blank before > belongs to neither the text nor the file name: the first line written is
    // "saved" and CR LF.
    tree.write("home/main.bat", dosLines("@echo off\necho saved > out.txt\necho more >>OUT.TXT\necho D > D:\\d.txt\n"));
    VcomResult r = runVcom({"main.bat"}, tree.environment(), tree.home);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(tree.read("home/out.txt"), "saved\r\nmore\r\n");
    EXPECT_EQ(tree.read("d/d.txt"), "D\r\n");
    EXPECT_EQ(r.out, "");
}

TEST(VcomBatch, MissingBatchFiles) {
    VcomTree tree;
    VcomResult r = runVcom({"nothere.bat"}, tree.environment(), tree.home);
    EXPECT_EQ(r.err, "Batch file missing\n");
    EXPECT_EQ(r.code, 1);

    // DOS reads a batch file line by line: one that goes away mid-way is
    // missing at its next line.
    tree.write("home/self.bat", dosLines("@echo off\necho before\nrm self.bat\necho after\n"));
    // The batch deletes itself on its third line. vcom then finds no file to read the fourth from,
    // so "after" is not printed and the code is 1.
    r = runVcom({"self.bat"}, tree.environment(), tree.home);
    EXPECT_EQ(r.out, "before\n");
    EXPECT_EQ(r.err, "Batch file missing\n");
    EXPECT_EQ(r.code, 1);
}

TEST(VcomBatch, NativeProgramRunsInTheBatchsDirectoryWithItsArguments) {
    VcomTree tree;
    tree.write("d/sub/mark", "#!/bin/sh\npwd > where.txt\nfor a in \"$@\"; do echo \"[$a]\"; done >> where.txt\n", true);
    // Double quotes join two words into one argument and are dropped, while single quotes are
    // plain characters: '$HOME' arrives with both of them and unexpanded.
    tree.write("home/main.bat", dosLines("@echo off\nD:\ncd \\SUB\ncall mark one \"two words\" '$HOME'\n"));
    VcomResult r = runVcom({"main.bat"}, tree.environment(), tree.home);
    EXPECT_EQ(r.code, 0) << r.err;
    // Run directly with an argument vector: no shell expands or splits.
    EXPECT_EQ(tree.read("d/sub/where.txt"), tree.drive + "/sub\n[one]\n[two words]\n['$HOME']\n");
}

TEST(VcomBatch, DosOnlyAndWindowsPrograms) {
    VcomTree tree;
    // An MZ file whose bytes at 0x3C give the offset of a further header, here 0x40. In mz that
    // place holds zeros, which leaves a plain DOS program; in pe it holds the PE signature, which
    // marks one for Windows.
    std::string mz(128, '\0');
    mz[0] = 'M';
    mz[1] = 'Z';
    mz[0x3C] = 0x40;
    std::string pe = mz;
    pe.replace(0x40, 4, std::string("PE\0\0", 4));
    tree.write("home/old.exe", mz);
    tree.write("home/winapp.exe", pe);
    tree.write("fakebin/wine", "#!/bin/sh\necho \"wine got: $*\"\n", true);
    std::vector<std::string> env = tree.environment();

    VcomResult r = runVcom({"/c", "old"}, env, tree.home);
    EXPECT_NE(r.err.find("old is a DOS program"), std::string::npos) << r.err;
    EXPECT_EQ(r.code, 1);

    // The fake wine already exists, so PATH must leave out its directory as well as the system's
    // for the search to fail.
    setEnv(env, "PATH", tree.root + "/nobin");
    r = runVcom({"/c", "winapp.exe"}, env, tree.home);
    EXPECT_NE(r.err.find("no wine is on PATH"), std::string::npos) << r.err;
    EXPECT_EQ(r.code, 1);

    setEnv(env, "PATH", tree.root + "/fakebin:/usr/bin:/bin");
    struct WineCase {
        const char* line;
        std::string out;
    };
    // A program found in the home directory goes to Wine by its full host path, with .exe added
    // when it was left out. notepad has no file there and is passed on as typed, and win alone
    // starts progman.
    const WineCase cases[] = {
        {"winapp one two", "wine got: " + tree.home + "/winapp.exe one two\n"},
        {"win winapp.exe x", "wine got: " + tree.home + "/winapp.exe x\n"},
        {"win notepad readme.txt", "wine got: notepad readme.txt\n"},
        {"win", "wine got: progman\n"},
    };
    for (const WineCase& c : cases) {
        r = runVcom({"/c", c.line}, env, tree.home);
        EXPECT_EQ(r.out, c.out) << c.line;
        EXPECT_EQ(r.code, 0) << c.line << r.err;
    }
    // A Windows program that is not there is not handed to Wine.
    r = runVcom({"/c", "win nothere.exe"}, env, tree.home);
    // The fake wine prints a line on every call, so empty output proves it was not started.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("nothere.exe was not found"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("bash tools/run.sh --windows"), std::string::npos) << r.err;
    EXPECT_EQ(r.code, 1);
    // Windows runs in a prefix of the desktop's own, with the DOS drives
    // as its drive letters and a UTF-8 locale.
    // Its first start makes the prefix as Wine does: system files on C:.
    tree.write("fakebin/wine",
               "#!/bin/sh\n"
               "if [ \"$1\" = wineboot ]; then\n"
               "  mkdir -p \"$WINEPREFIX/drive_c/windows\" \"$WINEPREFIX/dosdevices\"\n"
               "  ln -s ../drive_c \"$WINEPREFIX/dosdevices/c:\"; touch \"$WINEPREFIX/system.reg\"; exit 0\n"
               "fi\n"
               "echo \"prefix $WINEPREFIX locale $LC_ALL\"\n",
               true);
    // No UTF-8 locale is handed down, so the C.UTF-8 seen below has to come from vcom.
    setEnv(env, "LANG", "C");
    setEnv(env, "LC_ALL", "");
    setEnv(env, "VESK", tree.home + "/vesk");
    std::string prefix = tree.home + "/vesk/.wine";
    // The first pass has to make the prefix and the second has to find it. The script is silent
    // for wineboot, so both print just the one line; the message about preparing may come only in
    // the first.
    for (int start = 0; start < 2; start++) {
        r = runVcom({"/c", "win winapp.exe"}, env, tree.home);
        EXPECT_EQ(r.out, "prefix " + prefix + " locale C.UTF-8\n") << r.err;
        EXPECT_EQ(r.err.find("Windows is being prepared for its first start") != std::string::npos, start == 0)
            << r.err;
    }
    auto linkTarget = [](const std::string& link) {
        char target[4096];
        // readlink adds no terminating zero, so its count sets the length. On failure it gives -1,
        // which becomes an empty string and fails the comparison.
        ssize_t n = readlink(link.c_str(), target, sizeof target);
        return std::string(target, n > 0 ? static_cast<size_t>(n) : 0);
    };
    EXPECT_EQ(linkTarget(prefix + "/dosdevices/d:"), tree.drive);
    // Wine's C: is its own drive_c, where the emulated C: root's entries
    // appear as links; nothing is written into that root itself.
    EXPECT_EQ(linkTarget(prefix + "/dosdevices/c:"), "../drive_c");
    EXPECT_EQ(linkTarget(prefix + "/drive_c/vesk"), tree.home + "/vesk") << "C:\\VESK on both sides";
    struct stat st;
    // lstat looks at the link itself, so even a link to nothing would be noticed.
    EXPECT_NE(lstat((tree.home + "/windows").c_str(), &st), 0) << "no C:\\WINDOWS link in the user's directory";
}

TEST(VcomBatch, ComspecNamesVcomByItsDosPath) {
    VcomTree tree;
    // vcom leaves $COMSPEC alone, so it is sh that expands it from the environment it was given.
    VcomResult r = runVcom({"/c", "sh -c \"echo $COMSPEC\""}, tree.environment(), tree.home);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.compare(0, 3, "Z:\\"), 0) << r.out;
    EXPECT_NE(r.out.find("\\VCOM\n"), std::string::npos) << r.out;
}

// The input is no terminal, so vcom prints each line it reads after the prompt, and the output
// looks like a typed session. A command is followed by a blank line, an empty input line only by
// the next prompt. $n is the drive letter, so prompt [$n] changes D:\SUB> to [D].
TEST(VcomBatch, InteractivePromptFromPipedInput) {
    VcomTree tree;
    tree.write("d/sub/.keep", "");
    VcomResult r = runVcom({}, tree.environment(), tree.home,
                           "echo hi\nD:\ncd sub\n\nprompt [$n]\necho there\nexit 7\necho never\n");
    EXPECT_TRUE(appearInOrder(r.out, {"C:\\>echo hi\nhi\n\n", "C:\\>D:\n\nD:\\>cd sub\n\nD:\\SUB>\nD:\\SUB>prompt [$n]",
                                      "[D]echo there\nthere\n\n[D]exit 7\n"}));
    EXPECT_EQ(r.out.find("never"), std::string::npos) << r.out;
    EXPECT_EQ(r.code, 7);
    // Where it left the system, for an interpreter above it.
    EXPECT_EQ(tree.read("pc/curdir").compare(0, 7, "D:\\SUB\n"), 0) << tree.read("pc/curdir");
}

}  // namespace

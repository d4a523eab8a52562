// Command resolution as DOS does it, and the batch reader, on a real
// temporary tree.
#include "platform/dos/dos.h"
#include "platform/vcom/vcom.h"
#include "tests/vcom/vcom_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

std::string elfHeader() { return std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(57, '\0'); }

// An MZ header whose e_lfanew points at a PE signature (or not).
std::string mzHeader(bool pe) {
    std::string h(128, '\0');
    h[0] = 'M';
    h[1] = 'Z';
    h[0x3C] = 0x40;
    if (pe) h.replace(0x40, 4, std::string("PE\0\0", 4));
    return h;
}

class VcomResolve : public ::testing::Test {
protected:
    VcomTree tree;
    std::string savedCwd;
    std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";

    void SetUp() override {
        char cwd[4096];
        savedCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        tree.write("home/prog.com", elfHeader(), true);
        tree.write("home/prog.exe", mzHeader(true), true);
        tree.write("home/winapp.exe", mzHeader(true));
        tree.write("home/oldapp.exe", mzHeader(false));
        tree.write("home/run.bat", "@echo off\r\n");
        tree.write("home/script", "#!/bin/sh\necho hi\n", true);
        tree.write("home/notes", "just text\n");
        tree.write("home/Mixed.Bat", "echo mixed\r\n");
        tree.write("home/odd.com", "plain text, no header\n", true);
        tree.write("d/bin/tool.exe", elfHeader(), true);
        tree.write("d/bin/helper", elfHeader(), true);
        tree.write("hostbin/hosttool.exe", elfHeader(), true);
        tree.write("hostbin/barehost", elfHeader(), true);
        tree.write("hostbin/plaindata", "not a program\n");
        tree.write("home/tool.sh", "#!/bin/sh\necho tool\n", true);
        tree.write("home/data.txt", "just text\n");
        // Found whatever their DOS attributes: hidden, read-only.
        tree.write("home/secret.com", elfHeader(), true);
        ASSERT_EQ(setxattr((tree.home + "/secret.com").c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);
        tree.write("home/locked.bat", "@echo off\r\n");
        ASSERT_EQ(chmod((tree.home + "/locked.bat").c_str(), 0444), 0);
        setenv("HOME", tree.home.c_str(), 1);
        setenv("VESK_DRIVES", ("D=" + tree.drive).c_str(), 1);
        setenv("PATH", ("D:\\BIN;" + tree.root + "/hostbin").c_str(), 1);
        ASSERT_EQ(chdir(tree.home.c_str()), 0);
        char error[256];
        ASSERT_EQ(dosInit(error, sizeof error), 0) << error;
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        if (chdir(savedCwd.c_str()) != 0) {
        }
    }
};

TEST_F(VcomResolve, NamesAsDosFindsThem) {
    struct ResolveCase {
        const char* word;
        int rc;
        uint8_t kind;
        const char* hostEnd;  // the found file's path ends so
    };
    const ResolveCase cases[] = {
        {"prog", 0, kindNative, "/home/prog.com"},  // .COM before .EXE
        {"PROG.EXE", 0, kindWindows, "/home/prog.exe"},
        {"winapp", 0, kindWindows, "/home/winapp.exe"},
        {"oldapp", 0, kindDosOnly, "/home/oldapp.exe"},
        {"run", 0, kindBatch, "/home/run.bat"},
        {"RUN.BAT", 0, kindBatch, "/home/run.bat"},
        {"mixed", 0, kindBatch, "/home/Mixed.Bat"},
        {"script", 0, kindNative, "/home/script"},  // a Linux program, no extension
        {"secret", 0, kindNative, "/home/secret.com"},
        {"locked", 0, kindBatch, "/home/locked.bat"},
        {"odd", 0, kindUnknown, "/home/odd.com"},
        {"notes", -1, kindNotFound, ""},            // not a program
        {"run.txt", -1, kindNotFound, ""},
        {"tool", 0, kindNative, "/d/bin/tool.exe"},  // along a DOS PATH
        {"D:\\BIN\\TOOL", 0, kindNative, "/d/bin/tool.exe"},
        {"D:\\BIN\\HELPER", 0, kindNative, "/d/bin/helper"},
        // A file its owner may execute is a program by any name, along
        // PATH too; the .COM, .EXE and .BAT forms come first.
        {"helper", 0, kindNative, "/d/bin/helper"},
        {"tool.sh", 0, kindNative, "/home/tool.sh"},
        {"data.txt", -1, kindNotFound, ""},
        {"barehost", 0, kindNative, "/hostbin/barehost"},
        {"plaindata", -1, kindNotFound, ""},
        {"hosttool", 0, kindNative, "/hostbin/hosttool.exe"},  // a host PATH entry
        {"C:\\NOWHERE\\PROG", -1, kindNotFound, ""},
        {"pr*", -1, kindNotFound, ""},
        // Host paths name their file, run directly.
        {"./script", 0, kindNative, "/home/script"},
        {"~/script", 0, kindNative, "/home/script"},
        {"./notes", -1, kindNotFound, ""},
        {"/nonexistent/prog", -1, kindNotFound, ""},
    };
    for (const ResolveCase& c : cases) {
        VcomResolved r;
        EXPECT_EQ(resolveCommand(c.word, &r), c.rc) << c.word;
        EXPECT_EQ(r.kind, c.kind) << c.word;
        std::string host = r.host;
        std::string end = c.hostEnd;
        EXPECT_TRUE(host.size() >= end.size() && host.compare(host.size() - end.size(), end.size(), end) == 0)
            << c.word << " found " << host;
    }
}

TEST_F(VcomResolve, CurrentDirectoryComesFirst) {
    tree.write("d/bin/prog.com", elfHeader(), true);
    ASSERT_EQ(dosChangeDir("D:\\BIN"), 0);
    dosSetDrive(3);
    VcomResolved r;
    ASSERT_EQ(resolveCommand("prog", &r), 0);
    EXPECT_EQ(std::string(r.host), tree.drive + "/bin/prog.com");
    dosSetDrive(2);
    ASSERT_EQ(resolveCommand("prog", &r), 0);
    EXPECT_EQ(std::string(r.host), tree.home + "/prog.com");
}

// Lookups along a host PATH are kept with their directories' stamps once
// those are older than a step: a directory that changed is looked in
// again, and a file that was no program may become one without any.
TEST_F(VcomResolve, APathLookupIsMadeAgainWhenItsDirectoryChanged) {
    tree.write("early/chmodme", elfHeader());
    tree.write("late/tool2", elfHeader(), true);
    setenv("PATH", (tree.root + "/early:" + tree.root + "/late").c_str(), 1);
    usleep(2'100'000);  // the stamps are a step old
    VcomResolved r;
    for (int round = 0; round < 2; round++) {
        ASSERT_EQ(resolveCommand("tool2", &r), 0);
        EXPECT_EQ(std::string(r.host), tree.root + "/late/tool2");
        EXPECT_EQ(resolveCommand("chmodme", &r), -1);
    }
    ASSERT_EQ(chmod((tree.root + "/early/chmodme").c_str(), 0755), 0);
    ASSERT_EQ(resolveCommand("chmodme", &r), 0);
    EXPECT_EQ(std::string(r.host), tree.root + "/early/chmodme");
    tree.write("early/tool2", elfHeader(), true);
    ASSERT_EQ(resolveCommand("tool2", &r), 0);
    EXPECT_EQ(std::string(r.host), tree.root + "/early/tool2");
    ASSERT_EQ(unlink((tree.root + "/early/tool2").c_str()), 0);
    ASSERT_EQ(unlink((tree.root + "/late/tool2").c_str()), 0);
    EXPECT_EQ(resolveCommand("tool2", &r), -1);
}

TEST_F(VcomResolve, BatchLinesByOffset) {
    tree.write("home/b.bat", std::string("one\r\ntwo\nthree") + "\r\n\x1a" + "after eof\r\n");
    std::string host = tree.home + "/b.bat";
    long offset = 0;
    char line[64];
    const char* expected[] = {"one", "two", "three"};
    for (const char* e : expected) {
        ASSERT_EQ(readBatchLine(host.c_str(), &offset, line, sizeof line), 1);
        EXPECT_STREQ(line, e);
    }
    EXPECT_EQ(readBatchLine(host.c_str(), &offset, line, sizeof line), 0);

    // Rewritten meanwhile: the next line is whatever is now at the offset.
    tree.write("home/c.bat", "first\r\nsecond\r\n");
    host = tree.home + "/c.bat";
    offset = 0;
    ASSERT_EQ(readBatchLine(host.c_str(), &offset, line, sizeof line), 1);
    tree.write("home/c.bat", "FIRST\r\nchanged\r\nthird\r\n");
    ASSERT_EQ(readBatchLine(host.c_str(), &offset, line, sizeof line), 1);
    EXPECT_STREQ(line, "changed");

    // A long line is cut but read to its end; no final newline is fine.
    tree.write("home/d.bat", std::string(100, 'x') + "\nlast");
    host = tree.home + "/d.bat";
    offset = 0;
    ASSERT_EQ(readBatchLine(host.c_str(), &offset, line, 10), 1);
    EXPECT_STREQ(line, "xxxxxxxxx");
    ASSERT_EQ(readBatchLine(host.c_str(), &offset, line, sizeof line), 1);
    EXPECT_STREQ(line, "last");

    offset = 0;
    EXPECT_EQ(readBatchLine((tree.home + "/gone.bat").c_str(), &offset, line, sizeof line), -1);
}

TEST_F(VcomResolve, Labels) {
    tree.write("home/g.bat", "echo a\r\n:start\r\necho b\r\n  :End  here\r\necho c\r\n");
    std::string host = tree.home + "/g.bat";
    long start = findBatchLabel(host.c_str(), "start");
    long end = findBatchLabel(host.c_str(), ":END");
    ASSERT_GT(start, 0);
    ASSERT_GT(end, start);
    char line[64];
    ASSERT_EQ(readBatchLine(host.c_str(), &start, line, sizeof line), 1);
    EXPECT_STREQ(line, "echo b");
    ASSERT_EQ(readBatchLine(host.c_str(), &end, line, sizeof line), 1);
    EXPECT_STREQ(line, "echo c");
    EXPECT_EQ(findBatchLabel(host.c_str(), "missing"), -1);
}

}  // namespace

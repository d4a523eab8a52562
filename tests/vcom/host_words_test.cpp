#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "platform/vcom/vcom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class HostWords : public testing::Test {
protected:
    std::string root;
    char saved[4096];
    void SetUp() override {
        ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
        char dir[] = "/tmp/vesk-words-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        root = dir;
        mkdir((root + "/docs").c_str(), 0755);
        std::ofstream(root + "/docs/notes.txt") << "x";
        std::ofstream(root + "/it's.txt") << "x";
        ASSERT_EQ(chdir((root + "/docs").c_str()), 0);
        setenv("VESK_DRIVES", ("Q=" + root).c_str(), 1);
        char error[200];
        pcPowerOff();
        ASSERT_EQ(pcPowerOn(error, sizeof error), 0) << error;
        ASSERT_EQ(dosInit(error, sizeof error), 0) << error;
    }
    void TearDown() override {
        pcPowerOff();
        unsetenv("VESK_DRIVES");
        ASSERT_EQ(chdir(saved), 0);
        std::string cmd = "rm -rf '" + root + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
};

TEST_F(HostWords, DosNamesOfExistingFilesBecomeHostPaths) {
    struct Case {
        const char* word;
        bool translated;
        std::string host;
    } cases[] = {
        {"Q:\\DOCS\\NOTES.TXT", true, "/docs/notes.txt"},
        {"NOTES.TXT", true, "/docs/notes.txt"},
        {"..\\DOCS", true, "/docs"},
        {"notes.txt", false, ""},  // the host finds it as it is
        {"Q:\\DOCS\\MISSING.TXT", false, ""},
        {"--help", false, ""},
        {"HELLO", false, ""},
        {"/etc/passwd", false, ""},
    };
    for (const Case& c : cases) {
        char out[4096];
        EXPECT_EQ(hostWordFor(c.word, out, sizeof out), c.translated) << c.word;
        if (c.translated) {
            EXPECT_EQ(std::string(out), root + c.host) << c.word;
        }
    }
}

TEST_F(HostWords, ShellLinesGetQuotedHostPathsAndKeepTheirQuotes) {
    char out[4096];
    ASSERT_EQ(hostLine("less Q:\\DOCS\\NOTES.TXT | wc -c", out, sizeof out), 0);
    EXPECT_EQ(std::string(out), "less '" + root + "/docs/notes.txt' | wc -c");
    ASSERT_EQ(hostLine("echo 'Q:\\DOCS\\NOTES.TXT'", out, sizeof out), 0);
    EXPECT_EQ(std::string(out), "echo 'Q:\\DOCS\\NOTES.TXT'") << "quoted words are left to the shell";
    ASSERT_EQ(hostLine("cat Q:\\IT'S~1.TXT", out, sizeof out), 0);
    EXPECT_EQ(std::string(out), "cat Q:\\IT'S~1.TXT") << "a word with a quote in it is the shell's too";
}

}  // namespace

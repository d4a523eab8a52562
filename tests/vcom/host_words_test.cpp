/*
 * Checks how words in DOS form become host file names, one name at a time through hostWordFor and
 * patterns through expandWildcard. Each test gets a new temporary tree, which SetUp fills, enters
 * and maps as drive Q, so a bare name and a Q:\DOCS path lead to the same files. The map must be
 * in the environment before the machine and DOS start, and TearDown leaves the tree before
 * deleting it.
 */
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "platform/vcom/vcom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

class HostWords : public testing::Test {
protected:
    std::string root;
    char saved[4096];
    void SetUp() override {
        ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
        // mkdtemp overwrites the X's in place, so this must be a writable array, and root can only
        // be taken from it afterwards.
        char dir[] = "/tmp/vesk-words-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        root = dir;
        mkdir((root + "/docs").c_str(), 0755);
        std::ofstream(root + "/docs/notes.txt") << "x";
        std::ofstream(root + "/it's.txt") << "x";
        std::ofstream(root + "/docs/nul.txt") << "a file, not the device";
        std::ofstream(root + "/docs/con") << "x";
        std::ofstream(root + "/docs/-rf") << "x";
        std::ofstream(root + "/docs/b.txt") << "x";
        std::ofstream(root + "/docs/a.txt") << "x";
        std::ofstream(root + "/docs/.hidden.txt") << "x";
        mkdir((root + "/docs/sub.txt").c_str(), 0755);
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
        // Leave the tree before removing it: with a deleted working directory, getcwd in the next
        // SetUp would fail.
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
        {"Q:\\DOCS\\MISSING.TXT", true, "/docs/missing.txt"},  // a file to create, in a directory there
        {"Q:\\NODIR\\MISSING.TXT", false, ""},
        {"MISSING.TXT", false, ""},
        {"--help", false, ""},
        {"HELLO", false, ""},
        {"/etc/passwd", false, ""},
        // A picked NUL.TXT is the file, not the device, by either name.
        {"NUL.TXT", true, "/docs/nul.txt"},
        {"Q:\\DOCS\\NUL.TXT", true, "/docs/nul.txt"},
        {"CON", true, "/docs/con"},
        {"Q:\\DOCS\\AUX.TXT", false, ""},  // no such file: the device, which is no host path
        // A name that starts with '-' is never an option.
        {"-RF", true, "./-rf"},
        {"-L", false, ""},
        {"-rf", false, ""},
    };
    for (const Case& c : cases) {
        char out[4096];
        EXPECT_EQ(hostWordFor(c.word, out, sizeof out), c.translated) << c.word;
        if (c.translated) {
            // An expectation starting with "./" is relative and compared as it stands; the others
            // lie under root, so "/docs" stands for root + "/docs".
            std::string expected = c.host.compare(0, 2, "./") == 0 ? c.host : root + c.host;
            EXPECT_EQ(std::string(out), expected) << c.word;
        }
    }
}

TEST_F(HostWords, WildcardsMatchAsDosMatchesThemAndComeSortedAsAShellGivesThem) {
    struct Case {
        const char* pattern;
        std::vector<std::string> words;
    } cases[] = {
        {"*.TXT", {"a.txt", "b.txt", "notes.txt", "nul.txt", "sub.txt"}},
        {"?.TXT", {"a.txt", "b.txt"}},
        {"Q:\\DOCS\\?.TXT", {root + "/docs/a.txt", root + "/docs/b.txt"}},
        {"-*", {"./-rf"}},
        {"*.NONE", {}},
    };
    // Matches keep the form of the pattern: a bare one gives bare names, one with a drive gives
    // full host paths, and a leading '-' gains "./". The files were created b before a, so
    // creation order would not pass.
    for (const Case& c : cases) {
        static VcomSpawn s;
        // The object is static and shared by the rows, so without this reset the words of the
        // previous pattern would still be in argv.
        spawnReset(&s, "test");
        EXPECT_EQ(expandWildcard(c.pattern, &s), static_cast<int>(c.words.size())) << c.pattern;
        std::vector<std::string> got(s.argv, s.argv + s.argc);
        EXPECT_EQ(got, c.words) << c.pattern;
    }
}

}  // namespace

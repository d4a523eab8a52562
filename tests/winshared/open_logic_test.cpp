// Opening files and programs, running command texts and the association
// format, against a profile in memory and a record of what was started.
#include "tests/winshared/fake_programs.h"
#include "tests/winshared/host_files.h"
#include "winshared/open_logic.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class OpenItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeProgramsReset();
        char pattern[] = "/tmp/vesk-open-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        HostRoot = pattern;
        mkdir((HostRoot + "/c").c_str(), 0777);
        mkdir((HostRoot + "/c/docs").c_str(), 0777);
    }
    void TearDown() override { ASSERT_EQ(0, system(("rm -rf '" + HostRoot + "'").c_str())); }
};

struct OpenCase {
    const char* path;
    const char* arguments;
    int mode;
    std::vector<std::pair<std::string, std::string>> profile;
    std::vector<std::string> installed;
    std::vector<std::string> broken;
    int outcome;
    std::vector<std::string> started;
};

TEST_F(OpenItemTest, WhatIsStartedAndWhatComesOfIt)
{
    const OpenCase cases[] = {
        // By association; the command keeps the blank before the caret.
        {"c:\\docs\\a.txt", "", OpenRun, {{"Extensions|TXT", "notepad.exe ^.txt"}}, {"NOTEPAD.EXE"}, {}, 1,
         {"notepad.exe  C:\\DOCS\\A.TXT "}},
        {"c:\\docs\\a.txt", "-x", OpenRun, {{"Extensions|TXT", "write.EXE ^.txt"}}, {"WRITE.EXE"}, {}, 1,
         {"write.EXE  C:\\DOCS\\A.TXT -x"}},
        // An associated program that is not there: "programs", then the
        // file itself.
        {"c:\\docs\\a.txt", "", OpenRun,
         {{"Extensions|TXT", "gone.exe ^.txt"}, {"programs|C:\\DOCS\\A.TXT", "viewer.exe /v"}}, {"VIEWER.EXE"}, {}, 1,
         {"gone.exe  C:\\DOCS\\A.TXT ", "viewer.exe /v "}},
        {"c:\\docs\\a.txt", "", OpenRun, {{"Extensions|TXT", "gone.exe ^.txt"}}, {}, {}, 0,
         {"gone.exe  C:\\DOCS\\A.TXT ", "C:\\DOCS\\A.TXT "}},
        // A start that fails otherwise stops the sequence.
        {"c:\\docs\\a.txt", "", OpenRun,
         {{"Extensions|TXT", "bad.exe ^.txt"}, {"programs|C:\\DOCS\\A.TXT", "viewer.exe"}}, {"VIEWER.EXE"},
         {"BAD.EXE"}, 4, {"bad.exe  C:\\DOCS\\A.TXT "}},
        // A name without extension is a program, looked up under EXE first.
        {"notepad", "", OpenRun, {{"Extensions|EXE", "gone ^.exe"}}, {"NOTEPAD.EXE"}, {}, 1,
         {"gone  NOTEPAD.EXE ", "NOTEPAD.EXE "}},
        {"c:\\apps\\foo", "a b", OpenRun, {}, {"C:\\APPS\\FOO.EXE"}, {}, 1, {"C:\\APPS\\FOO.EXE a b"}},
        // Nothing to run: a directory, no name.
        {"c:\\docs", "", OpenRun, {}, {}, {}, 0, {}},
        {"", "", OpenRun, {}, {}, {}, 0, {}},
        {"c:\\docs\\", "", OpenRun, {}, {}, {}, 0, {}},
        // The editors: started whatever comes of it.
        {"c:\\docs\\readme", "", OpenTextEditor, {}, {}, {}, 1, {"NOTEPAD.EXE C:\\DOCS\\README."}},
        {"", "", OpenTextEditor, {}, {}, {}, 1, {"NOTEPAD.EXE"}},
        {"c:\\docs\\pic.bmp", "", OpenGraphicsEditor, {}, {}, {}, 1, {"PBRUSH.EXE C:\\DOCS\\PIC.BMP"}},
        {"c:\\docs\\pic", "", OpenGraphicsEditor, {}, {}, {}, 1, {"PBRUSH.EXE C:\\DOCS\\PIC"}},
        // A path with a blank stays one word, and names only itself.
        {"c:\\my docs\\run me", "", OpenRun, {}, {"C:\\MY DOCS\\RUN ME.EXE"}, {}, 1, {"\"C:\\MY DOCS\\RUN ME.EXE\" "}},
        {"c:\\my docs\\a.txt", "", OpenRun, {{"Extensions|TXT", "notepad.exe ^.txt"}}, {"NOTEPAD.EXE"}, {}, 1,
         {"notepad.exe  \"C:\\MY DOCS\\A.TXT\" "}},
        // Characters the command interpreter gives a meaning stay inside
        // one quoted word; a batch file never gets a name with "%", which
        // the interpreter expands even there.
        {"c:\\docs\\a&b.bat", "", OpenRun, {}, {"C:\\DOCS\\A&B.BAT"}, {}, 1, {"\"C:\\DOCS\\A&B.BAT\" "}},
        {"c:\\docs\\(x).exe", "", OpenRun, {}, {"C:\\DOCS\\(X).EXE"}, {}, 1, {"\"C:\\DOCS\\(X).EXE\" "}},
        {"c:\\docs\\%os%.bat", "", OpenRun, {}, {"C:\\DOCS\\%OS%.BAT"}, {}, 4, {}},
        {"c:\\docs\\%os%.txt", "", OpenRun, {{"Extensions|TXT", "view.bat ^.txt"}}, {"VIEW.BAT"}, {}, 4, {}},
        {"c:\\docs\\%os%.txt", "", OpenRun, {{"Extensions|TXT", "view.exe ^.txt"}}, {"VIEW.EXE"}, {}, 1,
         {"view.exe  \"C:\\DOCS\\%OS%.TXT\" "}},
        {"c:\\docs\\a&b.txt", "", OpenRun, {{"Extensions|TXT", "view.cmd ^.txt"}}, {"VIEW.CMD"}, {}, 1,
         {"view.cmd  \"C:\\DOCS\\A&B.TXT\" "}},
        // Names are not cut to 8.3: a cut name would be another file.
        {"c:\\docs\\report2024.text", "", OpenRun, {}, {"C:\\DOCS\\REPORT2024.TEXT"}, {}, 1,
         {"C:\\DOCS\\REPORT2024.TEXT "}},
    };
    for (const OpenCase& c : cases) {
        FakeProgramsReset();
        for (const auto& [key, value] : c.profile)
            FakeProfile[key] = value;
        FakeInstalled.insert(c.installed.begin(), c.installed.end());
        FakeBroken.insert(c.broken.begin(), c.broken.end());
        EXPECT_EQ(c.outcome, OpenItem(c.path, c.arguments, c.mode)) << c.path;
        EXPECT_EQ(c.started, FakeStarted) << c.path;
    }
}

TEST_F(OpenItemTest, TooLongIsNeverCut)
{
    std::string path = "c:\\" + std::string(OpenPathLimit - 3, 'a');
    FakeInstalled.insert("NEVER");
    EXPECT_EQ(0, OpenItem((path + "x").c_str(), "", OpenRun));
    EXPECT_TRUE(FakeStarted.empty());

    std::string arguments(CommandLineLimit, 'x');
    FakeInstalled.insert("PROG.EXE");
    EXPECT_EQ(RunFailed, RunCommandLine("prog.exe", arguments.c_str()));
    EXPECT_TRUE(FakeStarted.empty());
    // A profile value that fills its room may have been cut: it runs nothing.
    // Here the cut leaves "c:\ppp...p", a program of its own.
    std::string cutProgram = "c:\\" + std::string(ProfileValueSize - 4, 'p');
    for (const char* entry : {"Extensions|TXT", "programs|C:\\DOCS\\A.TXT"}) {
        FakeProgramsReset();
        FakeInstalled.insert("C:\\" + std::string(ProfileValueSize - 4, 'P'));
        FakeProfile[entry] = cutProgram + ".exe ^.txt";
        EXPECT_EQ(RunFailed, OpenItem("c:\\docs\\a.txt", "", OpenRun)) << entry;
        EXPECT_TRUE(FakeStarted.empty()) << entry;
    }
    // One whose caret is in the room lost only what the command ignores.
    FakeProgramsReset();
    FakeInstalled.insert("C:\\VIEW.EXE");
    FakeProfile["Extensions|TXT"] = "c:\\view.exe ^.txt" + std::string(ProfileValueSize, ' ');
    EXPECT_EQ(RunStarted, OpenItem("c:\\docs\\a.txt", "", OpenRun));
    // The Associate dialog never writes a value longer than that room.
    char value[ProfileValueSize];
    EXPECT_EQ(0, AssociationValue(std::string(ProfileValueSize - 10, 'p').c_str(), "txt", value, sizeof value));
    EXPECT_EQ(1, AssociationValue(std::string(ProfileValueSize - 11, 'p').c_str(), "txt", value, sizeof value));

    FakeProgramsReset();
    FakeInstalled.insert("PROG.EXE");
    std::string fits(CommandLineLimit - 9, 'x');
    EXPECT_EQ(RunStarted, RunCommandLine("prog.exe", fits.c_str()));
    ASSERT_EQ(1u, FakeStarted.size());
    EXPECT_EQ(std::string("prog.exe ") + fits, FakeStarted[0]);
}

TEST(CommandWords, BatchProgramsAndWhatMayGoToThem)
{
    const struct {
        const char* line;
        int batch;
    } lines[] = {{"RUN.BAT x", 1}, {"\"c:\\my dir\\go.cmd\" a", 1}, {"  notepad.exe a.bat", 0}, {"bat", 0},
                 {"x.Bat", 1}, {"\"unterminated.bat", 1}};
    for (const auto& l : lines)
        EXPECT_EQ(l.batch, IsBatchProgram(l.line)) << l.line;
    EXPECT_EQ(1, SafeForBatch("C:\\DOCS\\A&B.TXT"));
    EXPECT_EQ(0, SafeForBatch("C:\\DOCS\\%OS%.TXT"));
}

TEST(RunOutcome, FromThePlatformsCodes)
{
    const struct {
        unsigned code;
        int outcome;
    } cases[] = {{32, 1}, {33, 1}, {2, 2}, {3, 2}, {0, 4}, {5, 4}, {11, 4}, {31, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(c.outcome, RunOutcomeOf(c.code)) << c.code;
}

TEST(Association, KeysAndValues)
{
    const struct {
        const char* extension;
        const char* program;
        int ok;
        const char* key;
        const char* value;
    } cases[] = {
        {"txt", "notepad", 1, "txt", "notepad.EXE ^.txt"},
        {".doc", "write", 1, "doc", "write.EXE ^.doc"},
        {"html", "c:\\web\\show.exe", 1, "htm", "c:\\web\\show.exe ^.htm"},
        {"TxT", "c:\\win\\write.exe", 1, "TxT", "c:\\win\\write.exe ^.TxT"},
        {"c", "my.prog", 1, "c", "my.prog.EXE ^.c"},  // ".prog" is five characters: no dot in the last four
        {"c", "cc.b", 1, "c", "cc.b ^.c"},
        {"", "notepad", 0, "", ""},
        {".", "notepad", 0, "", ""},
        {"a=b", "notepad", 0, "", ""},  // would read back as another key
        {"[x]", "notepad", 0, "", ""},  // would start a section
        {"a b", "notepad", 0, "", ""},
        {"..t", "notepad", 0, "", ""},
    };
    for (const auto& c : cases) {
        char key[8] = "", value[160] = "";
        ASSERT_EQ(c.ok, AssociationKey(c.extension, key, sizeof key)) << c.extension;
        if (!c.ok)
            continue;
        EXPECT_STREQ(c.key, key);
        ASSERT_EQ(1, AssociationValue(c.program, key, value, sizeof value));
        EXPECT_STREQ(c.value, value);
    }
    char command[32];
    AssociationCommand("notepad.EXE ^.txt", command, sizeof command);
    EXPECT_STREQ("notepad.EXE ", command);
    AssociationCommand("plain", command, sizeof command);
    EXPECT_STREQ("plain", command);
}

} // namespace

// What the user sees after a program: a failed start or a non-zero exit
// waits for a key so its message can be read, a program that succeeds
// returns at once; the Windows entry without Wine says what adds it; the
// program picker lists Linux programs.
#include "tests/launch/launch_fixture.h"

#include <fstream>
#include <sys/stat.h>

namespace {

using vesk::pty::ok;

class AfterAProgram : public InstalledDesktop {
protected:
    // Enter on the selected entry; its message and the prompt show, the
    // desktop waits for the key, then comes back.
    void expectPromptThenDesktop(const std::string& message) {
        int starts = desktopStarts();
        ASSERT_TRUE(run.session.key("Enter"));
        ASSERT_TRUE(ok(waitFor("Press any key to return to Vesk")));
        EXPECT_TRUE(ok(waitFor(message)));
        ASSERT_TRUE(ok(run.session.wait_quiet(300, vesk::pty::patience_ms)));
        EXPECT_EQ(desktopStarts(), starts) << "the desktop waits for the key";
        run.session.type("x");
        ASSERT_TRUE(ok(waitDesktopStarts(starts + 1)));
    }
};

TEST_F(AfterAProgram, AFailedStartWaitsForAKey) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(addEntry("Missing", "C:\\W", {"nosuchprogram"}));
    ASSERT_NO_FATAL_FAILURE(expectPromptThenDesktop("Bad command or file name"));
}

TEST_F(AfterAProgram, ANonZeroExitWaitsForAKey) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(addEntry("Failing", "C:\\W", {"sh -c \"echo it went wrong; exit 3\""}));
    ASSERT_NO_FATAL_FAILURE(expectPromptThenDesktop("it went wrong"));
}

TEST_F(AfterAProgram, AProgramThatSucceedsReturnsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(addEntry("Fine", "C:\\W", {"sh -c \"echo all well > done.txt\""}));
    int starts = desktopStarts();
    size_t before = run.session.output().size();
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(ok(waitDesktopStarts(starts + 1)));
    EXPECT_EQ(readFile(work + "/done.txt"), "all well\n");
    EXPECT_EQ(run.session.output().find("Press any key", before), std::string::npos);
}

TEST_F(AfterAProgram, TheWindowsEntryWithoutWineSaysWhatAddsIt) {
    // A PATH without wine; the sample configuration's first entry.
    ASSERT_NO_FATAL_FAILURE(startDesktop({"PATH=" + run.root + "/nowhere"}));
    ASSERT_TRUE(run.session.key("Tab"));  // the Programs window
    ASSERT_TRUE(ok(waitFor("Vesk for Windows")));
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(ok(waitFor("Press any key to return to Vesk")));
    EXPECT_TRUE(ok(waitFor("no wine is on PATH")));
    EXPECT_TRUE(ok(waitFor("bash tools/run.sh --windows")));
    EXPECT_FALSE(exists(run.vesk + "/.wine")) << "no Windows made without Wine";
    int starts = desktopStarts();
    run.session.type(" ");
    ASSERT_TRUE(ok(waitDesktopStarts(starts + 1)));
}

TEST_F(AfterAProgram, TheProgramPickerListsFilesTheirOwnerMayExecute) {
    for (const char* name : {"/tool", "/notes", "/setup.sh"}) std::ofstream(run.vesk + name) << "#!/bin/sh\n";
    chmod((run.vesk + "/tool").c_str(), 0755);
    chmod((run.vesk + "/setup.sh").c_str(), 0700);
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_TRUE(run.session.key("Alt-L"));
    ASSERT_TRUE(ok(waitFor("Menu entries")));
    run.session.type("ma");
    ASSERT_TRUE(ok(waitFor("Select a program")));
    run.session.keys("Down Down Enter");  // "\\", BIN, VESK
    ASSERT_TRUE(ok(waitFor("C:\\VESK\\")));
    for (const char* listed : {"TOOL", "SETUP.SH", "VESK.EXE", "ZQ.BAT"}) EXPECT_TRUE(ok(waitFor(listed))) << listed;
    EXPECT_FALSE(run.session.screen().contains("NOTES")) << "not executable, not a program";
}

}  // namespace

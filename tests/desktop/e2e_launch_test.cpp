/*
 * Checks that menu entries really run: the desktop ends, the command interpreter carries out a
 * batch file the desktop wrote, and the desktop starts again as it was. The tests fill in the
 * entry form, launch the entry with Enter and look for its effect in files under the home
 * directory, which the programs see as drive C:. Two batch files keep this going by naming each
 * other: $vesk.bat runs the desktop and then $zq.bat, which runs the commands and goes back to
 * $vesk.bat. Leaving the desktop for good writes a $zq.bat without that last step.
 */
#include "e2e_support.h"

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vesk::pty::Outcome;

// The desktop as an installed user has it: vesk.exe in its home directory
// C:\VESK, started by zq.bat through the command interpreter, the sample
// configuration created.
class Launching : public testing::Test {
protected:
    DesktopRun run;
    // Directory handed to the programs as VESK_PC. The kept DOS screen is read from its file
    // "screen".
    std::string pcState;
    // The directories and the installed files must be there before the interpreter starts, because
    // it is given zq.bat to run in the desktop's own directory.
    void SetUp() override {
        pcState = run.root + "/pc";
        mkdir(pcState.c_str(), 0755);
        mkdir((run.home + "/work").c_str(), 0755);
        ASSERT_EQ(run.installAsUser(), 0);
        ASSERT_EQ(run.startProgram(VCOM_BINARY, {"zq.bat"}, {"VESK_PC=" + pcState}, run.vesk), 0) << run.session.error();
        ASSERT_TRUE(ok(run.waitReady()));
        ASSERT_TRUE(ok(run.answerSampleQuestion(true)));
    }
    Outcome waitFor(const std::string& text) { return run.session.wait_text(text); }
    Outcome waitGone(const std::string& text) { return run.session.wait_gone(text); }
    Outcome waitFront(const std::string& title) {
        // The top row names the window in front, so a title elsewhere on the screen does not
        // count.
        return run.session.wait_for([&] { return run.row(0).find(title) != std::string::npos; },
                                    vesk::pty::patience_ms, title + " in front");
    }
    // Layout, Menu entries, Add program; the program picker is declined,
    // which leaves the entry form empty.
    void openEntryForm() { ASSERT_NO_FATAL_FAILURE(run.openEntryForm()); }
    // Description, directory and commands typed; lines of the commands
    // separated by Enter.
    void fillEntryForm(const std::string& description, const std::string& directory,
                       const std::vector<std::string>& commands) {
        run.fillEntryForm(description, directory, commands);
    }
    int viewportTop() { return run.statusViewportTop(); }
    // Once the status line shows it.
    int waitViewportTop() {
        // Stays negative if the status line never shows a position; the failed expectation then
        // marks the test, but the caller goes on.
        int top = -1;
        EXPECT_TRUE(ok(run.session.wait_for([&] { return (top = viewportTop()) >= 0; }, vesk::pty::patience_ms,
                                            "the viewport on the status line")));
        return top;
    }
};

TEST_F(Launching, AnEntryRunsInItsDirectoryAndTheDesktopComesBackAsItWas) {
    ASSERT_NO_FATAL_FAILURE(openEntryForm());
    fillEntryForm("Writer", "C:\\WORK", {"echo written> out.txt", "echo visible text"});
    ASSERT_TRUE(ok(waitGone("CREATE A MENU ENTRY")));
    ASSERT_TRUE(ok(waitFront("Programs")));
    // Taken before the launch, to be compared with the place the restarted desktop comes back to.
    int top = waitViewportTop();
    ASSERT_TRUE(run.session.key("Enter"));  // the new entry is selected
    // The desktop leaves, the command batch runs, the desktop is back.
    ASSERT_TRUE(ok(run.session.wait_for(
        [&] { return hostFileText(run.home + "/work/out.txt").find("written") != std::string::npos; },
        vesk::pty::patience_ms, "out.txt")));
    // out.txt appears while the batch is still running, so the desktop's return needs a wait of
    // its own.
    ASSERT_TRUE(ok(run.waitReady()));
    ASSERT_TRUE(ok(waitFront("Programs"))) << "the same window in front";
    EXPECT_TRUE(becomes(run.session, [&] { return viewportTop(); }, top)) << "the same place on the desktop";
    EXPECT_FALSE(run.session.screen().contains("Create sample configuration?"));
    EXPECT_NE(hostFileText(pcState + "/screen").find("visible text"), std::string::npos) << "the DOS screen was kept";
    std::string batch = hostFileText(run.vesk + "/$zq.bat");
    // Each command is run with call, because a batch file started without it would not come back
    // to the next line. The directory is entered before the commands, and the desktop's own one
    // before $vesk.bat is named.
    EXPECT_NE(batch.find("C:\r\ncd \\WORK\r\ncall echo written> out.txt\r\ncall echo visible text\r\nC:\r\ncd "
                         "C:\\VESK\r\n$vesk.bat\r\n"),
              std::string::npos)
        << batch;
    EXPECT_EQ(hostFileText(run.vesk + "/$vesk.bat"), "@echo off\r\nvesk -\r\n$zq.bat\r\n");
    // Leaving in return mode: the closing batch takes the interpreter back
    // to where the desktop was started, and everything ends.
    ASSERT_TRUE(run.session.key("F10"));
    vesk::pty::ExitStatus status = run.session.wait_exit(vesk::pty::patience_ms);
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.code, 0);
    // Nothing here names $vesk.bat any more, so the interpreter reaches the end and the session
    // can finish.
    EXPECT_EQ(hostFileText(run.vesk + "/$zq.bat"), "@echo off\r\nC:\r\ncd C:\\VESK\r\n");
    EXPECT_FALSE(run.session.screen().alt_screen());
}

TEST_F(Launching, AnArgumentIsChosenFromItsValueList) {
    ASSERT_NO_FATAL_FAILURE(openEntryForm());
    // The %1 in the command is what brings up the form for defining the argument, so the entry
    // form is not the last one to close here.
    fillEntryForm("Chooser", "C:\\WORK", {"echo %1> arg.txt"});
    ASSERT_TRUE(ok(waitFor("Indicate how %1 should be defined?")));
    run.session.type("Pick one");
    run.session.key("Tab");
    // One choice per line: the quoted part is shown in the list and the rest is the value. Picking
    // "Second" therefore has to put "two" in the file.
    run.session.type("\"First\"one");
    run.session.key("Enter");
    run.session.type("\"Second\"two");
    run.session.key("Tab");  // " Predefine "
    run.session.key("Enter");
    ASSERT_TRUE(ok(waitGone("Indicate how")));
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(ok(waitFor("Pick one")));
    EXPECT_TRUE(ok(waitFor("First")));
    EXPECT_FALSE(run.session.screen().contains("\"First\"")) << "only the description shows";
    run.session.key("Down");
    run.session.key("Enter");
    EXPECT_TRUE(ok(run.session.wait_for(
        [&] { return hostFileText(run.home + "/work/arg.txt").find("two") != std::string::npos; },
        vesk::pty::patience_ms, "the value")));
    ASSERT_TRUE(ok(run.waitReady()));
}

TEST_F(Launching, ACancelledArgumentLaunchesNothing) {
    ASSERT_NO_FATAL_FAILURE(openEntryForm());
    fillEntryForm("Asker", "C:\\WORK", {"echo %1> asked.txt"});
    ASSERT_TRUE(ok(waitFor("Indicate how %1 should be defined?")));
    run.session.type("Your name");
    run.session.key("Tab");
    run.session.key("Tab");
    // One Tab further than " Predefine ", which leaves the value to be asked for at launch.
    run.session.key("Tab");  // " Undefined "
    run.session.key("Enter");
    ASSERT_TRUE(ok(waitGone("Indicate how")));
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(ok(waitFor("Your name")));
    ASSERT_TRUE(run.session.key("Esc"));
    ASSERT_TRUE(ok(waitGone("Your name")));
    EXPECT_TRUE(run.session.screen().alt_screen()) << "still the desktop";
    struct stat st;
    // A launch would have created the file through the redirection, so a failing stat shows that
    // no command ran.
    EXPECT_NE(stat((run.home + "/work/asked.txt").c_str(), &st), 0);
}

TEST_F(Launching, EscInAFilePickerClosesItAndTheDesktopShowsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(openEntryForm());
    fillEntryForm("Viewer", "C:\\WORK", {"type %f"});
    ASSERT_TRUE(ok(waitGone("CREATE A MENU ENTRY")));
    ASSERT_TRUE(run.session.key("Enter"));
    // The %f in the command asks for a file at launch, not when the entry is made, so the form
    // closed without further questions.
    ASSERT_TRUE(ok(waitFor("Select a file")));
    ASSERT_TRUE(run.session.key("Esc"));
    // No further key: the picker must go from the screen by itself.
    ASSERT_TRUE(ok(waitGone("Select a file")));
    EXPECT_TRUE(ok(waitFront("Programs"))) << "the desktop is drawn again, its bar too";
    EXPECT_TRUE(run.session.screen().alt_screen()) << "still the desktop";
}

// No interpreter is waiting behind the desktop here. VESK_VCOM names the one to hand over to, and
// the entry must still run and the desktop come back in the same session.
TEST(LaunchingDirectly, ADesktopStartedFromAShellHandsOverToTheInterpreter) {
    DesktopRun run;
    mkdir((run.home + "/work").c_str(), 0755);
    ASSERT_EQ(symlink(VESK_BINARY, (run.vesk + "/vesk.exe").c_str()), 0);
    // Started in the home directory and not in the desktop's own, unlike in the fixture above.
    ASSERT_EQ(run.startProgram(run.vesk + "/vesk.exe", {}, {"VESK_VCOM=" VCOM_BINARY}, run.home), 0);
    ASSERT_TRUE(ok(run.waitReady()));
    ASSERT_TRUE(ok(run.answerSampleQuestion(true)));
    ASSERT_TRUE(run.session.key("Alt-L"));
    ASSERT_TRUE(ok(run.session.wait_text("Menu entries")));
    run.session.type("ma");
    ASSERT_TRUE(ok(run.session.wait_text("Select a program")));
    run.session.key("Esc");
    ASSERT_TRUE(ok(run.session.wait_text("CREATE A MENU ENTRY")));
    run.session.type("Direct");
    run.session.key("Tab");
    run.session.type("C:\\WORK");
    run.session.key("Tab");
    run.session.type("echo direct> direct.txt");
    run.session.keys("Tab Enter");
    ASSERT_TRUE(ok(run.session.wait_gone("CREATE A MENU ENTRY")));
    run.session.key("Enter");
    EXPECT_TRUE(ok(run.session.wait_for(
        [&] { return hostFileText(run.home + "/work/direct.txt").find("direct") != std::string::npos; },
        vesk::pty::patience_ms, "ran")));
    EXPECT_TRUE(ok(run.waitReady()));
    run.session.key("F10");
    // The exit code is that of the whole session, after the launch and the return, so it shows
    // that the handover ended cleanly too.
    EXPECT_EQ(run.session.wait_exit(vesk::pty::patience_ms).code, 0);
}

}  // namespace

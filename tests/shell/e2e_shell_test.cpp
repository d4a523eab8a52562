// The DOS shell window through the real desktop in a pseudo-terminal:
// typing commands, paging, Ctrl-C, the history, external commands whose
// output comes back into the window, and what persists across restarts.
#include "tests/desktop/e2e_support.h"

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vesk::pty::Outcome;

class ShellWindowRun : public testing::Test {
protected:
    DesktopRun run;
    std::string pcState;
    void SetUp() override {
        pcState = run.root + "/pc";
        mkdir(pcState.c_str(), 0755);
        mkdir((run.home + "/work").c_str(), 0755);
        ASSERT_EQ(run.installAsUser(), 0);
        ASSERT_NO_FATAL_FAILURE(startThroughZq());
        ASSERT_TRUE(ok(run.answerSampleQuestion(true)));
        // The sample configuration puts the shell in front; zoomed it has
        // the whole screen: 23 text rows.
        ASSERT_TRUE(ok(waitFor("DOS Shell")));
        run.session.key("Alt-W");
        ASSERT_TRUE(ok(waitFor("Zoom")));
        run.session.type("z");
        ASSERT_TRUE(ok(waitFor("C:\\VESK> ")));
    }
    void startThroughZq(std::vector<std::string> env = {}) {
        env.push_back("VESK_PC=" + pcState);
        ASSERT_EQ(run.startProgram(VCOM_BINARY, {"zq.bat"}, env, run.vesk), 0) << run.session.error();
        ASSERT_TRUE(ok(run.waitReady()));
    }
    Outcome waitFor(const std::string& text) { return run.session.wait_text(text); }
    Outcome waitRow(int row, const std::string& text) { return run.session.wait_row_text(row, text); }
    // Types a command and Enter, then waits for the text it must show.
    Outcome command(const std::string& line, const std::string& shows) {
        run.session.type(line);
        run.session.key("Enter");
        return waitFor(shows);
    }
    bool shows(const std::string& text) { return run.session.screen().contains(text); }
    // The row the prompt and command line are on.
    int promptRow(const std::string& prompt) {
        for (int r = run.rows() - 2; r >= 1; r--)
            if (run.row(r).rfind(prompt, 0) == 0) return r;
        return -1;
    }
    // Until the last prompt has these rows above it, the nearest first.
    Outcome waitAbovePrompt(const std::string& prompt, const std::vector<std::string>& above) {
        return run.session.wait_for(
            [&] {
                int r = promptRow(prompt);
                if (r <= static_cast<int>(above.size())) return false;
                for (size_t i = 0; i < above.size(); i++)
                    if (run.row(r - 1 - static_cast<int>(i)).rfind(above[i], 0) != 0) return false;
                return true;
            },
            vesk::pty::patience_ms, "the rows above the prompt " + prompt);
    }
    void writeLines(const std::string& path, int count) {
        std::ofstream out(path, std::ios::binary);
        for (int i = 1; i <= count; i++) out << "line " << i << "\r\n";
    }
};

TEST_F(ShellWindowRun, TypedCommandsPrintIntoTheWindow) {
    ASSERT_TRUE(ok(command("ver", "DOS version 6.22")));
    ASSERT_TRUE(ok(command("cd ..\\work", "C:\\WORK> ")));
    run.session.type("pwd");
    run.session.key("Enter");
    ASSERT_TRUE(ok(waitFor("C:\\WORK> pwd")));
    // pwd's line, then a new prompt.
    EXPECT_TRUE(ok(waitAbovePrompt("C:\\WORK> ", {"C:\\WORK ", "C:\\WORK> pwd "})));
}

TEST_F(ShellWindowRun, MorePagesAndCtrlCStopsIt) {
    writeLines(run.vesk + "/long.txt", 60);
    run.session.type("more long.txt");
    run.session.key("Enter");
    ASSERT_TRUE(ok(waitFor("-- More --")));
    EXPECT_TRUE(ok(waitFor("line 22")));
    EXPECT_FALSE(shows("line 23"));
    run.session.key("Space");
    ASSERT_TRUE(ok(waitFor("line 44")));
    EXPECT_FALSE(shows("line 45"));
    run.session.key("C-c");
    ASSERT_TRUE(ok(run.session.wait_for([&] { return promptRow("C:\\VESK> ") == run.rows() - 2; },
                                        vesk::pty::patience_ms, "the prompt on the last text row")));
    EXPECT_FALSE(shows("line 45"));
}

TEST_F(ShellWindowRun, TheHistoryComesBackWithUpAndF3) {
    ASSERT_TRUE(ok(command("ver", "DOS version 6.22")));
    ASSERT_TRUE(ok(command("echo second", "SECOND ")));
    run.session.key("Up");
    run.session.key("Up");
    ASSERT_TRUE(ok(waitRow(promptRow("C:\\VESK> "), "C:\\VESK> ver")));
    run.session.key("Esc");
    ASSERT_TRUE(ok(run.session.wait_for(
        [&] { return run.row(promptRow("C:\\VESK> ")) == "C:\\VESK> " + std::string(71, ' '); },
        vesk::pty::patience_ms, "an empty line")));
    run.session.key("F3");
    ASSERT_TRUE(ok(waitFor("Select command to run")));
    run.session.key("Enter");  // the newest: echo second
    ASSERT_TRUE(ok(run.session.wait_gone("Select command to run")));
    EXPECT_TRUE(ok(waitAbovePrompt("C:\\VESK> ", {"SECOND ", "C:\\VESK> echo second"})));
}

TEST_F(ShellWindowRun, AnExternalCommandsOutputComesBackIntoTheWindow) {
    std::ofstream(run.home + "/work/marker.txt") << "x";
    ASSERT_TRUE(ok(command("cd \\work", "C:\\WORK> ")));
    ASSERT_TRUE(ok(command("ver", "DOS version 6.22")));
    run.session.type("ls");
    run.session.key("Enter");
    // The desktop leaves, the interpreter runs ls, the desktop is back with
    // what ls printed in the shell window.
    ASSERT_TRUE(ok(run.session.wait_for([&] { return shows("marker.txt") && shows("Help"); }, vesk::pty::patience_ms,
                                        "ls output")));
    ASSERT_TRUE(ok(run.waitReady()));
    EXPECT_TRUE(ok(run.session.wait_for(
        [&] {
            int r = promptRow("C:\\WORK> ");
            return r > 0 && run.row(r - 1).find("marker.txt") != std::string::npos;
        },
        vesk::pty::patience_ms, "the prompt after the output")));
    // In return mode the shell's text goes back on the screen first, so
    // the next command's output follows it.
    ASSERT_TRUE(ok(command("echo between", "BETWEEN ")));
    run.session.type("ls");
    run.session.key("Enter");
    ASSERT_TRUE(ok(run.session.wait_for(
        [&] {
            int r = promptRow("C:\\WORK> ");
            return r > 2 && run.row(r - 1).find("marker.txt") != std::string::npos &&
                   run.row(r - 2).rfind("C:\\WORK> ls", 0) == 0 && shows("Help");
        },
        vesk::pty::patience_ms, "the second ls after the first")));
    EXPECT_TRUE(ok(waitFor("BETWEEN "))) << "the earlier text is still there";
}

TEST_F(ShellWindowRun, EditPutsTheFileInTheEditorWindowInFront) {
    const std::string path = run.home + "/work/notes.txt";
    std::ofstream(path, std::ios::binary) << "alpha beta\r\ngamma\r\n";
    ASSERT_TRUE(ok(command("cd \\work", "C:\\WORK> ")));
    run.session.type("edit notes.txt");
    run.session.key("Enter");
    // The editor comes to the front with the file, its name on the status
    // line; what is typed now goes into the file.
    ASSERT_TRUE(ok(run.session.wait_for([&] { return run.row(0).find(" Editor ") != std::string::npos; },
                                        vesk::pty::patience_ms, "the editor in front")));
    ASSERT_TRUE(ok(waitFor("alpha beta")));
    ASSERT_TRUE(ok(waitRow(run.rows() - 1, "Edit = notes.txt")));
    run.session.type("X");
    ASSERT_TRUE(ok(waitRow(run.rows() - 1, "Edit = notes.txt?")));
    run.session.key("F2");
    ASSERT_TRUE(ok(run.session.wait_for(
        [&] { return run.row(run.rows() - 1).find("notes.txt?") == std::string::npos; }, vesk::pty::patience_ms,
        "the save")));
    std::ifstream in(path, std::ios::binary);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, "Xalpha beta\r\ngamma\r\n");

    // Back in the shell, the command said what it did.
    run.session.key("F5");
    ASSERT_TRUE(ok(waitFor("Switch window focus to?")));
    run.session.type("b");
    run.session.key("Enter");
    EXPECT_TRUE(ok(waitAbovePrompt("C:\\WORK> ", {"File transferred to editor", "C:\\WORK> edit notes.txt"})));
}

TEST_F(ShellWindowRun, TheHistoryAndThePromptPersistAcrossRestarts) {
    ASSERT_TRUE(ok(command("echo remembered", "REMEMBERED ")));
    run.session.key("F10");
    ASSERT_TRUE(run.session.wait_exit(vesk::pty::patience_ms).exited);
    ASSERT_NO_FATAL_FAILURE(startThroughZq({"PROMPT=$n$g"}));
    ASSERT_TRUE(ok(waitFor("C>")));
    run.session.key("Up");
    ASSERT_TRUE(ok(waitFor("C>echo remembered")));
}

}  // namespace

namespace {

using vesk::pty::MouseAction;

TEST_F(ShellWindowRun, DraggingTheMouseScrollsBackAndAClickRunsTheHistory) {
    writeLines(run.vesk + "/long.txt", 40);
    ASSERT_TRUE(ok(command("type long.txt", "line 40")));
    ASSERT_TRUE(ok(run.session.wait_gone("line 10 ")));
    // Pressed in the text area and dragged down three rows: the text
    // follows the mouse back towards its start.
    run.session.mouse(MouseAction::press, 20, 10);
    run.session.mouse(MouseAction::drag, 20, 11);
    run.session.mouse(MouseAction::drag, 20, 12);
    run.session.mouse(MouseAction::drag, 20, 13);
    ASSERT_TRUE(ok(run.session.wait_row_text(run.rows() - 1, "Shell buffer at line")));
    run.session.mouse(MouseAction::release, 20, 13);
    ASSERT_TRUE(ok(waitFor("line 10 ")));
    ASSERT_TRUE(ok(run.session.wait_row_text(run.rows() - 1, "Line = "))) << "the status line back";
    // A click without moving offers the history.
    run.session.click(20, 10);
    ASSERT_TRUE(ok(waitFor("Select command to run")));
    EXPECT_TRUE(ok(waitFor("type long.txt")));
    run.session.key("Esc");
}

}  // namespace

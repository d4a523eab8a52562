// The editor window through the real desktop in a pseudo-terminal, as a
// new user meets it: the sample configuration's vesk.doc, the picker and
// the history, finding, blocks by keyboard and mouse, saving with the
// check for outside changes, a launched program and a killed desktop.
#include "tests/desktop/e2e_support.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vesk::pty::MouseAction;
using vesk::pty::Outcome;

// 37 bytes with CR LF line ends. Tests compare the saved file with it byte for byte, so a changed
// line end shows up as well.
const std::string sampleDocument = "first line\r\nsecond line\r\nthird line\r\n";
constexpr int textColumn = 28;  // the editor window (id 2) sits at column 26

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so the bytes are there for another process once this returns. An existing file is
// replaced.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Each test gets its own DesktopRun. The void helpers use ASSERT macros, which only leave the
// helper itself, so tests call them inside ASSERT_NO_FATAL_FAILURE to stop as well.
class EditorWindow : public testing::Test {
protected:
    DesktopRun run;
    // Set only when the desktop is started through the interpreter; it names the directory handed
    // over in VESK_PC.
    std::string pcState;

    // The sample configuration with vesk.doc in the editor; started through
    // zq.bat and the command interpreter when a test launches programs.
    void startDesktop(bool throughInterpreter = false) {
        // Written before either way of starting, so the desktop finds known bytes when it loads
        // the file.
        writeFile(run.vesk + "/vesk.doc", sampleDocument);
        if (throughInterpreter) {
            pcState = run.root + "/pc";
            mkdir(pcState.c_str(), 0755);
            ASSERT_EQ(run.installAsUser(), 0);
            ASSERT_EQ(run.startProgram(VCOM_BINARY, {"zq.bat"}, {"VESK_PC=" + pcState}, run.vesk), 0)
                << run.session.error();
        } else {
            ASSERT_EQ(run.start(), 0) << run.session.error();
        }
        ASSERT_TRUE(ok(run.waitReady()));
        ASSERT_TRUE(ok(run.answerSampleQuestion(true)));
    }
    Outcome waitFor(const std::string& text) { return run.session.wait_text(text); }
    // Succeeds at once when the text is not on the screen yet. Wait for a dialog to appear before
    // waiting for it to go, or the wait proves nothing.
    Outcome waitGone(const std::string& text, int ms = vesk::pty::patience_ms) {
        return run.session.wait_for([&] { return !run.session.screen().contains(text); }, ms, "no " + text);
    }
    // The status is on the bottom row. The character after the file name is part of what tests
    // look for: a space for a saved text, a question mark for a modified one.
    Outcome waitStatus(const std::string& text, int ms = vesk::pty::patience_ms) {
        return run.session.wait_row_text(run.rows() - 1, text, ms);
    }
    // The focus picker, by the window's letter.
    void focus(const char* letter, const char* title) {
        // Each step waits for the one before: the letter is typed once the picker is up, and the
        // caller gets control back only when the title has reached the top row and the picker is
        // gone. Keys sent earlier could land in the wrong window.
        ASSERT_TRUE(run.session.key("F5"));
        ASSERT_TRUE(ok(waitFor("Switch window focus to?")));
        run.session.type(letter);
        run.session.key("Enter");
        ASSERT_TRUE(ok(
            run.session.wait_for([&] { return run.row(0).find(title) != std::string::npos; }, vesk::pty::patience_ms, title)));
        ASSERT_TRUE(ok(waitGone("Switch window focus to?")));
    }
    void focusEditor() { ASSERT_NO_FATAL_FAILURE(focus("c", "Editor")); }
    // Screen row of the editor's text line i (from the top line shown).
    int textRow(int i) { return run.session.screen().find_row("C - Editor") + 2 + i; }
    // Finds the window again on each call, so the result follows the screen as it is now. It is 36
    // columns wide and keeps trailing blanks.
    std::string line(int i) { return run.session.screen().text(textRow(i), textColumn, 36); }
    // A match at position 0 means "starts with": waiting for "second line" is also satisfied by
    // "second line unsaved".
    Outcome waitLine(int i, const std::string& text) {
        return run.session.wait_for([&] { return line(i).rfind(text, 0) == 0; }, vesk::pty::patience_ms,
                                    "line " + std::to_string(i) + ": " + text);
    }
    // Reads the file on the host, which tells what was really saved rather than what the editor
    // shows.
    std::string document() { return hostFileText(run.vesk + "/vesk.doc"); }
};

TEST_F(EditorWindow, TheSampleDocumentIsInTheEditor) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(focusEditor());
    EXPECT_TRUE(ok(waitLine(0, "first line")));
    EXPECT_TRUE(ok(waitLine(2, "third line")));
    EXPECT_TRUE(ok(waitStatus("Edit = vesk.doc ")));
    EXPECT_TRUE(ok(run.session.wait_cursor({textRow(0), textColumn, true})));
}

TEST_F(EditorWindow, OpensAFileWithThePickerAndAnotherFromTheHistory) {
    // The desktop sees run.home as C:\, so this directory turns up in the picker as C:\DOCS.
    mkdir((run.home + "/docs").c_str(), 0755);
    writeFile(run.home + "/docs/notes.txt", "notes body\r\n");
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(focusEditor());
    ASSERT_TRUE(run.session.key("F4"));
    ASSERT_TRUE(ok(waitFor("Select file to edit")));
    // From the name field to the directory list, up to C:\, into DOCS by
    // its letter, then NOTES.TXT from the file list and " Select ".
    run.session.keys("Tab Tab Backspace");
    ASSERT_TRUE(ok(waitFor("C:\\")));
    run.session.type("d");
    ASSERT_TRUE(ok(waitFor("C:\\DOCS\\")));
    run.session.key("Tab");
    run.session.type("n");
    run.session.key("Enter");
    ASSERT_TRUE(ok(waitGone("Select file to edit")));
    EXPECT_TRUE(ok(waitLine(0, "notes body")));
    EXPECT_TRUE(ok(waitStatus("Edit = notes.txt ")));

    ASSERT_TRUE(run.session.key("F3"));
    ASSERT_TRUE(ok(waitFor("vesk.doc        -> c:\\vesk")));
    EXPECT_TRUE(ok(waitFor("notes.txt       -> c:\\docs")));
    // The file opened last heads the history, so notes.txt is selected first and Down moves to
    // vesk.doc.
    run.session.keys("Down Enter");
    ASSERT_TRUE(ok(waitLine(0, "first line")));
    EXPECT_TRUE(ok(waitStatus("Edit = vesk.doc ")));
}

TEST_F(EditorWindow, FindsCutsPastesAndSavesByteForByte) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(focusEditor());
    ASSERT_TRUE(run.session.key("C-s"));
    ASSERT_TRUE(ok(waitFor("FIND STRING IN FILE")));
    // Typed in capitals although the document has "second", so the match also depends on ignoring
    // case.
    run.session.type("SECOND");
    run.session.key("Enter");
    ASSERT_TRUE(ok(waitGone("FIND STRING IN FILE")));
    // The mark set next starts at the cursor, so the keys have to wait until the search has moved
    // it.
    ASSERT_TRUE(ok(run.session.wait_for([&] { return run.session.screen().cursor().row == textRow(1); },
                                        vesk::pty::patience_ms, "the cursor on the found line")));
    run.session.keys("C-j End C-Del");  // mark, to the end of the line, cut
    // Sixteen blanks at the start of the row show that the cut has been drawn; an empty string
    // would match whatever the row holds.
    ASSERT_TRUE(ok(waitLine(1, "                ")));
    ASSERT_TRUE(ok(waitStatus("Edit = vesk.doc?")));
    // Goes to the end of the text, pastes and saves. The block stopped before its line end, so
    // line two stays as an empty line, and "second line" lands after the final CR LF with no line
    // end of its own.
    run.session.keys("C-PgDn C-Ins F2");
    // The question mark was seen before, so the space now means that the save is done and the file
    // can be read.
    ASSERT_TRUE(ok(waitStatus("Edit = vesk.doc ")));
    EXPECT_EQ(document(), "first line\r\n\r\nthird line\r\nsecond line");
}

TEST_F(EditorWindow, TheMouseMarksABlockByDragging) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(focusEditor());
    ASSERT_TRUE(ok(waitLine(0, "first line")));
    int row = textRow(0);
    // The drag runs from text column 0 to column 5. The end column is not part of the block, which
    // leaves columns 0 to 4, "first".
    run.session.mouse(MouseAction::press, textColumn, row);
    run.session.mouse(MouseAction::drag, textColumn + 3, row);
    run.session.mouse(MouseAction::drag, textColumn + 5, row);
    run.session.mouse(MouseAction::release, textColumn + 5, row);
    ASSERT_TRUE(ok(run.session.wait_for([&] { return run.session.screen().cursor().col == textColumn + 5; },
                                        vesk::pty::patience_ms, "the cursor where the drag ended")));
    run.session.keys("C-c C-PgDn C-Ins F2");
    // Waits on the file and not on the status line: the name was shown as saved before the paste
    // too, so that wait could end before the keys were handled.
    ASSERT_TRUE(
        ok(run.session.wait_for([&] { return document() != sampleDocument; }, vesk::pty::patience_ms, "the save")));
    EXPECT_EQ(document(), sampleDocument + "first");
}

TEST_F(EditorWindow, AsksBeforeUndoingAnOutsideChange) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(focusEditor());
    // Another program writes the file; its time is surely a new one.
    std::string path = run.vesk + "/vesk.doc";
    writeFile(path, "changed elsewhere\r\n");
    // The first entry is the access time and the second the modification time. Setting them 100
    // seconds ahead keeps a coarse file clock from giving this write the same time as the
    // original.
    struct timespec later[2] = {{time(nullptr) + 100, 0}, {time(nullptr) + 100, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    run.session.type("x");
    ASSERT_TRUE(ok(waitStatus("Edit = vesk.doc?")));
    run.session.key("F2");
    ASSERT_TRUE(ok(waitFor("Undo external changes to file?")));
    // The dialog opens on " Yes ", so Right is needed to reach " No "; further down, a lone Enter
    // takes " Yes ".
    run.session.keys("Right Enter");  // " No "
    ASSERT_TRUE(ok(waitGone("Undo external changes to file?")));
    // Refusing leaves the other program's bytes in place and the text still modified, so the next
    // F2 has to ask again.
    EXPECT_EQ(document(), "changed elsewhere\r\n");
    EXPECT_TRUE(ok(waitStatus("Edit = vesk.doc?")));
    run.session.key("F2");
    ASSERT_TRUE(ok(waitFor("Undo external changes to file?")));
    run.session.key("Enter");  // " Yes "
    ASSERT_TRUE(ok(waitStatus("Edit = vesk.doc ")));
    // The whole text in the editor replaces the outside change; the "x" was typed at the very
    // start of it.
    EXPECT_EQ(document(), "x" + sampleDocument);
}

TEST_F(EditorWindow, ComesBackFromALaunchedProgramWithTheUnsavedText) {
    ASSERT_NO_FATAL_FAILURE(startDesktop(true));
    // The directory has to exist before the entry runs, since the command writes out.txt into it.
    mkdir((run.home + "/work").c_str(), 0755);
    // A menu entry that runs a command in C:\WORK.
    ASSERT_NO_FATAL_FAILURE(focus("a", "Programs"));
    ASSERT_NO_FATAL_FAILURE(run.openEntryForm());
    run.fillEntryForm("Writer", "C:\\WORK", {"echo ran> out.txt"});
    ASSERT_TRUE(ok(waitGone("CREATE A MENU ENTRY")));

    ASSERT_NO_FATAL_FAILURE(focusEditor());
    // End stops at column 11, after "second line"; the eight characters of " unsaved" take the
    // cursor to column 19, the place expected again after the program.
    run.session.keys("Down End");
    run.session.type(" unsaved");
    ASSERT_TRUE(ok(waitLine(1, "second line unsaved")));
    // The cursor follows the text in the same frame, but maybe not in the
    // same read.
    const vesk::pty::Cursor before{textRow(1), textColumn + 19, true};
    ASSERT_TRUE(ok(run.session.wait_cursor(before))) << "the cursor after the typed text";
    ASSERT_NO_FATAL_FAILURE(focus("a", "Programs"));
    ASSERT_TRUE(run.session.key("Enter"));  // the new entry is selected
    // The output file proves that the command ran. Only then is it worth waiting for the desktop,
    // which would otherwise be found still on the screen from before the launch.
    ASSERT_TRUE(ok(run.session.wait_for(
        [&] { return hostFileText(run.home + "/work/out.txt").find("ran") != std::string::npos; }, vesk::pty::patience_ms,
        "the program")));
    ASSERT_TRUE(ok(run.waitReady()));
    ASSERT_TRUE(ok(run.session.wait_for([&] { return run.row(0).find("Programs") != std::string::npos; },
                                        vesk::pty::patience_ms, "the desktop as it was")));
    EXPECT_TRUE(ok(waitStatus("Edit = vesk.doc?"))) << "still modified";
    ASSERT_NO_FATAL_FAILURE(focusEditor());
    EXPECT_TRUE(ok(waitLine(1, "second line unsaved")));
    EXPECT_TRUE(ok(run.session.wait_cursor(before))) << "the same cursor";
    EXPECT_EQ(document(), sampleDocument) << "the file itself untouched";
}

TEST_F(EditorWindow, AKilledDesktopRestoresTheLastBackup) {
    ASSERT_NO_FATAL_FAILURE(startDesktop());
    ASSERT_NO_FATAL_FAILURE(focusEditor());
    // 260 keys: the 251st writes the backup with the 250 typed before it.
    run.session.type(std::string(260, 'k'));
    // The exact size, 37 + 250 = 287 bytes, tells a complete backup from one still being written.
    ASSERT_TRUE(ok(run.session.wait_for(
        [&] { return hostFileText(run.vesk + "/vesk.sak").size() == sampleDocument.size() + 250; }, vesk::pty::patience_ms,
        "the backup")));
    // Lets the desktop finish with the last ten keys, so the kill does not fall in the middle of
    // its work. Those ten are not in the backup and are lost.
    ASSERT_TRUE(ok(run.session.wait_quiet(200, vesk::pty::patience_ms)));
    // SIGKILL cannot be caught, so the desktop gets no chance to save on its way out; what comes
    // back can only be from the backup.
    ASSERT_TRUE(run.session.signal(SIGKILL));
    run.session.wait_exit(vesk::pty::patience_ms);
    EXPECT_EQ(hostFileText(run.vesk + "/vesk.sak"), std::string(250, 'k') + sampleDocument);

    // Starts again on the same directories, where the backup lies.
    ASSERT_EQ(run.start(), 0) << run.session.error();
    ASSERT_TRUE(ok(run.waitReady()));
    EXPECT_TRUE(ok(waitStatus("Edit = vesk.doc?")));
    ASSERT_NO_FATAL_FAILURE(focusEditor());
    // Searches within the row instead of at its start, because the long line is scrolled sideways
    // and only the last few of the 250 letters are in view before "first l".
    EXPECT_TRUE(ok(run.session.wait_for([&] { return line(0).find("kkkkfirst l") != std::string::npos; },
                                        vesk::pty::patience_ms, "the restored text, scrolled to the cursor")));
    EXPECT_TRUE(ok(run.session.wait_for([&] { return run.session.screen().cursor().row == textRow(0); },
                                        vesk::pty::patience_ms, "the cursor on the first line")));
    // Restoring fills the editor only; the document keeps its old bytes until the user saves.
    EXPECT_EQ(document(), sampleDocument);
}

}  // namespace

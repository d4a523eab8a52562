// The editor's commands through their dialogs: opening by the picker and
// from the history, saving under another name, killing the buffer,
// finding text, the blocks and the copy buffer, the hand-over from other
// windows and the Tab question.
#include "editor_fixture.h"

#include "console/block_pool.h"
#include "console/dialog.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/editor/editor_blocks.h"
#include "desktop/editor/editor_commands.h"
#include "desktop/editor/editor_files.h"
#include "desktop/editor/editor_find.h"
#include "desktop/editor/editor_history.h"
#include "desktop/editor/editor_keys.h"
#include "desktop/editor/editor_transfer.h"
#include "desktop/editor/text_buffer.h"

#include <cstring>
#include <sys/stat.h>

namespace {

// Ctrl with a letter gives the letter's place in the alphabet as its code: J is the tenth letter,
// so Ctrl-J is 0x0A.
enum : KeyCode {
    ctrlA = 0x01,
    ctrlJ = 0x0A,
    ctrlK = 0x0B,
    ctrlR = 0x12,
    ctrlS = 0x13,
    ctrlX = 0x18,
};

// Adds to the common editor fixture a way to preset the history and a look at the screen for use
// inside dialogs.
class EditorCommands : public EditorTest {
protected:
    // Clears the whole field first, so nothing of a longer earlier history is left behind the new
    // terminator. The text has to fit together with its own terminator, and each entry ends in a
    // newline.
    void history(const char* text) {
        std::memset(Settings->editorHistory, 0, sizeof Settings->editorHistory);
        std::strcpy(Settings->editorHistory, text);
    }
    // Static, so that the lambdas given to then(), which capture nothing, can call it without a
    // fixture object.
    static bool onScreen(const char* text) {
        for (int row = 0; row < 25; row++)
            if (screenRow(row).find(text) != std::string::npos) return true;
        return false;
    }
};

TEST(EditorHistory, EntriesNameTheFileAndItsDirectory) {
    // The name is padded to 16 columns and everything is put in lower case. A root directory keeps
    // its backslash, other directories have none at the end, and a path without a directory comes
    // back with a leading backslash.
    const struct {
        const char* path;
        const char* entry;
        const char* back;
    } cases[] = {
        {"c:\\docs\\readme.txt", "readme.txt      -> c:\\docs", "c:\\docs\\readme.txt"},
        {"C:\\AUTOEXEC.BAT", "autoexec.bat    -> c:\\", "c:\\autoexec.bat"},
        {"d:\\a\\b\\c\\x", "x               -> d:\\a\\b\\c", "d:\\a\\b\\c\\x"},
        {"name.txt", "name.txt        -> ", "\\name.txt"},
    };
    // Goes there and back: the entry made from the path is the input for the way back, so the two
    // functions are held to the same layout.
    for (const auto& c : cases) {
        char entry[100];
        formatHistoryEntry(c.path, entry, sizeof entry);
        EXPECT_STREQ(entry, c.entry);
        char path[100];
        ASSERT_EQ(pathOfHistoryEntry(entry, path, sizeof path), 1);
        EXPECT_STREQ(path, c.back);
    }
}

TEST_F(EditorCommands, OpeningAFileTwiceKeepsOneEntryAtTheTop) {
    writeFile("readme.txt", "r");
    writeFile("other.txt", "o");
    ASSERT_EQ(loadFile("C:\\README.TXT", fileReal), 1);
    ASSERT_EQ(loadFile("C:\\OTHER.TXT", fileReal), 1);
    // After two loads other.txt is on top. The third load has to take out the old readme.txt entry
    // as well as add the new one, or there would be three lines.
    ASSERT_EQ(loadFile("C:\\README.TXT", fileReal), 1);
    EXPECT_STREQ(Settings->editorHistory, "readme.txt      -> c:\\\nother.txt       -> c:\\\n");
}

TEST_F(EditorCommands, AFullHistoryDropsItsOldestWholeEntry) {
    std::string full;
    // An entry is 16 columns of name, "-> ", "c:\" and a newline, 23 in all. Twenty-two of them
    // make 506 bytes, so one more does not fit within 510 and the oldest has to go.
    for (int i = 0; i < 22; i++) full += "f" + std::to_string(10 + i) + ".txt         -> c:\\\n";  // 23 columns each
    ASSERT_LE(full.size(), 510u);
    history(full.c_str());
    writeFile("new.txt", "n");
    ASSERT_EQ(loadFile("C:\\NEW.TXT", fileReal), 1);
    std::string now = Settings->editorHistory;
    EXPECT_EQ(now.rfind("new.txt         -> c:\\\n", 0), 0u);
    // Behind the new 23 bytes stand the first 21 old entries unchanged; a cut by bytes instead of
    // entries would leave a piece of the last one.
    EXPECT_EQ(now.substr(23), full.substr(0, full.size() - 23)) << "the last entry went, whole";
}

TEST_F(EditorCommands, TheHistoryOpensTheChosenFile) {
    std::string docs = root + "/docs";
    mkdir(docs.c_str(), 0755);
    writeFile("docs/readme.txt", "from the history");
    history("a.txt           -> c:\\\nreadme.txt      -> c:\\docs\n");
    // Queued before the key is pressed, because the dialog runs inside press() and the step has to
    // act while it is open.
    then([] {
        EXPECT_TRUE(onScreen("Select file to edit"));
        // Down passes a.txt, which needs no file on the disk as it is never opened.
        script({keyDown, keyEnter});
    });
    press({keyF3});
    EXPECT_EQ(text(), "from the history");
    EXPECT_STREQ(Settings->editorPath, "c:\\docs\\readme.txt");
    EXPECT_EQ(std::string(Settings->editorHistory).rfind("readme.txt", 0), 0u) << "now first";
}

TEST_F(EditorCommands, AnEmptyHistoryShowsNothing) {
    // No answer is scripted: with an empty history F3 has to return without opening a dialog.
    press({keyF3});
    EXPECT_FALSE(Editor.loaded);
}

TEST_F(EditorCommands, ThePickerOpensAFileFromItsList) {
    writeFile("only.txt", "picked");
    then([] {
        EXPECT_TRUE(onScreen("Select file to edit"));
        script({keyTab, keyEnter, keyEnter});  // the file list, its first file, " Select "
    });
    press({keyF4});
    EXPECT_EQ(text(), "picked");
    EXPECT_STREQ(Settings->editorPath, "c:\\only.txt");
}

TEST_F(EditorCommands, ATypedNameThatDoesNotExistIsANewFile) {
    writeFile("old.txt", "old");
    ASSERT_EQ(loadFile("C:\\OLD.TXT", fileReal), 1);
    then([] {
        scriptText("brand.new");
        script({keyEnter, keyEnter});  // the name field comes first when a file is open
    });
    press({keyF4});
    EXPECT_TRUE(Editor.loaded);
    // A name without a file gives a loaded buffer of length 0 that already has its path, so a
    // plain F2 can save it later.
    EXPECT_EQ(Editor.length, 0);
    EXPECT_STREQ(Settings->editorPath, "c:\\brand.new");
    typeText("new text");
    press({keyF2});
    EXPECT_EQ(fileBytes("brand.new"), "new text");
}

TEST_F(EditorCommands, OpeningOverChangesAsksToSaveOrLose) {
    writeFile("a.txt", "a");
    writeFile("b.txt", "b");
    ASSERT_EQ(loadFile("C:\\A.TXT", fileReal), 1);
    typeText("changed ");
    then([] {
        EXPECT_TRUE(onScreen("Save or Lose changes to current buffer?"));
        // " Save " is selected at first and " Cancel " is two steps to the right. Cancelling also
        // keeps the picker from opening.
        script({keyRight, keyRight, keyEnter});  // " Cancel "
    });
    press({keyF4});
    EXPECT_EQ(text(), "changed a") << "cancelled: nothing replaced";
    then([] {
        script({keyEnter});  // " Save "
        // Queued from within the first step, so it serves the next dialog: the question is
        // answered with " Save ", and then the picker takes the name b.txt.
        then([] {
            scriptText("b.txt");
            script({keyEnter, keyEnter});
        });
    });
    press({keyF4});
    EXPECT_EQ(fileBytes("a.txt"), "changed a");
    EXPECT_EQ(text(), "b");
}

TEST_F(EditorCommands, SaveAsGivesTheBufferToTheNewPath) {
    writeFile("first.txt", "text");
    ASSERT_EQ(loadFile("C:\\FIRST.TXT", fileReal), 1);
    typeText("more ");
    then([] {
        EXPECT_TRUE(onScreen("Save buffer to file"));
        scriptText("second.txt");
        script({keyEnter, keyEnter});
    });
    press({ctrlA});
    EXPECT_EQ(fileBytes("second.txt"), "more text");
    EXPECT_EQ(fileBytes("first.txt"), "text");
    EXPECT_STREQ(Settings->editorPath, "c:\\second.txt");
    EXPECT_STREQ(EditorShownName, "second.txt");
    EXPECT_FALSE(Editor.modified);
    // The cursor still stands behind "more ", so the letter goes in at offset 5 and the file ends
    // up as "more xtext".
    typeText("x");
    // No answer is scripted for a question, so this save works only if the buffer treats
    // second.txt as its own file and not as one changed by others.
    EXPECT_EQ(saveFile(), 1) << "no outside-change question after save As";
    EXPECT_EQ(fileBytes("second.txt"), "more xtext");
}

TEST_F(EditorCommands, SaveAsWithoutANameIsABadFileName) {
    writeFile("first.txt", "text");
    ASSERT_EQ(loadFile("C:\\FIRST.TXT", fileReal), 1);
    then([] {
        // Confirms with the name field left empty. The message comes as a dialog of its own, hence
        // the nested step, and the buffer keeps its old path.
        script({keyEnter, keyEnter});
        then([] {
            EXPECT_TRUE(onScreen("Bad file name, cannot create file"));
            script({keyEnter});
        });
    });
    press({ctrlA});
    EXPECT_STREQ(Settings->editorPath, "c:\\first.txt");
}

// One buffer goes through the three answers in turn: saving writes the file and keeps it loaded,
// Esc changes nothing, and losing drops the text, path and shown name while the file keeps its
// last saved bytes.
TEST_F(EditorCommands, KillBufferSaveKeepsTheFileLoadedLoseEmptiesIt) {
    writeFile("k.txt", "k");
    ASSERT_EQ(loadFile("C:\\K.TXT", fileReal), 1);
    typeText("1");
    then([] { script({keyEnter}); });  // " Save "
    press({ctrlK});
    EXPECT_TRUE(Editor.loaded);
    EXPECT_EQ(fileBytes("k.txt"), "1k");
    EXPECT_FALSE(Editor.modified);
    typeText("2");
    then([] { script({keyEsc}); });
    press({ctrlK});
    EXPECT_TRUE(Editor.loaded) << "Esc cancels";
    then([] { script({keyRight, keyEnter}); });  // " Lose "
    press({ctrlK});
    EXPECT_FALSE(Editor.loaded);
    EXPECT_STREQ(Settings->editorPath, "");
    EXPECT_STREQ(EditorShownName, "");
    EXPECT_EQ(fileBytes("k.txt"), "1k");
    // Losing the buffer also gives up the room its text took: the region is back at size 1.
    EXPECT_EQ(Pool.size[regionText], 1);
}

TEST_F(EditorCommands, FindIgnoresCaseGoesForwardAndNeverWraps) {
    setText("one two\r\nthree Two\r\nfour");
    then([] {
        EXPECT_TRUE(onScreen("FIND STRING IN FILE"));
        scriptText("TWO");
        script({keyEnter});
    });
    press({ctrlS});
    EXPECT_STREQ(Settings->searchText, "TWO");
    EXPECT_EQ(Editor.cursorLine, 0);
    EXPECT_EQ(Editor.cursorColumn, 4);
    // Repeats the search with the stored text. It has to start past the current match, or it would
    // find column 4 of the first line again instead of "Two" at column 6 of the second.
    press({ctrlR});
    EXPECT_EQ(Editor.cursorLine, 1);
    EXPECT_EQ(Editor.cursorColumn, 6);
    // Counted before the key so that exactly one new beep can be checked; a failed search beeps
    // and leaves the cursor where it was.
    int before = beeps();
    press({ctrlR});
    EXPECT_EQ(beeps(), before + 1) << "the only matches lie before the cursor";
    EXPECT_EQ(Editor.cursorLine, 1);
    EXPECT_EQ(Editor.cursorColumn, 6);
}

TEST_F(EditorCommands, AFoundLineIsCentred) {
    std::string s;
    for (int i = 0; i < 60; i++) s += i == 40 ? "target\r\n" : "line\r\n";
    setText(s, 10);
    std::strcpy(Settings->searchText, "target");
    press({ctrlR});
    EXPECT_EQ(Editor.cursorLine, 40);
    EXPECT_EQ(Editor.topLine, 35);
}

TEST_F(EditorCommands, CopyAndPasteABlock) {
    setText("abcdef\r\nxyz");
    // Right goes to column 1, where the mark is set, two more go to column 3, and Down keeps that
    // column on the next line.
    press({keyRight, ctrlJ, keyRight, keyRight, keyDown});  // from (0,1) to (1,3)
    ASSERT_TRUE(Editor.blockMarked);
    press({keyCtrlC});
    EXPECT_FALSE(Editor.blockMarked);
    ASSERT_TRUE(Copy.copyFull);
    // The line end inside the block counts as two bytes: "bcdef" is 5, CR LF 2 and "xyz" 3.
    EXPECT_EQ(Copy.copyLength, 10);
    press({keyCtrlPgDn, keyCtrlIns});
    EXPECT_EQ(text(), "abcdef\r\nxyzbcdef\r\nxyz");
    EXPECT_EQ(Editor.cursorLine, 1);
    EXPECT_EQ(Editor.cursorColumn, 3) << "the cursor stays before the pasted text";
    EXPECT_EQ(Editor.lineCount, 3);
    // As the cursor stayed before the first paste, the second copy goes in at the same offset, in
    // front of the first.
    press({keyCtrlIns});
    EXPECT_EQ(text(), "abcdef\r\nxyzbcdef\r\nxyzbcdef\r\nxyz") << "the copy buffer keeps the block";
}

TEST_F(EditorCommands, CutTakesTheBlockWhicheverEndTheCursorIsAt) {
    setText("0123456789");
    // The mark is at offset 10 and the cursor walks from 0 to 7, so the block runs backwards from
    // the mark and the cut takes "789".
    press({keyEnd, ctrlJ, keyHome, keyRight, keyRight, keyRight, keyRight, keyRight, keyRight, keyRight});
    press({keyCtrlDel});
    EXPECT_EQ(text(), "0123456");
    EXPECT_EQ(Editor.cursorColumn, 7);
    EXPECT_TRUE(Editor.modified);
    // The mark is at 0 and the cursor at 2 until Ctrl-X swaps them. The block is still "01", now
    // with the cursor at its start.
    press({keyHome, ctrlJ, keyRight, keyRight, ctrlX});
    EXPECT_EQ(Editor.cursorColumn, 0);
    EXPECT_EQ(Editor.markOffset, 2);
    press({keyCtrlDel});
    EXPECT_EQ(text(), "23456");
    press({keyEnd, keyCtrlIns});
    EXPECT_EQ(text(), "2345601");
}

TEST_F(EditorCommands, AMarkAtTheEndOfTheTextExchangesToo) {
    setText("abc");
    // The mark is at offset 3, one past the last byte. It is a valid place for the cursor, so the
    // exchange has to accept it.
    press({keyEnd, ctrlJ, keyHome, ctrlX});
    EXPECT_EQ(Editor.cursorColumn, 3);
    EXPECT_EQ(Editor.markOffset, 0);
}

TEST_F(EditorCommands, ABlockTooLargeForTheCopyBufferIsRefused) {
    std::string big(32000, 'b');
    setText(big);
    press({ctrlJ, keyEnd});
    then([] {
        EXPECT_TRUE(onScreen("Not enough memory available to copy data to copy buffer"));
        script({keyEnter});
    });
    // A cut has to find out that the block does not fit before it deletes anything; otherwise the
    // text would be gone with no copy of it.
    press({keyCtrlDel});
    EXPECT_EQ(Editor.length, 32000) << "the text unchanged";
    EXPECT_FALSE(Copy.copyFull);
    // One byte less is accepted, which puts the limit exactly between 31999 and 32000.
    setText(std::string(31999, 'c'));
    press({ctrlJ, keyEnd, keyCtrlC});
    EXPECT_TRUE(Copy.copyFull) << "31999 bytes fit";
    EXPECT_EQ(Copy.copyLength, 31999);
}

TEST_F(EditorCommands, APasteWithoutRoomSaysSo) {
    farMemory = "300K";
    restart();
    setText("ab");
    // The one-byte block is copied while there is still room; after the fill below, even this byte
    // cannot be pasted.
    press({ctrlJ, keyRight, keyCtrlC});
    ASSERT_TRUE(Copy.copyFull);
    // Fill the text region until it cannot grow.
    for (int32_t step : {4000, 1}) {
        // insertBytes makes room for the step at the end of the text; filling it and raising the
        // length are left to the caller. Steps of 4000 get near the limit quickly, and steps of 1
        // then use up the rest until not a single byte fits.
        while (insertBytes(Editor.length, step)) {
            std::memset(textBytes() + Editor.length, 'f', static_cast<size_t>(step));
            Editor.length += step;
        }
    }
    int32_t length = Editor.length;
    then([] {
        EXPECT_TRUE(onScreen("Not enough memory to insert text"));
        script({keyEnter});
    });
    press({keyCtrlPgDn, keyCtrlIns});
    EXPECT_EQ(Editor.length, length);
    press({'x', keyEnter});
    EXPECT_EQ(Editor.length, length) << "typing does nothing, silently, where the region is full";
}

TEST_F(EditorCommands, TransferLoadsTheFileAndAsksForTheFocus) {
    writeFile("t.txt", "transferred");
    // Cleared first, so that the 1 found afterwards can only come from the transfer.
    FocusEditorPending = 0;
    // 0 means the file is loaded and the focus is asked for; 1 means it was cancelled or failed.
    EXPECT_EQ(transferToEditor("C:\\T.TXT"), 0);
    EXPECT_EQ(text(), "transferred");
    EXPECT_EQ(FocusEditorPending, 1);
    // Modifies the text, so that the next transfer has to ask before replacing it.
    typeText("x");
    then([] { script({keyEsc}); });
    EXPECT_EQ(transferToEditor("C:\\T.TXT"), 1) << "cancelled at the question";
    EXPECT_EQ(text(), "xtransferred");
    // A directory exists under its name but cannot be loaded as a file, which makes the load fail
    // after the old text was given up.
    mkdir((root + "/dir").c_str(), 0755);
    FocusEditorPending = 0;
    then([] {
        // The answer comes first and the error message second, each in its own dialog. A second
        // question about the changes would use up the Enter meant for the message.
        script({keyRight, keyEnter});  // " Lose ", asked once
        then([] { script({keyEnter}); });  // the bad file name message
    });
    EXPECT_EQ(transferToEditor("C:\\DIR"), 1);
    EXPECT_FALSE(Editor.loaded) << "a failed load leaves the editor empty";
    EXPECT_EQ(FocusEditorPending, 0);
}

// What the desktop does with a Tab: the editor's (a Ctrl-Tab for it) or
// the next window's.
bool tab() {
    // This call may itself open the question, so it is made exactly once for a Tab.
    if (!editorTakesTab()) return false;
    editorKey(keyCtrlTab);
    return true;
}

TEST_F(EditorCommands, TabGoesToTheEditorOnceItChangedTheText) {
    setText("ab");
    EXPECT_FALSE(tab()) << "no key yet: next window";
    // Moving the cursor changes no text but is a key in the editor, which is enough for the next
    // Tab to ask.
    press({keyRight});
    then([] {
        EXPECT_TRUE(onScreen("What do you wish to do?"));
        script({keyEnter});  // "Insert TAB character"
    });
    EXPECT_TRUE(tab());
    EXPECT_EQ(text(), "a\tb");
    EXPECT_TRUE(tab()) << "changed and modified: no question";
    EXPECT_EQ(text(), "a\t\tb");
    // Puts back the state in which a Tab asks, although the text is modified by now; the question
    // can then be answered in its other ways.
    Editor.editState = 1;
    then([] { script({keyDown, keyEnter}); });  // "Move to the next window"
    EXPECT_FALSE(tab());
    then([] { script({keyEsc}); });
    // After Esc the editor still takes the Tab, so the focus stays, but the Ctrl-Tab that tab()
    // sends next is swallowed. That holds for one key only, as the last press shows.
    EXPECT_TRUE(tab()) << "Esc keeps the focus";
    EXPECT_EQ(text(), "a\t\tb") << "and inserts nothing";
    press({keyCtrlTab});
    EXPECT_EQ(text(), "a\t\t\tb") << "the next Ctrl-Tab is typed again";
}

}  // namespace

namespace {

// F1 in the editor's dialogs shows the editor topic that explains them.
int helpShown = 0;
// Stands in for the real help and only notes the topic, so the scripted Esc goes to the dialog
// under test.
void recordHelp(int topic) { helpShown = topic; }

// One dialog and the help topic it should show. The open field is a plain function pointer, so its
// lambdas can capture nothing and work on the global editor state.
struct DialogHelpCase {
    const char* name;
    void (*open)();  // runs the command whose dialog gets F1, then Esc
    int topic;
};

class EditorDialogHelp : public EditorCommands, public testing::WithParamInterface<DialogHelpCase> {};

TEST_P(EditorDialogHelp, F1ShowsTheTopic) {
    setText("some text\r\n");
    // The setup serves all the cases at once: the modified flag brings up the save question, the
    // history entry gives its list something to show, and the edit state makes a Tab ask.
    Editor.modified = true;
    std::strcpy(Settings->editorHistory, "a.txt           -> c:\\\n");
    Editor.editState = 1;
    void (*before)(int) = DialogCallbacks.showHelp;
    DialogCallbacks.showHelp = recordHelp;
    helpShown = 0;
    // Scripted before the command is called, because open() returns only after its dialog has
    // closed.
    script({keyF1, keyEsc});
    GetParam().open();
    // The callbacks are shared by the whole program, so the old one is put back before the checks;
    // later tests would otherwise get the recorder.
    DialogCallbacks.showHelp = before;
    EXPECT_EQ(helpShown, GetParam().topic);
    EXPECT_EQ(text(), "some text\r\n") << "Esc changed nothing";
}

// The name of each case becomes part of the test's name, so it has to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, EditorDialogHelp,
    testing::Values(DialogHelpCase{"SaveOrLose", [] { openFile(); }, 63},
                    DialogHelpCase{"FindText", [] { findText(); }, 64},
                    DialogHelpCase{"History", [] { listHistory(); }, 66},
                    DialogHelpCase{"TabQuestion", [] { editorTakesTab(); }, 19}),
    [](const testing::TestParamInfo<DialogHelpCase>& info) { return info.param.name; });

}  // namespace

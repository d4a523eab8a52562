// The file manager's commands in-process, with the window in place and
// the dialogs answered by scripted keys: what they do to the files and to
// the listing, and the messages they give.
#include "tests/filemgr/filemgr_fixture.h"

#include "console/dialog.h"
#include "console/screen.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/window_table.h"
#include "desktop/filemgr/file_list.h"
#include "desktop/filemgr/file_manager_window.h"
#include "desktop/filemgr/tree_walk.h"
#include "desktop/program/kind_registry.h"
#include "platform/dos/dos.h"

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

// Puts a file manager window in slot 0 of the window table and drives it by direct key calls. Keys
// for a dialog are queued with key, type or then before press, because the command runs its
// dialogs inside that call. The same Alt key means different things by pane: Alt-M moves files but
// makes a directory, and Alt-U runs a program or shows usage, so the focused pane matters before
// each press.
class Commands : public FileManagerTest {
protected:
    void SetUp() override {
        FileManagerTest::SetUp();
        registerWindowKinds();
        // Clearing must come before slot 0 is filled in; it leaves the other slots unused.
        std::memset(WindowTable, 0, sizeof(WindowRecord) * windowSlots);
        WindowRecord& w = WindowTable[0];
        std::strcpy(w.title, "File Manager");
        w.inUse = 1;
        w.x = 1;
        w.y = 3;
        w.width = 60;
        w.height = 20;
        w.state = stateZoomed;
        w.kind = kindFileManager;
        Settings->verifyOff = 0;
        Settings->fileSortMode = 0;
    }
    // Lists the directory afresh, which tests also use to pick up files made behind the manager's
    // back. The focus lands on the file pane if there are files, else on the directories.
    void open(const char* path) {
        std::strcpy(Settings->fileManagerPath, path);
        startFileManager();
    }
    static void press(KeyCode k) { fileManagerKey(k); }
    static std::vector<std::string> files() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < fileCount(); i++) {
            // Room for an 8.3 name: 8 + 1 + 3 characters and the closing NUL.
            char name[13];
            shortName(fileAt(i)->text, name);
            out.push_back(std::string(name) + (fileAt(i)->marked ? "*" : ""));
        }
        return out;
    }
    static std::vector<std::string> subdirectories() {
        std::vector<std::string> out;
        // Entries before depth belong to the path down to the listed directory, so the loop starts
        // after them and a directory without children gives an empty list.
        for (int32_t i = FileManager.depth; i < dirCount(); i++) out.push_back(fileEntryAt(i)->text);
        return out;
    }
    static int32_t fileCursor() { return FileManager.views[paneFiles].cursor; }
    // Sets the marks in the records by listing position, counted from 0, without moving the cursor
    // as the Space key would.
    static void markFiles(std::initializer_list<int> which) {
        for (int i : which) fileAt(i)->marked = 1;
    }
    // The title of the dialog form now waiting for a key.
    static std::string formTitle(int form) {
        // A null title becomes "", since a std::string must not be built from a null pointer.
        const char* t = DialogForms[form].titles[0];
        return t != nullptr ? t : "";
    }
};

TEST_F(Commands, CopyTakesTheCursorFileOrTheMarkedOnes) {
    makeDirectory(driveC, "dest");
    for (const char* n : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}) makeFile(driveC, n, n);
    open("C:\\");
    // With verify off no question comes per file, so the picker's keys are all the script needs.
    Settings->verifyOff = 1;
    press(keyDown);
    press(keyDown);  // C.TXT
    // The picker starts at the root: D chooses DEST, then Select.
    type("D");
    key(keyTab);
    key(keyEnter);
    press(keyAltC);
    EXPECT_EQ(names(driveC + "/dest"), std::vector<std::string>{"c.txt"});

    // A, B and D are marked while the cursor is on C.TXT. Marks win over the cursor: the copy ends
    // on index 3, D.TXT, and c.txt in DEST is left from the first round.
    markFiles({0, 1, 3});
    type("D");
    key(keyTab);
    key(keyEnter);
    press(keyAltC);
    EXPECT_EQ(names(driveC + "/dest"), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "d.txt"}));
    EXPECT_EQ(files(), (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"})) << "marks cleared";
    EXPECT_EQ(fileCursor(), 3) << "the cursor stays on the last one copied";
    EXPECT_TRUE(messages.empty());
}

TEST_F(Commands, TheListedDirectoryIsNoDestination) {
    makeFile(driveC, "a.txt");
    open("C:\\");
    // Alt-M is a move only in the file pane; among the directories it would make a new one.
    ASSERT_EQ(FileManager.pane, paneFiles);
    key(keyTab);  // straight to Select: the root itself
    key(keyEnter);
    press(keyAltC);
    key(keyTab);
    key(keyEnter);
    press(keyAltM);
    // The move is refused in the words of a rename.
    EXPECT_EQ(messages, (std::vector<std::string>{"Cannot copy file onto itself", "Cannot rename file onto itself"}));
    EXPECT_EQ(names(driveC), std::vector<std::string>{"a.txt"});
}

TEST_F(Commands, ConfirmSkipNoAskAndCancel) {
    for (const char* n : {"a.txt", "b.txt", "c.txt", "d.txt"}) makeFile(driveC, n);
    open("C:\\");
    markFiles({0, 1, 2});
    then([] { EXPECT_EQ(formTitle(18), "Delete A.TXT?"); key(keyEnter); });        // Delete
    // The buttons run Delete, NoAsk, Skip, so one Right reaches NoAsk and two reach Skip.
    then([] { key(keyRight); key(keyRight); key(keyEnter); });                      // Skip B.TXT
    then([] { EXPECT_EQ(formTitle(18), "Delete C.TXT?"); key(keyEnter); });
    press(keyAltD);
    // The skipped file keeps its mark, so a later command would still take it; D.TXT was never
    // marked and raised no question.
    EXPECT_EQ(files(), (std::vector<std::string>{"B.TXT*", "D.TXT"}));
    EXPECT_EQ(names(driveC), (std::vector<std::string>{"b.txt", "d.txt"}));

    // NoAsk answers for the rest; Cancel ends at once.
    makeFile(driveC, "e.txt");
    makeFile(driveC, "f.txt");
    open("C:\\");
    // B, D, E and F are all marked, yet only one answer is scripted: NoAsk has to cover the other
    // three.
    markFiles({0, 1, 2, 3});
    then([] { key(keyRight); key(keyEnter); });  // NoAsk
    press(keyAltD);
    EXPECT_TRUE(names(driveC).empty());
    makeFile(driveC, "g.txt");
    open("C:\\");
    // Nothing is marked after the new listing, so the question is about the cursor's file.
    then([] { key(keyEsc); });
    press(keyAltD);
    EXPECT_EQ(names(driveC), std::vector<std::string>{"g.txt"});
}

TEST_F(Commands, VerifyOffDeletesWithoutAQuestionAndEscStops) {
    for (const char* n : {"a.txt", "b.txt", "ro.txt"}) makeFile(driveC, n);
    ASSERT_EQ(dosSetAttributes("C:\\RO.TXT", dosAttrReadOnly), dosOk);
    Settings->verifyOff = 1;
    open("C:\\");
    markFiles({0, 1, 2});
    // Verify off leaves no dialog to take this key, so the delete itself finds it and stops.
    key(keyEsc);  // waiting before the first file: nothing goes
    press(keyAltD);
    EXPECT_EQ(names(driveC).size(), 3u);
    markFiles({0, 1, 2});
    press(keyAltD);
    EXPECT_TRUE(names(driveC).empty()) << "read-only included";
    EXPECT_EQ(fileCount(), 0);
    EXPECT_EQ(FileManager.pane, paneDirectories) << "the empty file pane gives up the focus";
}

TEST_F(Commands, RenameAndClone) {
    makeDirectory(driveC, "other");
    makeDirectory(driveC, "into");
    makeFile(driveC, "a.txt", "a");
    makeFile(driveC, "b.txt", "b");
    makeFile(driveC, "c.txt", "c");
    open("C:\\");
    // A new name in the same directory.
    then([] { EXPECT_EQ(std::string(DialogForms[formPicker].titles[0]), "Rename A.TXT to?"); type("new.txt");
              key(keyEnter); key(keyEnter); });
    press(keyAltR);
    EXPECT_EQ(readFile(driveC, "new.txt"), "a");
    EXPECT_EQ(FileManager.pane, paneFiles);
    // An existing directory as the name: the file goes into it.
    press(keyHome);  // B.TXT
    type("into");
    key(keyEnter);
    key(keyEnter);
    press(keyAltR);
    EXPECT_EQ(readFile(driveC, "into/b.txt"), "b");
    // The same name: refused, nothing moves.
    press(keyHome);  // C.TXT
    // The listing says C.TXT and the typed name is in small letters; a difference in case alone
    // does not make a new name.
    type("c.txt");
    key(keyEnter);
    key(keyEnter);
    press(keyAltR);
    // Comparing the whole list also shows that the two renames before gave no message.
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot rename file onto itself"});
    // clOne keeps the source.
    type("copy.txt");
    key(keyEnter);
    key(keyEnter);
    // In the file pane Alt-O clones. The refused rename left C.TXT in place under the cursor, so
    // that is the source.
    press(keyAltO);
    EXPECT_EQ(readFile(driveC, "c.txt"), "c");
    EXPECT_EQ(readFile(driveC, "copy.txt"), "c");
    EXPECT_EQ(files(), (std::vector<std::string>{"C.TXT", "COPY.TXT", "NEW.TXT"}));
}

TEST_F(Commands, AttributeNoAskKeepsTheBoxesForTheRest) {
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) makeFile(driveC, n);
    open("C:\\");
    markFiles({0, 1, 2});
    // Readonly on, Archive off, then NoAsk.
    then([] {
        EXPECT_EQ(formTitle(17), "Change attribute of A.TXT");
        key(' ');                                  // Readonly on
        // Archive is three boxes below Readonly but only two Downs are sent: Space itself steps on
        // to the next box after switching one.
        key(keyDown); key(keyDown); key(' ');      // past Hidden, System; Archive off
        key(keyTab); key(keyEnter);                // NoAsk
    });
    press(keyAltA);
    // The dialog was answered once, for A.TXT. Exact equality shows that B and C got Readonly and
    // lost Archive as well.
    for (int i = 0; i < 3; i++) {
        uint8_t attributes = fileAt(i)->attributes;  // the record is packed: read by value
        int16_t marked = fileAt(i)->marked;
        EXPECT_EQ(attributes, dosAttrReadOnly) << i;
        EXPECT_EQ(marked, 0) << i;
    }
    uint8_t attributes = 0;
    // Asks the file system rather than the listing, and for the last file, which never had a
    // dialog of its own.
    ASSERT_EQ(dosGetAttributes("C:\\C.TXT", &attributes), dosOk);
    EXPECT_EQ(attributes, dosAttrReadOnly);
}

TEST_F(Commands, RunAndMenuNeedAProgram) {
    makeFile(driveC, "go.bat", "@echo off");
    makeFile(driveC, "readme.txt");
    // Files the owner may execute are programs whatever their names.
    struct Case {
        const char* host;
        mode_t mode;
        const char* name;  // as listed
        bool program;
    } cases[] = {
        {"tool", 0755, "TOOL", true},
        {"backup.sh", 0700, "BACKUP.SH", true},
        {"notes.txt", 0644, "NOTES.TXT", false},
        {"others.run", 0655, "OTHERS.RUN", false},  // others may, the owner may not
        {"Long Tool Name", 0755, "LONGTO~1", true},
    };
    for (const Case& k : cases) {
        makeFile(driveC, k.host, "#!/bin/sh\n");
        // chmod sets the exact mode whatever the umask, and it comes before open so that the
        // listing sees it.
        ASSERT_EQ(chmod((driveC + "/" + k.host).c_str(), k.mode), 0);
    }
    open("C:\\");
    // Moves the cursor by name through the view's own field. A name that is not listed puts it on
    // 0 and returns false, which the callers assert on.
    auto cursorOn = [](const std::string& name) {
        std::vector<std::string> listed = files();
        int32_t at = 0;
        while (at < fileCount() && listed[static_cast<size_t>(at)] != name) at++;
        FileManager.views[paneFiles].cursor = at < fileCount() ? at : 0;
        return at < fileCount();
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(cursorOn(k.name)) << k.name;
        messages.clear();
        bool asked = false;
        // The answer is queued only where a dialog is due; otherwise it would wait for some later
        // one. Esc leaves the arguments dialog, so nothing is run.
        if (k.program) then([&] {
            asked = formTitle(9) == std::string("Please enter arguments for ") + k.name;
            key(keyEsc);
        });
        press(keyAltU);
        EXPECT_EQ(asked, k.program) << k.name;
        EXPECT_EQ(messages.empty(), k.program) << k.name;
    }
    ASSERT_TRUE(cursorOn("README.TXT"));
    messages.clear();
    press(keyAltU);
    press(keyAltN);
    EXPECT_EQ(messages, (std::vector<std::string>{"Cannot run ... file is not executable",
                                                  "Cannot run ... file is not executable"}));
    ASSERT_TRUE(cursorOn("GO.BAT"));
    then([] { EXPECT_EQ(formTitle(9), "Please enter arguments for GO.BAT"); key(keyEsc); });
    press(keyAltU);
    // GO.BAT passes the program check that stopped README.TXT, so this time the command gets as
    // far as looking for a menu window.
    press(keyAltN);
    EXPECT_EQ(messages.back(), "No menu window is currently defined");
    press(keyAltE);
    EXPECT_EQ(messages.back(), "Editor window is currently not open");
}

TEST_F(Commands, SelectMarksOrUnmarksAll) {
    for (const char* n : {"a", "b", "c"}) makeFile(driveC, n);
    open("C:\\");
    press(' ');
    EXPECT_EQ(files(), (std::vector<std::string>{"A*", "B", "C"}));
    EXPECT_EQ(fileCursor(), 1);
    // The cursor is on B, which is unmarked, so all become marked although A already was. The next
    // press finds the cursor's file marked and clears them all.
    press(keyAltS);
    EXPECT_EQ(files(), (std::vector<std::string>{"A*", "B*", "C*"}));
    EXPECT_STREQ(FileManager.statusLine, "Selected: 3 file(s) from 3    Size: 3 bytes out of 3");
    press(keyAltS);
    EXPECT_EQ(files(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(Commands, MakeAndRemoveDirectories) {
    makeDirectory(driveC, "full/inside");
    makeDirectory(driveC, "zed");
    open("C:\\");
    ASSERT_EQ(FileManager.pane, paneDirectories) << "no files: the directories have the focus";
    key(keyEnter);
    key(keyEnter);  // an empty name
    press(keyAltM);
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to create directory"});
    type("mid");
    key(keyEnter);
    key(keyEnter);
    press(keyAltM);
    EXPECT_EQ(subdirectories(), (std::vector<std::string>{"FULL", "MID", "ZED"}));
    EXPECT_TRUE(exists(driveC, "mid"));
    // The chooser lists the subdirectories: F is FULL, which is not empty.
    type("F");
    press(keyAltR);
    // The refusal of the empty name is still in the list, so only the last message is looked at.
    EXPECT_EQ(messages.back(), "Unable to remove directory");
    EXPECT_EQ(subdirectories(), (std::vector<std::string>{"FULL", "MID", "ZED"}));
    type("Z");
    press(keyAltR);
    EXPECT_EQ(subdirectories(), (std::vector<std::string>{"FULL", "MID"}));
    EXPECT_FALSE(exists(driveC, "zed"));
}

TEST_F(Commands, DeleteDirOfTheListedDirectoryMovesToItsParent) {
    makeDirectory(driveC, "top/gone/deeper");
    makeFile(driveC, "top/gone/deeper/x.txt");
    makeFile(driveC, "top/gone/ro.txt");
    ASSERT_EQ(dosSetAttributes("C:\\TOP\\GONE\\RO.TXT", dosAttrReadOnly), dosOk);
    open("C:\\TOP\\GONE");
    press(keyLeft);
    // Queued first but used second: the chooser takes the < below, and this step runs once the
    // keys are used up and the question is waiting.
    then([] { EXPECT_EQ(formTitle(3), "Delete all files in C:\\TOP\\GONE\\?"); key(keyEnter); });
    type("<");  // <current>
    press(keyAltD);
    // The listed directory no longer exists, so the manager has to list the parent instead.
    EXPECT_STREQ(Settings->fileManagerPath, "C:\\TOP");
    EXPECT_FALSE(exists(driveC, "top/gone"));
    EXPECT_TRUE(subdirectories().empty());
}

TEST_F(Commands, CopyDirRefusesItsOwnSubtree) {
    makeDirectory(driveC, "a/b");
    // AB begins with the letters of A without lying inside it. A check that compared bare path
    // prefixes would refuse the second copy, which has to succeed.
    makeDirectory(driveC, "ab");
    makeFile(driveC, "a/file.txt", "f");
    open("C:\\");
    // Source A (the chooser's first line), destination A\B: refused.
    key(keyEnter);
    type("A");  // the destination picker: into A
    type("B");  // and B
    key(keyTab);
    key(keyEnter);
    press(keyAltC);
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot copy a directory into itself"});
    // Into AB it goes.
    key(keyEnter);
    key(keyDown);
    key(keyDown);  // AB, after the root and A
    key(keyEnter);
    key(keyTab);
    key(keyEnter);
    press(keyAltC);
    EXPECT_EQ(readFile(driveC, "ab/a/file.txt"), "f");
    // Still the one refusal from before; the second copy added none.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Commands, MoveDirAcrossDrivesLeavesNothingBehind) {
    makeDirectory(driveC, "tree/sub");
    makeFile(driveC, "tree/one.txt", "1");
    makeFile(driveC, "tree/sub/two.txt", "2");
    // The root holds no files, so the directory pane has the focus and Alt-O moves a directory
    // instead of cloning a file.
    open("C:\\");
    key(keyEnter);  // TREE
    // The destination picker starts at C:\; the drive list chooses D:.
    key(keyShiftTab);
    key(keyDown);
    key(keyEnter);
    key(keyTab);
    key(keyEnter);
    press(keyAltO);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(readFile(driveD, "tree/one.txt"), "1");
    EXPECT_EQ(readFile(driveD, "tree/sub/two.txt"), "2");
    EXPECT_FALSE(exists(driveC, "tree"));
    // The listing drops TREE by itself, without a new open.
    EXPECT_TRUE(subdirectories().empty());
}

TEST_F(Commands, UsageAndRoom) {
    makeDirectory(driveC, "u");
    // One byte over 1024, so the size in K shows whether it is rounded up: 1025 bytes must read 2.
    makeFile(driveC, "u/one", std::string(1025, 'x'));
    open("C:\\U");
    press(keyLeft);
    then([] {
        const char* const* t = DialogForms[19].titles;
        EXPECT_STREQ(t[0], "Dirs                   0");
        EXPECT_STREQ(t[1], "Files                  1");
        EXPECT_STREQ(t[2], "Size                1025");
        EXPECT_STREQ(t[3], "Size (K)               2");
        key(keyEnter);
    });
    press(keyAltU);
    // A second Left goes on from the directories to the drives, where Alt-R shows the room instead
    // of removing a directory.
    press(keyLeft);
    ASSERT_EQ(FileManager.pane, paneDrives);
    then([] {
        EXPECT_STREQ(DialogForms[19].titles[0], "     Usage in bytes");
        // Only the nine letters of the label are compared, as the figure depends on the disk the
        // test runs on.
        EXPECT_EQ(std::string(DialogForms[19].titles[1]).substr(0, 9), "Available");
        key(keyEnter);
    });
    press(keyAltR);
}

TEST_F(Commands, DeleteDriveEmptiesItReadOnlyFilesToo) {
    makeDirectory(driveD, "x/y");
    makeFile(driveD, "x/y/ro.txt");
    makeFile(driveD, "top.txt");
    ASSERT_EQ(dosSetAttributes("D:\\X\\Y\\RO.TXT", dosAttrReadOnly), dosOk);
    open("D:\\X");
    // X holds no files, so the focus starts on the directories and one Left is enough to reach the
    // drives.
    press(keyLeft);
    ASSERT_EQ(FileManager.pane, paneDrives);
    then([] { EXPECT_EQ(formTitle(3), "Delete all files in D:?"); key(keyEnter); });
    press(keyAltD);
    EXPECT_TRUE(names(driveD).empty());
    // X went with everything else, so the path falls back to the root, while the focus stays on
    // the drives.
    EXPECT_STREQ(Settings->fileManagerPath, "D:\\");
    EXPECT_EQ(FileManager.pane, paneDrives);
}

TEST_F(Commands, NavigationByKeys) {
    makeDirectory(driveC, "a/b");
    makeFile(driveC, "a/b/f.txt");
    open("C:\\A\\B");
    EXPECT_EQ(FileManager.pane, paneFiles);
    press(keyLeft);
    press(keyBackspace);
    EXPECT_STREQ(Settings->fileManagerPath, "C:\\A");
    press(keyBackspace);
    EXPECT_STREQ(Settings->fileManagerPath, "C:\\");
    press(keyBackspace);
    EXPECT_STREQ(Settings->fileManagerPath, "C:\\") << "nothing above the root";
    // In the directory pane a letter moves the cursor to a matching entry; the listing changes
    // only with Enter.
    press('a');
    press(keyEnter);
    EXPECT_STREQ(Settings->fileManagerPath, "C:\\A");
    // The first entry is the root, so Home and Enter lead there from any depth.
    press(keyHome);
    press(keyEnter);
    EXPECT_STREQ(Settings->fileManagerPath, "C:\\");
    press(keyLeft);
    press('d');
    press(keyEnter);
    EXPECT_STREQ(Settings->fileManagerPath, "D:\\");
}

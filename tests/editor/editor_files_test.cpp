// Loading and writing the editor's file byte for byte, the failures a
// save can meet, the check for changes made by other programs, and the
// buffer backup across a restart.
#include "editor_fixture.h"

#include "console/block_pool.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/editor_backup.h"
#include "desktop/editor/editor_commands.h"
#include "desktop/editor/editor_files.h"
#include "desktop/editor/editor_kind.h"
#include "desktop/editor/editor_lifecycle.h"
#include "desktop/editor/text_buffer.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

class EditorFiles : public EditorTest {
protected:
    // Access and modification time are both set to a whole second, so a test chooses the stamp
    // itself. DOS file times count in steps of two seconds, and two writes in one test could
    // otherwise end up with equal stamps.
    void setModified(const std::string& name, time_t seconds) {
        struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, hostFile(name).c_str(), times, 0), 0);
    }
};

// The i / 7 term shifts the sequence by one every seven bytes, so it repeats after 896 bytes
// rather than 256. As 32000 is no multiple of 896, a window of that size read or written at the
// wrong place shows up in the comparison.
std::string binarySample(size_t size) {
    std::string s;
    for (size_t i = 0; i < size; i++) s += static_cast<char>((i * 131 + i / 7) % 256);
    return s;
}

TEST_F(EditorFiles, FilesLoadAndSaveBackByteForByte) {
    // The sizes lie just below, at and just above 32000 bytes, and 100003 bytes take three full
    // windows and 4003 more. The case with a NUL gives its length, 6, because a plain literal
    // would end at the NUL.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"one byte", "x"},
        {"lf only", "a\nb\n"},
        {"lone cr, ctrl-z, nul", std::string("a\rb\x1a\0c", 6)},
        {"a window less one", std::string(31999, 'w')},
        {"one window", std::string(32000, 'w')},
        {"a window and one", std::string(32001, 'w') + "\r\n"},
        {"binary across windows", binarySample(100003)},
        {"one long line", std::string(70000, 'z')},
    };
    for (const auto& c : cases) {
        // Both files are reused, and the buffer still holds the previous case, so a shorter text
        // after a longer one also shows that nothing of the old one remains.
        writeFile("in.bin", c.bytes);
        ASSERT_EQ(loadFile("C:\\IN.BIN", fileReal), 1) << c.name;
        EXPECT_EQ(text(), c.bytes) << c.name;
        EXPECT_FALSE(Editor.modified);
        ASSERT_EQ(writeBuffer("C:\\OUT.BIN", fileReal), 1) << c.name;
        EXPECT_EQ(fileBytes("out.bin"), c.bytes) << c.name;
        // Lines are counted by LF alone, plus one: "a\nb\n" has three lines, the lone CR adds
        // none, and the empty file still has one.
        EXPECT_EQ(Editor.lineCount, static_cast<int32_t>(std::count(c.bytes.begin(), c.bytes.end(), '\n')) + 1);
    }
}

TEST_F(EditorFiles, ARealOpenTakesThePathTheStampAndTheAttributes) {
    std::string dir = root + "/docs";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    writeFile("docs/readme.txt", "hello\r\nworld");
    setModified("docs/readme.txt", 700000000);
    // The attribute byte is kept as text in an extended attribute. The length 3 leaves out the
    // terminating NUL. 0x2 is the DOS hidden bit, which an ordinary new file would not have.
    ASSERT_EQ(setxattr(hostFile("docs/readme.txt").c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);
    ASSERT_EQ(loadFile("C:\\DOCS\\README.TXT", fileReal), 1);
    EXPECT_STREQ(Settings->editorPath, "c:\\docs\\readme.txt");
    EXPECT_STREQ(EditorShownName, "readme.txt");
    EXPECT_NE(Settings->editorFileDate, -1);
    EXPECT_EQ(Settings->editorAttributes, 0x02);
    // The name is padded to 16 characters before the arrow, and the directory follows without the
    // name or a closing backslash.
    EXPECT_STREQ(Settings->editorHistory, "readme.txt      -> c:\\docs\n");
    EXPECT_EQ(Editor.lineCount, 2);
    EXPECT_TRUE(Editor.loaded);
    // The saved file gets its attribute byte back.
    Editor.modified = true;
    ASSERT_EQ(writeBuffer(Settings->editorPath, fileReal), 1);
    // getxattr adds no terminating NUL, so the array starts zeroed and its last byte is kept out
    // of the call. If the attribute is missing, the string stays empty and the comparison fails.
    char value[16] = "";
    getxattr(hostFile("docs/readme.txt").c_str(), "user.DOSATTRIB", value, sizeof value - 1);
    EXPECT_STREQ(value, "0x2");
    EXPECT_FALSE(Editor.modified);
}

TEST_F(EditorFiles, AMissingFileIsAnEmptyBufferThatTheFirstSaveCreates) {
    ASSERT_EQ(loadFile("C:\\NEW.TXT", fileReal), 1);
    EXPECT_EQ(Editor.length, 0);
    // A date of -1 means that no file on disk belongs to the buffer yet, and the first save
    // replaces it with a real stamp.
    EXPECT_EQ(Settings->editorFileDate, -1);
    typeText("fresh");
    // Nothing is scripted here, so a dialog would find no input, set the starved flag and fail the
    // test in TearDown.
    EXPECT_EQ(saveFile(), 1) << "no question about outside changes";
    EXPECT_EQ(fileBytes("new.txt"), "fresh");
    EXPECT_NE(Settings->editorFileDate, -1);
}

TEST_F(EditorFiles, ADirectoryIsABadFileName) {
    ASSERT_EQ(mkdir((root + "/sub").c_str(), 0755), 0);
    // Named as it is, with its backslash, or a root: no file name at all.
    for (const char* path : {"C:\\SUB", "C:\\SUB\\", "C:\\"}) {
        // The message box reads its key inside loadFile, so the step has to be queued before the
        // call. It runs once that read finds nothing scripted, when the message is already on the
        // screen, and then supplies the Enter that closes the box. A box that never appears leaves
        // the step over, which TearDown reports.
        then([] {
            EXPECT_NE(screenRow(11).find("Bad file name, cannot create file"), std::string::npos) << screenRow(11);
            script({keyEnter});
        });
        EXPECT_EQ(loadFile(path, fileReal), 0) << path;
        EXPECT_FALSE(Editor.loaded) << path;
        EXPECT_EQ(Settings->editorPath[0], 0) << path;
    }
}

TEST_F(EditorFiles, AFileLargerThanMemoryLoadsNothing) {
    // The memory size is handed over when the desktop starts, so it needs a restart to take
    // effect. 400K is 409600 bytes, less than half of the file.
    farMemory = "400K";
    restart();
    writeFile("big.txt", std::string(1000000, 'b'));
    then([] {
        EXPECT_NE(screenRow(11).find("Not enough memory available to load file"), std::string::npos);
        script({keyEnter});
    });
    EXPECT_EQ(loadFile("C:\\BIG.TXT", fileReal), 0);
    // After the refused load the text region is down to a single block, so no partly loaded text
    // keeps memory.
    EXPECT_EQ(Pool.size[regionText], 1);
    EXPECT_EQ(fileBytes("big.txt").size(), 1000000u) << "the file itself untouched";
}

TEST_F(EditorFiles, ASaveThatFailsKeepsTheFileAndTheModifiedBuffer) {
    writeFile("ro.txt", "read only");
    chmod(hostFile("ro.txt").c_str(), 0444);
    ASSERT_EQ(loadFile("C:\\RO.TXT", fileReal), 1);
    typeText("x");
    then([] {
        EXPECT_NE(screenRow(11).find("Aborting ... File save error.  Please rename buffer"), std::string::npos);
        script({keyEnter});
    });
    // A failed save returns 2. A result of 1 does not prove that the file was written, as
    // declining to overwrite an outside change gives 1 too.
    EXPECT_EQ(saveFile(), 2);
    EXPECT_EQ(fileBytes("ro.txt"), "read only");
    EXPECT_TRUE(Editor.modified);
    EXPECT_EQ(text(), "xread only");
}

TEST_F(EditorFiles, AFullDiskLeavesTheOldContentWhole) {
    // A file size limit stands for the full disk: writes beyond it fail.
    writeFile("full.txt", "old content");
    ASSERT_EQ(loadFile("C:\\FULL.TXT", fileReal), 1);
    typeText(std::string(40000, 'n').c_str());
    struct rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit limit = before;
    // Only the soft limit is lowered, since a process may raise that again up to the hard limit
    // without privileges. The new text has 40011 bytes, so writing can begin and then fails on the
    // way.
    limit.rlim_cur = 20000;
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // save can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    int beepsBefore = beeps();
    then([] {
        EXPECT_NE(screenRow(11).find("Aborting ... File save error."), std::string::npos);
        script({keyEnter});
    });
    int result = saveFile();
    // The limit holds for the whole process, including a test log written to a file, so it is
    // lifted before the first check that follows the save.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(result, 2);
    EXPECT_GT(beeps(), beepsBefore);
    EXPECT_EQ(fileBytes("full.txt"), "old content") << "never a mixture or an empty file";
    EXPECT_TRUE(Editor.modified);
}

TEST_F(EditorFiles, AFileChangedByAnotherProgramIsNotOverwrittenUnasked) {
    writeFile("shared.txt", "mine");
    setModified("shared.txt", 700000000);
    ASSERT_EQ(loadFile("C:\\SHARED.TXT", fileReal), 1);
    typeText("edit ");
    writeFile("shared.txt", "theirs");
    // The stamp is 100 seconds later than the loaded one, well beyond the resolution of DOS file
    // times.
    setModified("shared.txt", 700000100);

    then([] {
        EXPECT_NE(screenRow(11).find("Undo external changes to file?"), std::string::npos) << screenRow(11);
        // The box opens on Yes, so Right is needed to reach No; the next save confirms with Enter
        // alone.
        script({keyRight, keyEnter});  // " No "
    });
    EXPECT_EQ(saveFile(), 1);
    EXPECT_EQ(fileBytes("shared.txt"), "theirs");
    EXPECT_TRUE(Editor.modified);
    EXPECT_EQ(text(), "edit mine");

    then([] { script({keyEnter}); });  // " Yes "
    EXPECT_EQ(saveFile(), 1);
    EXPECT_EQ(fileBytes("shared.txt"), "edit mine");
    EXPECT_FALSE(Editor.modified);
    // The cursor is still behind "edit ", so the new word goes between it and "mine". The save
    // before must have taken over the file's new stamp, or the next one would ask again with no
    // answer scripted.
    typeText("again ");
    EXPECT_EQ(saveFile(), 1) << "our own save is no outside change";
    EXPECT_EQ(fileBytes("shared.txt"), "edit again mine");
}

TEST_F(EditorFiles, TheBackupCarriesTextCursorAndStateAcrossARestart) {
    writeFile("notes.txt", "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven");
    ASSERT_EQ(loadFile("C:\\NOTES.TXT", fileReal), 1);
    Editor.viewRows = 3;
    press({keyDown, keyDown, keyDown, keyDown, keyEnd, 'X'});
    int32_t line = Editor.cursorLine, column = Editor.cursorColumn, top = Editor.topLine;
    backupBuffer();
    EXPECT_EQ(fileBytes("vesk.sak"), "one\r\ntwo\r\nthree\r\nfour\r\nfiveX\r\nsix\r\nseven");
    EXPECT_EQ(Settings->backupModified, 1);
    EXPECT_EQ(fileBytes("notes.txt"), "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven") << "the file untouched";

    emptyBuffer();
    // The shown name is cleared by hand, so the check below sees only what restoreBuffer puts
    // there.
    EditorShownName[0] = 0;
    restoreBuffer();
    EXPECT_EQ(text(), "one\r\ntwo\r\nthree\r\nfour\r\nfiveX\r\nsix\r\nseven");
    EXPECT_TRUE(Editor.modified);
    EXPECT_EQ(Editor.cursorLine, line);
    EXPECT_EQ(Editor.cursorColumn, column);
    EXPECT_EQ(Editor.topLine, top);
    EXPECT_STREQ(EditorShownName, "notes.txt");
    EXPECT_STREQ(Settings->editorPath, "c:\\notes.txt") << "the buffer still belongs to the file";
}

TEST_F(EditorFiles, AnUnchangedBufferIsRestoredFromItsFile) {
    writeFile("plain.txt", "a\r\nb\r\nc");
    ASSERT_EQ(loadFile("C:\\PLAIN.TXT", fileReal), 1);
    press({keyDown, keyRight});
    backupBuffer();
    EXPECT_EQ(Settings->backupModified, 0);
    EXPECT_FALSE(fileThere("vesk.sak")) << "the file itself is the text";
    emptyBuffer();
    restoreBuffer();
    EXPECT_EQ(text(), "a\r\nb\r\nc");
    EXPECT_FALSE(Editor.modified);
    EXPECT_EQ(Editor.cursorLine, 1);
    EXPECT_EQ(Editor.cursorColumn, 1);
}

TEST_F(EditorFiles, AMissingBackupRestoresTheFileRatherThanNothing) {
    writeFile("plain.txt", "saved text");
    ASSERT_EQ(loadFile("C:\\PLAIN.TXT", fileReal), 1);
    typeText("unsaved ");
    backupBuffer();
    // backupModified still says that a backup exists, so restoreBuffer has to cope with the file
    // being gone.
    std::remove(hostFile("vesk.sak").c_str());
    emptyBuffer();
    restoreBuffer();
    EXPECT_EQ(text(), "saved text");
    EXPECT_FALSE(Editor.modified) << "an empty buffer marked modified could be saved over the file";
}

TEST_F(EditorFiles, TheBackupIsWrittenWholeOrNotAtAll) {
    writeFile("plain.txt", "x");
    ASSERT_EQ(loadFile("C:\\PLAIN.TXT", fileReal), 1);
    typeText("first ");
    backupBuffer();
    ASSERT_EQ(fileBytes("vesk.sak"), "first x");
    // Straight into the buffer: typed keys would back up on their own.
    ASSERT_EQ(insertBytes(Editor.length, 30000), 1);
    // The old length marks the start of the gap, so it is raised only after the fill. The text
    // then has 30007 bytes, three times the limit set below.
    std::memset(textBytes() + Editor.length, 'y', 30000);
    Editor.length += 30000;
    struct rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit limit = before;
    limit.rlim_cur = 10000;
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    backupBuffer();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(fileBytes("vesk.sak").size(), 7u) << "the last complete backup stays";
    EXPECT_EQ(fileBytes("vesk.sak"), "first x");
}

TEST_F(EditorFiles, ADeletedEditorWindowLeavesNoFileOnTheStatusLine) {
    // The status line learns of the editor through its kind's record.
    struct KindRegistered {
        // The registration outlives a test, and an ASSERT returns early, so the destructor takes
        // it back on every way out.
        KindRegistered() { registerWindowKind(kindEditor, &EditorKind); }
        ~KindRegistered() { registerWindowKind(kindEditor, nullptr); }
    } registered;
    writeFile("kept.txt", "on disk");
    ASSERT_EQ(loadFile("C:\\KEPT.TXT", fileReal), 1);
    typeText("x");
    // The name must be on the status line first, or its absence after the deletion would prove
    // nothing.
    ASSERT_NE(statusText().find("Edit = kept.txt?"), std::string::npos) << statusText();
    editorWindowDeleted();
    EXPECT_EQ(statusText().find("Edit ="), std::string::npos) << statusText();
}

TEST_F(EditorFiles, ADeletedEditorWindowKeepsItsUnsavedTextForTheNextOne) {
    writeFile("kept.txt", "on disk");
    ASSERT_EQ(loadFile("C:\\KEPT.TXT", fileReal), 1);
    typeText("unsaved ");
    editorWindowDeleted();
    EXPECT_FALSE(Editor.loaded);
    EXPECT_EQ(fileBytes("vesk.sak"), "unsaved on disk");
    editorBeforeLeaving();  // the desktop ends without an editor window
    // The editor is not loaded at this point, and an exit that cleared the flag for that reason
    // would lose the text in vesk.sak. The window opened next depends on it.
    EXPECT_EQ(Settings->backupModified, 1) << "the exit must not forget the backup";
    editorWindowOpened(0);
    EXPECT_EQ(text(), "unsaved on disk");
    EXPECT_TRUE(Editor.modified);
}

}  // namespace

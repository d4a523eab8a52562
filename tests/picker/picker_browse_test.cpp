/*
 * Drives the picker through whole sessions with keys and clicks. A test queues its input and its
 * steps first and then calls runPicker, which works through them while the picker is open. Checks
 * inside a step therefore see the live form, and checks after the call see the result, the path,
 * the name and the restored directory. The last step has to close the picker. Fields are addressed
 * by value: 4 is the drive list, 5 the directories, 6 the files.
 */
#include "picker_fixture.h"

#include "console/guarded_directories.h"
#include "console/paths.h"
#include "desktop/filemgr/picker.h"
#include "platform/dos/dos.h"

#include <algorithm>
#include <cstring>

namespace {

class Browse : public PickerTest {};

// The path line as shown: from column 3 of row 3 up to the first blank.
std::string pathLine() {
    std::string s = PickerTest::formText(3, 3, PickerTest::form().width - 4);
    // Cutting at the first blank drops the padding, so a path with a blank in it could not be
    // tested this way.
    return s.substr(0, s.find(' '));
}

// Screen cell of line `item` of a list field, inside the list.
void clickLine(int value, const std::string& item) {
    std::vector<std::string> all = PickerTest::lines(value);
    auto at = std::find(all.begin(), all.end(), item);
    ASSERT_NE(at, all.end()) << item;
    const ListRecord* list = PickerTest::field(value)->data.list;
    int index = static_cast<int>(at - all.begin());
    // The index counts from the start of the whole list, so firstVisible is taken off to get the
    // row on screen: item 5 in a list scrolled by 3 lies on the third row, dy + 2. The item must
    // be scrolled into view.
    PickerTest::clickForm(list->dx + 2, list->dy + index - list->position.firstVisible);
}

TEST_F(Browse, AnEmptyPathOpensInTheCurrentDirectory) {
    makeDirectory(driveC, "SUB/INNER");
    struct Case {
        const char* current;
        const char* shown;
        const char* selected;
    } cases[] = {
        {"\\SUB", "C:\\SUB\\", ".."},
        {"\\SUB\\INNER", "C:\\SUB\\INNER\\", ".."},
        {"\\", "C:\\", "\\"},
    };
    // Below a root the line ".." is selected at first, at a root the line "\".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        ASSERT_EQ(dosChangeDir(c.current), 0);
        then([&] {
            EXPECT_EQ(pathLine(), c.shown);
            EXPECT_EQ(selectedLine(5), c.selected);
            EXPECT_STREQ(fieldNameOfFocus(), "dirs");
            key(keyEsc);
        });
        char path[pickerPathSize] = "";
        EXPECT_EQ(runPicker(pickDirectory, path, nullptr), 0);
        EXPECT_EQ(std::string(path) + (std::strlen(c.shown) > 3 ? "\\" : ""), c.shown);
    }
}

TEST_F(Browse, TheStartingPathIsEnteredOrFallsBackToItsRoot) {
    makeDirectory(driveC, "SUB");
    makeDirectory(driveD, "WORK");
    // D: gets \WORK as its own current directory before C: becomes current again; the case "D:"
    // depends on it, as a drive without a path means that directory.
    dosSetDrive(3);
    ASSERT_EQ(dosChangeDir("\\WORK"), 0);
    dosSetDrive(2);
    struct Case {
        const char* start;
        const char* browsed;  // what the path buffer gives back on cancel
    } cases[] = {
        {"", "C:\\"},
        {"C:\\SUB", "C:\\SUB"},
        {"C:\\SUB\\", "C:\\SUB"},
        {"SUB", "C:\\SUB"},
        {"c:\\sub", "C:\\SUB"},
        {"C:\\", "C:\\"},
        {"C:\\NOPE", "C:\\"},
        {"C:\\SUB\\NOPE", "C:\\"},
        {"D:", "D:\\WORK"},
        {"D:\\", "D:\\"},
        {"D:\\NOPE", "D:\\"},
        {"Q:\\X", "C:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        then([&] {
            std::string shown = c.browsed;
            if (shown.size() > 3) shown += "\\";
            EXPECT_EQ(pathLine(), shown);
            key(keyEsc);
        });
        char path[pickerPathSize];
        std::strcpy(path, c.start);
        EXPECT_EQ(runPicker(pickDirectory, path, nullptr), 0);
        EXPECT_STREQ(path, c.browsed);
        // Browsing must not move the caller, and the next case relies on it: the relative start
        // "SUB" is resolved from C:\.
        EXPECT_EQ(currentDirectory(), "C:\\");
    }
}

TEST_F(Browse, KeysGoIntoDirectoriesAndBackspaceComesOut) {
    makeDirectory(driveC, "SUB/INNER");
    makeDirectory(driveC, "OTHER");
    then([] {
        EXPECT_EQ(pathLine(), "C:\\");
        // One letter is enough to go into the directory it matches; no Enter is needed.
        type("S");
    });
    then([] {
        EXPECT_EQ(pathLine(), "C:\\SUB\\");
        EXPECT_EQ(currentDirectory(), "C:\\SUB");
        EXPECT_EQ(selectedLine(5), "..");
        type("I");
    });
    then([] {
        EXPECT_EQ(pathLine(), "C:\\SUB\\INNER\\");
        key(keyBackspace);
    });
    then([] {
        EXPECT_EQ(pathLine(), "C:\\SUB\\");
        keys({keyEnter});  // on "..", selected from the start
    });
    then([] {
        EXPECT_EQ(pathLine(), "C:\\");
        // At a root Backspace does nothing.
        key(keyBackspace);
    });
    then([] {
        EXPECT_EQ(pathLine(), "C:\\");
        EXPECT_STREQ(fieldNameOfFocus(), "dirs");
        type("O");
    });
    then([] {
        EXPECT_EQ(pathLine(), "C:\\OTHER\\");
        // The three keys go in together, so both Downs act on the root's list, from its first line
        // to its third.
        keys({keyBackspace, keyDown, keyDown});  // back at the root, then down to a name
    });
    then([] {
        EXPECT_EQ(pathLine(), "C:\\");
        // Whatever DOS order, the third line names a directory; go there.
        std::string third = lines(5)[2];
        EXPECT_EQ(selectedLine(5), third);
        key(' ');
    });
    then([] {
        EXPECT_NE(pathLine(), "C:\\");
        keys({keyHome, keyEnter});  // "." stays
    });
    then([] {
        EXPECT_NE(pathLine(), "C:\\");
        keys({keyBackspace});
    });
    // Tab leaves the list for the button, which accepts the directory now shown, here the root
    // again.
    then([] { keys({keyTab, keyEnter}); });  // " Select "
    char path[pickerPathSize] = "";
    EXPECT_EQ(runPicker(pickDirectory, path, nullptr), 1);
    EXPECT_STREQ(path, "C:\\");
}

TEST_F(Browse, TheMouseGoesIntoDirectoriesAndOutAndChoosesAFile) {
    makeDirectory(driveC, "SUB");
    makeFile(driveC, "SUB/A.TXT");
    makeFile(driveC, "SUB/B.TXT");
    then([] { clickLine(5, "SUB"); });
    then([] {
        EXPECT_EQ(pathLine(), "C:\\SUB\\");
        ASSERT_NO_FATAL_FAILURE(clickLine(5, ".."));  // the selected line: chosen
    });
    then([] {
        EXPECT_EQ(pathLine(), "C:\\");
        ASSERT_NO_FATAL_FAILURE(clickLine(5, "SUB"));
    });
    then([] {
        EXPECT_EQ(pathLine(), "C:\\SUB\\");
        ASSERT_NO_FATAL_FAILURE(clickLine(6, "B.TXT"));  // the file list gets the focus first
    });
    then([] {
        EXPECT_STREQ(fieldNameOfFocus(), "files");
        // The list has the focus now, so the same click that only moved the focus before chooses
        // the file and closes the picker.
        ASSERT_NO_FATAL_FAILURE(clickLine(6, "B.TXT"));
    });
    char path[pickerPathSize] = "";
    // A name left in the buffer must be replaced by the chosen one.
    char name[pickerNameSize] = "OLD";
    EXPECT_EQ(runPicker(pickFile, path, name), 1);
    EXPECT_STREQ(path, "C:\\SUB");
    EXPECT_STREQ(name, "B.TXT");
    EXPECT_EQ(currentDirectory(), "C:\\");
}

TEST_F(Browse, AnotherDriveThenCancelLeavesDriveAndDirectoryAsTheyWere) {
    makeDirectory(driveC, "SUB");
    makeDirectory(driveD, "WORK");
    ASSERT_EQ(dosChangeDir("\\SUB"), 0);
    // The key only names the way out: keyTab stands for Tab and Enter on the button, keyEsc for
    // cancelling.
    for (KeyCode ending : {keyEsc, keyTab}) {
        SCOPED_TRACE(ending == keyEsc ? "cancelled" : "chosen");
        // Only the drive the picker started on gets its directory back;
        // D: starts at its root each time.
        ASSERT_EQ(changeDriveAndDirectory("D:\\"), 0);
        ASSERT_EQ(changeDriveAndDirectory("C:\\SUB"), 0);
        then([] {
            key(keyBackspace);  // up to C:\ first
        });
        then([] {
            EXPECT_EQ(currentDirectory(), "C:\\");
            // Shift-Tab goes back from the directories to the drives, Down moves from c: to d:,
            // and Enter changes to it.
            keys({keyShiftTab, keyDown, keyEnter});
        });
        then([] {
            EXPECT_EQ(pathLine(), "D:\\");
            EXPECT_EQ(selectedLine(4), "d:");
            EXPECT_STREQ(fieldNameOfFocus(), "dirs");
            // Leaving C: put its directory back.
            char onC[dosMaxCurrentDir];
            // This call counts drives from 1, so 3 is C:, unlike dosSetDrive, where 3 is D:. The
            // directory comes back without its leading backslash.
            dosGetCurrentDir(3, onC);
            EXPECT_STREQ(onC, "SUB");
            type("W");
        });
        then([ending] {
            EXPECT_EQ(pathLine(), "D:\\WORK\\");
            if (ending == keyTab)
                keys({keyTab, keyEnter});
            else
                key(keyEsc);
        });
        char path[pickerPathSize] = "";
        EXPECT_EQ(runPicker(pickDirectory, path, nullptr), ending == keyEsc ? 0 : 1);
        // The path reports where browsing ended even after a cancel; only the return value tells
        // the two endings apart.
        EXPECT_STREQ(path, "D:\\WORK");
        EXPECT_EQ(currentDirectory(), "C:\\SUB");
    }
}

TEST_F(Browse, TheDrivePickerReturnsALetterAndAColon) {
    makeDirectory(driveC, "SUB");
    ASSERT_EQ(dosChangeDir("\\SUB"), 0);
    struct Case {
        std::vector<KeyCode> keys;
        int result;
        const char* path;
    } cases[] = {
        {{'d'}, 1, "d:"},
        {{keyDown, keyEnter}, 1, "d:"},
        {{keyEnter}, 1, "c:"},
        {{keyDown, keyEsc}, 0, "d:"},
        {{keyTab, ' '}, 0, "c:"},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.keys) key(k);
        // The old path must be overwritten in full, also on cancel: Down and Esc return 0 yet
        // leave "d:".
        char path[pickerPathSize] = "C:\\ELSEWHERE";
        EXPECT_EQ(runPicker(pickDrive, path, nullptr), c.result);
        EXPECT_STREQ(path, c.path);
        EXPECT_EQ(currentDirectory(), "C:\\SUB");
    }
}

TEST_F(Browse, ChoosingFromTheFileListEndsTheOtherModes) {
    makeDirectory(driveC, "SUB/ONE");
    makeFile(driveC, "SUB/SETUP.EXE");
    struct Case {
        int mode;
        std::vector<KeyCode> keys;
        const char* name;
    } cases[] = {
        {pickFile, {keyTab, keyEnter}, "SETUP.EXE"},
        {pickProgram, {keyTab, 's'}, "SETUP.EXE"},
        {pickFileHere, {keyEnter}, "SETUP.EXE"},
        {pickDirectoryChooser, {keyEnter}, "<current>"},
        {pickDirectoryChooser, {'o'}, "ONE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        for (KeyCode k : c.keys) key(k);
        char path[pickerPathSize] = "C:\\SUB";
        char name[pickerNameSize] = "";
        EXPECT_EQ(runPicker(c.mode, path, name), 1);
        // The path stays at C:\SUB in every case. With pickDirectoryChooser, 'o' returns ONE as
        // the name instead of going into it.
        EXPECT_STREQ(path, "C:\\SUB");
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(currentDirectory(), "C:\\");
    }
}

TEST_F(Browse, BackspaceActsOnlyInThePickersDirectoryList) {
    // A list made by hand that resembles the picker's directory list, with the same value 5 and
    // the same first lines, so neither can be what makes Backspace act.
    ListRecord record = {0, 0, 10, {0, 0, 2, 2}, false, nullptr};
    char text[] = ".\n..\n";
    record.text = text;
    DialogField other = {"", 0, 0, 5, fieldList, {.list = &record}, nullptr};
    EXPECT_EQ(pickerBackspace(&other), 0);
    makeDirectory(driveC, "SUB");
    then([&] {
        EXPECT_EQ(pickerBackspace(&other), 0);
        EXPECT_EQ(pickerBackspace(field(6)), 0);
        // Moves the selection to ".", so that the next step can see Backspace bring it back to
        // "..".
        keys({keyUp});  // off ".."
    });
    then([] {
        EXPECT_EQ(selectedLine(5), ".");
        EXPECT_EQ(pickerBackspace(field(5)), 1);
        EXPECT_EQ(selectedLine(5), "..");
        key(keyEsc);
    });
    char path[pickerPathSize] = "C:\\SUB";
    runPicker(pickFile, path, nullptr);
    // Once the picker has closed, even its own directory field is refused.
    EXPECT_EQ(pickerBackspace(field(5)), 0);
}

}  // namespace

/*
 * Follows the name field from first focus to the result: filled from the file list, typed into,
 * cut to a DOS name, emptied by a change of directory. A test queues several steps because the
 * picker waits for input again after acting on a batch, so each step checks the outcome of the one
 * before and then scripts more. Select makes runPicker() return 1 with path and name filled in,
 * while Esc makes it return 0.
 */
#include "picker_fixture.h"

#include "console/schemes.h"
#include "desktop/filemgr/picker.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

#include <cstring>

namespace {

class Name : public PickerTest {};

// The name field's cells on the screen.
std::string nameOnScreen() {
    const TextFieldRecord* name = PickerTest::field(3)->data.text;
    return PickerTest::formText(name->dx, name->dy, name->columns);
}

// The field is 13 cells wide. A longer string must not be passed, since the unsigned subtraction
// would wrap.
std::string padded(const std::string& s) { return s + std::string(13 - s.size(), ' '); }

TEST_F(Name, ModeTwelveStartsWithAnEmptyNameAndFocusesItOnRequest) {
    makeFile(driveC, "A.TXT");
    setPickerTitle("Rename A.TXT to?");
    // The third round shows that a request for the name field lasts for one picker.
    for (bool nameFirst : {false, true, false}) {
        SCOPED_TRACE(nameFirst);
        if (nameFirst) pickerFocusNameFirst();
        then([nameFirst] {
            EXPECT_EQ(nameOnScreen(), padded(""));
            EXPECT_STREQ(fieldNameOfFocus(), nameFirst ? "name" : "dirs");
            key(keyEsc);
        });
        char path[pickerPathSize] = "C:\\";
        // The old name in the buffer must not show up in the field, which has to start empty in
        // this mode.
        char name[pickerNameSize] = "OLD.TXT";
        EXPECT_EQ(runPicker(pickFileOrNameTitled, path, name), 0);
    }
    // A request meets a picker without a name field: it is used up all the same.
    pickerFocusNameFirst();
    then([] { key(keyEsc); });
    char path[pickerPathSize] = "C:\\";
    runPicker(pickDirectory, path, nullptr);
    then([] {
        EXPECT_STREQ(fieldNameOfFocus(), "dirs");
        key(keyEsc);
    });
    runPicker(pickFileOrNameTitled, path, nullptr);
}

TEST_F(Name, AFileChosenByKeyFillsTheNameAndMovesTheFocusToSelect) {
    makeFile(driveC, "A.TXT");
    for (int mode : {pickFileOrName, pickNameOrFileHere, pickFileOrNameTitled}) {
        SCOPED_TRACE(mode);
        then([mode] {
            // Mode 6 has no directory list and starts on the files; the other two start on the
            // directories, one Tab before them.
            if (mode != pickNameOrFileHere) key(keyTab);  // from the directories to the files
            key(keyEnter);
        });
        then([] {
            EXPECT_EQ(nameOnScreen(), padded("A.TXT"));
            EXPECT_STREQ(fieldNameOfFocus(), "select");
            // Still editable: round to the name field and put a letter in front.
            keys({keyTab, keyTab});
            type("X");
            key(keyEnter);
        });
        then([] {
            EXPECT_EQ(nameOnScreen(), padded("XA.TXT"));
            EXPECT_STREQ(fieldNameOfFocus(), "select");
            key(keyEnter);
        });
        char path[pickerPathSize] = "C:\\";
        char name[pickerNameSize] = "";
        EXPECT_EQ(runPicker(mode, path, name), 1);
        EXPECT_STREQ(name, "XA.TXT");
        EXPECT_STREQ(path, "C:\\");
    }
}

TEST_F(Name, AFileClickedIsShownOnSelectAndTakenAfterAPause) {
    makeDirectory(driveC, "SUB");
    makeFile(driveC, "SUB/A.TXT");
    for (int mode : {pickFileOrName, pickNameOrFileHere, pickFileOrNameTitled}) {
        SCOPED_TRACE(mode);
        // Static, so that the step can write it without a capture and the test can read it after
        // the picker has returned.
        static uint32_t clickedAt;
        then([] {
            const ListRecord* files = field(6)->data.list;
            clickForm(files->dx + 2, files->dy);  // focuses the list
            clickForm(files->dx + 2, files->dy);  // the selected line: chosen
            clickedAt = pcTickCount();
        });
        char path[pickerPathSize] = "C:\\SUB";
        char name[pickerNameSize] = "";
        EXPECT_EQ(runPicker(mode, path, name), 1);
        // The ticks count from the moment the clicks are queued, so the picker must have kept the
        // filled form on show for a while before returning.
        EXPECT_GE(pcTickCount() - clickedAt, 6u);
        EXPECT_STREQ(name, "A.TXT");
        EXPECT_STREQ(path, "C:\\SUB");
        // The last look of the form: the name in its field, " Select " focused.
        EXPECT_EQ(nameOnScreen(), padded("A.TXT"));
        // The picker has closed by now, but the form record and the screen cells still hold its
        // last state.
        DialogField* select = field(2);
        EXPECT_EQ(form().current, select);
        EXPECT_EQ(screenAttr(form().y + select->dy, form().x + select->dx),
                  currentScheme().textAttrs[roleFocusedButton]);
        // Browsing C:\SUB must leave the DOS current directory where it was.
        EXPECT_EQ(currentDirectory(), "C:\\");
    }
}

TEST_F(Name, TheNameFieldTakesDosNamesAndEnterMovesToSelect) {
    makeDirectory(driveC, "SUB");
    // The cases cover the rules in turn: a ninth letter goes behind a dot put in for it,
    // characters not allowed in a name are dropped, an extension is cut to three letters, and a
    // second dot is ignored.
    struct Case {
        int mode;
        const char* typed;
        const char* name;
    } cases[] = {
        {pickName, "abcdefghi", "abcdefgh.i"},
        {pickNameTitled, "a/b*c d.txt", "abcd.txt"},
        {pickFileOrNameTitled, "report.text", "report.tex"},
        {pickNameOrFileHere, "x.y.z", "x.yz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        setPickerTitle("Create directory?");
        pickerFocusNameFirst();
        then([&] {
            if (c.mode == pickNameOrFileHere) {
                EXPECT_STREQ(fieldNameOfFocus(), "files");  // the request is mode 12's only
                // One step back from the files is the name field in this mode.
                key(keyShiftTab);
            }
            type(c.typed);
            key(keyEnter);
        });
        then([&] {
            EXPECT_EQ(nameOnScreen(), padded(c.name));
            EXPECT_STREQ(fieldNameOfFocus(), "select");
            key(keyEnter);
        });
        char path[pickerPathSize] = "C:\\SUB";
        char name[pickerNameSize] = "";
        EXPECT_EQ(runPicker(c.mode, path, name), 1);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(path, "C:\\SUB");
    }
}

TEST_F(Name, ANewDirectoryEmptiesTheName) {
    makeDirectory(driveC, "SUB");
    then([] {
        keys({keyShiftTab, keyShiftTab});  // directories, drives, name
        type("KEEP");
        keys({keyTab, keyTab});
        // A single letter both finds SUB in the directory list and opens it, without Enter.
        type("S");
    });
    then([] {
        EXPECT_EQ(nameOnScreen(), padded(""));
        // The focus is still on the directories after the change, so two Tabs reach Select.
        keys({keyTab, keyTab, keyEnter});  // files, Select
    });
    char path[pickerPathSize] = "C:\\";
    char name[pickerNameSize] = "";
    EXPECT_EQ(runPicker(pickFileOrName, path, name), 1);
    // An empty name is accepted: the result is still 1, and the path carries the new directory.
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(path, "C:\\SUB");
}

}  // namespace

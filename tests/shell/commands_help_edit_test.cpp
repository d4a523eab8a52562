// HELP, ARGS and EDIT: the messages the shell prints itself.
#include "shell_fixture.h"

#include "desktop/core/bars.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/text_buffer.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Checks what HELP, ARGS and EDIT print and when they refuse to go on. The EDIT tests put an
// editor window into the window table by hand, since the command looks for one before it looks at
// its arguments. The help tests write a small help file onto drive C first, and the topic numbers
// in it decide which command finds a text. Each test then runs a line and compares the output, the
// editor state or the status line.
class HelpAndEdit : public ShellTest {
protected:
    // Fills slot 1 of the table directly instead of opening a window. The defaults give an open,
    // unlocked editor; the lock test passes an icon state and a lock flag.
    void addEditorWindow(int state = stateNormal, int lockFlag = 0) {
        WindowRecord& e = WindowTable[1];
        std::strcpy(e.title, "Editor");
        e.inUse = 1;
        e.x = 10;
        e.y = 30;
        e.width = 40;
        e.height = 12;
        e.id = 1;
        e.kind = kindEditor;
        e.state = static_cast<int16_t>(state);
        e.lockFlag = static_cast<int16_t>(lockFlag);
    }
};

// The count of arguments is checked first and the surplus one is named; a single unknown word gets
// the other message.
TEST_F(HelpAndEdit, HelpChecksItsArgument) {
    run("help dir copy");
    EXPECT_EQ(output(), Lines{"Too many parameters - COPY"});
    run("help foo");
    EXPECT_EQ(output(), Lines{"Help not available for this command"});
}

TEST_F(HelpAndEdit, EditNeedsAnEditorWindow) {
    run("edit a.txt");
    EXPECT_EQ(output(), Lines{"Editor window is currently not open"});
}

TEST_F(HelpAndEdit, EditRefusesALockedIconisedEditorWhileTheDesktopIsLocked) {
    addEditorWindow(stateIcon, 1);
    Settings->desktopLocked = 1;
    run("edit a.txt");
    EXPECT_EQ(output(), Lines{"Editor window is currently locked"});
    // Only the desktop lock is lifted; the window is still an icon with its lock flag set. Getting
    // the argument message now shows that the refusal needs the desktop lock too, and that it
    // comes before the argument check.
    Settings->desktopLocked = 0;
    run("edit");
    EXPECT_EQ(output(), Lines{"Required parameter missing"}) << "unlocked, the arguments are looked at";
}

TEST_F(HelpAndEdit, EditOfADirectoryTransfersNothing) {
    addEditorWindow();
    makeDirectory("SUB");
    for (const char* line : {"edit sub", "edit c:\\sub"}) {
        key(keyEnter);  // "Bad file name, cannot create file"
        run(line);
        EXPECT_EQ(output(), Lines{}) << line;
        EXPECT_FALSE(Editor.loaded) << line;
        // The queued Enter is used up only if the message box really waited for it, so an empty
        // queue proves the box appeared.
        EXPECT_EQ(keysLeft(), 0) << "the message was shown: " << line;
    }
}

struct EditCase {
    const char* name;
    const char* line;
    Lines output;
};

class EditMessages : public HelpAndEdit, public testing::WithParamInterface<EditCase> {};

// Without the editor window every row would end in "Editor window is currently not open" and no
// name would be examined.
TEST_P(EditMessages, Print) {
    addEditorWindow();
    run(GetParam().line);
    EXPECT_EQ(output(), GetParam().output);
}

const Lines illegal = {"Illegal characters found in filename"};

// A colon is not illegal as such: c:\sub passes this check in the directory test above. It is
// refused with no name after it, as in c:, and when a second one follows, as in c:a:b.
INSTANTIATE_TEST_SUITE_P(
    Names, EditMessages,
    testing::Values(EditCase{"Nothing", "edit", {"Required parameter missing"}},
                    EditCase{"TooMany", "edit a.txt b.txt", {"Too many parameters - B.TXT"}},
                    EditCase{"TrailingBackslash", "edit sub\\", illegal}, EditCase{"Colon", "edit c:", illegal},
                    EditCase{"Star", "edit *.txt", illegal}, EditCase{"Question", "edit a?.txt", illegal},
                    EditCase{"Quote", "edit \"a\"", illegal}, EditCase{"Plus", "edit a+b", illegal},
                    EditCase{"Semicolon", "edit a;b", illegal}, EditCase{"Comma", "edit a,b", illegal},
                    EditCase{"TwoColons", "edit c:a:b", illegal}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

}  // namespace

namespace {

// A help file of a few topics in the home directory: an index of 100
// entries of 40 bytes (entry 0 is none), then the texts.
void writeHelpFile(const std::string& path, const std::vector<std::pair<int, std::string>>& topics) {
    std::string index(4000, '\0');
    std::string texts;
    // Starts at 1 to leave entry 0 blank. With 100 entries in the index, at most 99 topics fit.
    int entry = 1;
    for (const auto& [topic, text] : topics) {
        // Offsets count from the start of the file, so the index size is added. The first text
        // lies at 4000; being 14 bytes long, it puts the second at 4014.
        uint32_t offset = static_cast<uint32_t>(4000 + texts.size());
        uint16_t length = static_cast<uint16_t>(text.size());
        char* e = index.data() + entry * 40;
        // Copies the low two bytes of the int, which is the topic number on a little-endian host.
        std::memcpy(e, &topic, 2);
        std::memcpy(e + 2, &offset, 4);
        std::memcpy(e + 6, &length, 2);
        // The title gets the remaining 32 of the 40 bytes, terminating NUL included.
        std::snprintf(e + 8, 32, "Topic %d", topic);
        texts += text;
        entry++;
    }
    std::ofstream(path, std::ios::binary) << index << texts;
}

class HelpTopics : public ShellTest {
protected:
    void SetUp() override {
        // Has to run first, as the help file goes into the driveC directory the fixture provides.
        ShellTest::SetUp();
        std::string manyLines;
        for (int i = 1; i <= 30; i++) manyLines += "dir line " + std::to_string(i) + "\r\n";
        writeHelpFile(driveC + "/vesk.hlp", {{1, "the commands\r\n"}, {2, "about arguments\r\n"}, {7, manyLines},
                                             {3, "change directory\r\nsecond line\r\n"}});
    }
};

TEST_F(HelpTopics, HelpWithoutArgumentShowsTheCommandList) {
    run("help");
    EXPECT_EQ(output(), Lines{"the commands"});
}

// CHDIR leads to topic 3 and ARGS to topic 2. COPY is a known command, but its topic is missing
// from the file, hence a different message from the one for an unknown word.
TEST_F(HelpTopics, HelpForACommandShowsItsTopic) {
    run("help chdir");
    EXPECT_EQ(output(), (Lines{"change directory", "second line"}));
    run("args");
    EXPECT_EQ(output(), Lines{"about arguments"});
    run("help copy");
    EXPECT_EQ(output(), Lines{"Help for current topic is not defined"});
}

TEST_F(HelpTopics, TheStatusLineIsTheDesktopsAgainAfterwards) {
    composeStatusText();
    const std::string usual = StatusText;
    // Reading a topic puts its title there; a short read comes after that.
    std::string cutShort = std::string(40, '\0') + std::string("\x03\x00\xa0\x0f\x00\x00\x10\x00" "Cut short", 17);
    // The entry for topic 3 promises 16 bytes at offset 4000, but the file ends exactly there, so
    // the index reads well and the text does not.
    cutShort.resize(4000, '\0');
    struct Case {
        const char* line;
        bool damaged;
    };
    // The damaged case must come last: it overwrites the help file, and the earlier cases need the
    // intact one.
    for (const Case& c : {Case{"help chdir", false}, Case{"args", false}, Case{"help copy", false}, Case{"help cd", true}}) {
        if (c.damaged) std::ofstream(driveC + "/vesk.hlp", std::ios::binary) << cutShort;
        run(c.line);
        EXPECT_EQ(std::string(StatusText), usual) << c.line;
    }
    // Checks the output of the last run, so that the damaged case is known to have failed in the
    // read and not earlier.
    EXPECT_EQ(output(), Lines{"Error reading help file vesk.hlp"});
}

TEST_F(HelpTopics, ALongTopicIsPaged) {
    setWindowHeight(9);  // 5 text rows: 4 lines to a page
    // Answers the first "-- More --". HELP ends there without printing an abort line.
    key(keyCtrlC);
    run("help dir");
    EXPECT_EQ(output(), (Lines{"dir line 1", "dir line 2", "dir line 3", "dir line 4", "-- More --"}));
}

}  // namespace

// Damaged and hostile vesk.cfg files: every stored value out of its
// limits is repaired in memory at load and reported through the repair
// question; a damaged definition is fatal when it is read.
#include "desktop_fixture.h"

#include "config_samples.h"

#include "console/screen.h"
#include "desktop/core/config.h"
#include "desktop/core/config_check.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/menus/entries.h"
#include "desktop/program/config_dialogs.h"
#include "platform/pc/pc.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// Keystrokes as the keyboard delivers them, with the scan code in the high byte and the character
// in the low byte.
constexpr uint16_t enterKey = 0x1C0D, escKey = 0x011B;

// These give byte offsets in the file, so a field is reached by adding its place in the record:
// slot(1) + 26 is the column of the second window.
constexpr size_t slot(int s) { return windowSlotAt(s); }
constexpr size_t entry(int i) { return entryAt(i); }
constexpr size_t definition(int i) { return definitionAt(i); }
std::string soundFile() { return soundConfiguration(); }

class Damaged : public DesktopTest {
protected:
    // Answers Yes to the repair question and dismisses message 32.
    void repairWithYes() {
        // Both keys are queued before the call, because repairConfiguration asks and waits within
        // it.
        pcHeadlessPushKeystroke(enterKey);
        pcHeadlessPushKeystroke(escKey);
        repairConfiguration();
    }
};

// The baseline for the cases below: two windows and two entries, no damage. A count of 1 or 0
// there means that the repair dropped something.
TEST_F(Damaged, ASoundFileLoadsWithoutTheRepairQuestion) {
    writeFile("vesk.cfg", soundFile());
    load();
    EXPECT_EQ(ConfigState, 1);
    EXPECT_EQ(ConfigDamage, 0);
    EXPECT_EQ(windowsInUse(), 2);
    EXPECT_EQ(entriesInUse(), 2);
}

// Each case damages one value of a sound file, loads it, and checks the repair three ways: the
// reported damage, the records in memory, and the file after it is stored and loaded again.
// Settings fall back to a default or are cut to leave room for the ending zero. Windows with a bad
// place or size are moved or resized, while those with a bad kind, id or in-use mark are dropped.
// Damage to one entry empties the whole entry table, even when the other entry is sound.
TEST_F(Damaged, ValuesOutOfTheirLimitsAreRepairedAndAsked) {
    using Check = std::function<void()>;
    struct Case {
        const char* name;
        // Changes the file's bytes in place. The values are chosen to break one rule at a time: a
        // definition length of 24576 is a multiple of 256, so only its size is wrong, while 300 is
        // small enough but no multiple. The offset 0x7FFFFFF0 leaves less than 16 bytes before a
        // signed 32-bit sum overflows, so a check that adds the length must not wrap round to a
        // small number.
        std::function<void(std::string&)> damage;
        int expected;  // ConfigDamage bits
        Check check;   // what the repaired records hold
    } cases[] = {
        {"a colour scheme past 16", [](std::string& b) { put16(b, 9, 17); }, damagedSettings,
         [] { EXPECT_EQ(+Settings->colourScheme, 0) << "the VGA default"; }},
        {"a negative sort mode", [](std::string& b) { put16(b, 27, -1); }, damagedSettings,
         [] { EXPECT_EQ(+Settings->fileSortMode, 0); }},
        {"a viewport below the desktop", [](std::string& b) { put16(b, 84, 140); }, damagedSettings,
         [] { EXPECT_EQ(ViewportTop, 0); }},
        {"a negative editor line", [](std::string& b) { put32(b, 38, -7); }, damagedSettings,
         [] { EXPECT_EQ(+Settings->editorCursorLine, 0); }},
        {"the shell directory without its end", [](std::string& b) { fill(b, 312, 70, 'A'); }, damagedSettings,
         [] { EXPECT_EQ(strnlen(Settings->ShellWorkingDirectory, 70), 69u); }},
        {"a window name without its end", [](std::string& b) { fill(b, 112 + 24, 24, 'N'); }, damagedSettings,
         [] { EXPECT_EQ(strnlen(Settings->windowNames[1], 24), 23u); }},
        {"a history longer than 510 characters", [](std::string& b) { fill(b, 452, 512, 'h'); }, damagedSettings,
         [] { EXPECT_EQ(strnlen(Settings->shellHistory, 512), 510u); }},
        {"a window of kind 9", [](std::string& b) { put16(b, slot(1) + 46, 9); }, damagedWindows,
         [] { EXPECT_EQ(windowsInUse(), 1); }},
        {"a window id of 40", [](std::string& b) { put16(b, slot(1) + 42, 40); }, damagedWindows,
         [] { EXPECT_EQ(windowsInUse(), 1); }},
        {"two windows with one id", [](std::string& b) { put16(b, slot(1) + 42, 0); }, damagedWindows,
         [] { EXPECT_EQ(windowsInUse(), 1); }},
        {"a second editor window",
         [](std::string& b) {
             std::memcpy(&b[slot(2)], &b[slot(1)], 48);
             // The copy gets an id of its own; otherwise it would be dropped for the repeated id
             // and not for being a second editor.
             put16(b, slot(2) + 42, 2);
         },
         damagedWindows, [] { EXPECT_EQ(windowsInUse(), 2); }},
        {"a slot in use that is neither 0 nor 1", [](std::string& b) { put16(b, slot(1) + 24, 2); }, damagedWindows,
         [] { EXPECT_EQ(windowsInUse(), 1); }},
        {"a window in use behind a free slot",
         [](std::string& b) {
             // Moves the editor from slot 1 to slot 2 and leaves slot 1 free, which makes a gap in
             // the table.
             std::memcpy(&b[slot(2)], &b[slot(1)], 48);
             fill(b, slot(1), 48, '\0');
         },
         damagedWindows, [] {
             EXPECT_EQ(windowsInUse(), 2);
             // No window is lost here. The one behind the gap moves up, so the table again has its
             // windows in use at the front.
             EXPECT_STREQ(WindowTable[1].title, "Editor") << "packed";
         }},
        {"a window past the right edge", [](std::string& b) { put16(b, slot(1) + 26, 79); }, damagedWindows,
         [] { EXPECT_EQ(WindowTable[1].x, 40); }},
        {"a window 300 columns wide", [](std::string& b) { put16(b, slot(1) + 30, 300); }, damagedWindows,
         [] {
             EXPECT_EQ(WindowTable[1].width, 80);
             // A window as wide as the screen fits only at column 0, so cutting the width moves
             // the window too.
             EXPECT_EQ(WindowTable[1].x, 0);
         }},
        {"a window 2 rows high", [](std::string& b) { put16(b, slot(1) + 32, 2); }, damagedWindows,
         [] { EXPECT_EQ(WindowTable[1].height, 5); }},
        {"a window above the desktop", [](std::string& b) { put16(b, slot(1) + 28, -3); }, damagedWindows,
         [] { EXPECT_EQ(WindowTable[1].y, 1); }},
        {"a window below the desktop", [](std::string& b) { put16(b, slot(1) + 28, 147); }, damagedWindows,
         [] { EXPECT_EQ(WindowTable[1].y, 136); }},
        {"a window state of 7", [](std::string& b) { put16(b, slot(1) + 40, 7); }, damagedWindows,
         [] { EXPECT_EQ(WindowTable[1].state, stateNormal); }},
        {"a title without its end", [](std::string& b) { fill(b, slot(1), 24, 'T'); }, damagedWindows,
         [] { EXPECT_EQ(strnlen(WindowTable[1].title, 24), 23u); }},
        {"a menu window's selection below 0", [](std::string& b) { put16(b, slot(0) + 34, -5); }, damagedWindows,
         [] { EXPECT_EQ(WindowTable[0].kindWord1, 0); }},
        {"an entry in use that is neither 0 nor 1", [](std::string& b) { put16(b, entry(0) + 32, 3); }, damagedEntries,
         [] { EXPECT_EQ(entriesInUse(), 0); }},
        {"an entry in use behind a free one", [](std::string& b) { fill(b, entry(0), 42, '\0'); }, damagedEntries,
         [] { EXPECT_EQ(entriesInUse(), 0); }},
        {"entries out of their owners' order", [](std::string& b) { put16(b, entry(0) + 34, 1); }, damagedEntries,
         [] { EXPECT_EQ(entriesInUse(), 0); }},
        {"an entry of a window id past 25", [](std::string& b) { put16(b, entry(1) + 34, 26); }, damagedEntries,
         [] { EXPECT_EQ(entriesInUse(), 0); }},
        {"an entry title without its end", [](std::string& b) { fill(b, entry(1), 32, 'E'); }, damagedEntries,
         [] { EXPECT_EQ(entriesInUse(), 0); }},
        {"a definition length not in 256-byte units", [](std::string& b) { put16(b, entry(1) + 36, 300); },
         damagedEntries, [] { EXPECT_EQ(entriesInUse(), 0); }},
        {"a definition longer than its buffer", [](std::string& b) { put16(b, entry(1) + 36, 24576); }, damagedEntries,
         [] { EXPECT_EQ(entriesInUse(), 0); }},
        {"a definition inside the fixed blocks", [](std::string& b) { put32(b, entry(1) + 38, 1508); }, damagedEntries,
         [] { EXPECT_EQ(entriesInUse(), 0); }},
        {"a definition past the end of the file", [](std::string& b) { put32(b, entry(1) + 38, 24772); },
         damagedEntries, [] { EXPECT_EQ(entriesInUse(), 0); }},
        {"a definition offset that overflows", [](std::string& b) { put32(b, entry(1) + 38, 0x7FFFFFF0); },
         damagedEntries, [] { EXPECT_EQ(entriesInUse(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh sound file, so damage does not add up from one to the
        // next.
        std::string bytes = soundFile();
        c.damage(bytes);
        writeFile("vesk.cfg", bytes);
        load();
        EXPECT_EQ(ConfigState, -1) << "the repair question comes";
        EXPECT_EQ(ConfigDamage, c.expected);
        // Runs before the question is answered, because the repair in memory is already made by
        // load. The answer only decides whether it is stored.
        c.check();
        repairWithYes();
        EXPECT_EQ(ConfigState, 1);
        // What the repair stored loads as a sound file.
        load();
        EXPECT_EQ(ConfigState, 1);
        EXPECT_EQ(ConfigDamage, 0);
        // The same check on the file read back shows that the repaired values were written, not
        // just held in memory.
        c.check();
    }
}

TEST_F(Damaged, RefusingTheRepairWritesNothing) {
    std::string bytes = soundFile();
    put16(bytes, slot(1) + 46, 9);
    writeFile("vesk.cfg", bytes);
    load();
    // Queued before the exit check, whose child process starts as a copy of this one and so finds
    // the key waiting.
    pcHeadlessPushKeystroke(escKey);  // No
    // Its words go to the standard output: seen here on the error stream.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            repairConfiguration();
        },
        testing::ExitedWithCode(0), "Cannot continue, please restore or delete vesk.cfg");
    // The child worked in the same directory, so anything it had written would show here. The file
    // must still hold the damage.
    EXPECT_EQ(fileBytes("vesk.cfg"), bytes);
}

// Load accepts these files, since it does not look inside definitions. readEntryDefinition checks
// the record when an entry is used, and ends the program if a length, an offset or a text end is
// wrong. Offsets must lie below the used length, so one equal to it is already refused.
TEST_F(Damaged, ADamagedDefinitionIsFatalWhenRead) {
    struct Case {
        const char* name;
        std::function<void(EntryDefinition&)> damage;
    } cases[] = {
        {"no used length", [](EntryDefinition& d) { d.usedLength = 0; }},
        {"a used length past its 256 bytes", [](EntryDefinition& d) { d.usedLength = 113; }},
        {"a negative used length", [](EntryDefinition& d) { d.usedLength = -3; }},
        {"a directory without its end", [](EntryDefinition& d) { std::memset(d.directory, 'D', sizeof d.directory); }},
        {"commands without their end", [](EntryDefinition& d) { std::memset(d.text, 'c', 14); }},
        {"a prompt at the used length", [](EntryDefinition& d) { d.promptOffset[0] = d.usedLength; }},
        {"a negative values offset", [](EntryDefinition& d) { d.valuesOffset[3] = -2; }},
        {"a search specification without its end",
         [](EntryDefinition& d) {
             // Overwrites the last used byte, which removes the final zero. The text that starts
             // at offset 8 then runs to the used length without an end.
             d.text[d.usedLength - 1] = 'x';
             d.searchSpecOffset[8] = 8;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = soundFile();
        // Only 256 bytes are stored for this definition; the rest of the structure stays zero.
        // Going through a copy lets a case name the fields instead of counting bytes.
        EntryDefinition d{};
        std::memcpy(&d, &bytes[definition(1)], 256);
        c.damage(d);
        std::memcpy(&bytes[definition(1)], &d, 256);
        writeFile("vesk.cfg", bytes);
        load();
        ASSERT_EQ(ConfigState, 1) << "definitions are read when used, not at load";
        // Reading the other definition first shows that the file itself is usable, and that one
        // bad definition does not spoil its neighbour.
        readEntryDefinition(CurrentDefinition, 256, static_cast<int32_t>(definition(0)));
        EXPECT_STREQ(CurrentDefinition->text, "prog %1") << "the sound one reads";
        // The exit happens in a child process, so the loop goes on with the next case. The program
        // ends with code 0 even here, so the message is what tells this end from a normal one.
        EXPECT_EXIT(readEntryDefinition(CurrentDefinition, 256, static_cast<int32_t>(definition(1))),
                    testing::ExitedWithCode(0), "Unable to process vesk.cfg");
    }
}

// The checks made at load cannot cover a file that changes afterwards, so the read itself must
// notice when it gets too few bytes.
TEST_F(Damaged, ADefinitionGoneFromTheFileSinceTheLoadIsFatal) {
    writeFile("vesk.cfg", soundFile());
    load();
    ASSERT_EQ(ConfigState, 1);
    // Cuts the file 100 bytes into the second definition, leaving less than half of its 256 bytes.
    // There is no second load, so the records in memory still describe the whole file.
    writeFile("vesk.cfg", soundFile().substr(0, definition(1) + 100));
    EXPECT_EXIT(readEntryDefinition(CurrentDefinition, 256, static_cast<int32_t>(definition(1))),
                testing::ExitedWithCode(0), "Unable to process vesk.cfg");
}

}  // namespace

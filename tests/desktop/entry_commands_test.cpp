/*
 * Runs menu entry commands on a headless PC and checks what they leave behind. A test queues
 * keystrokes first and then calls the command, which takes its answers from that queue, so the
 * order of the keys has to match the order of the dialogs. Results are read from shared state: the
 * entry table, the current definition and the kind words of the focused window. Several tests also
 * expect an empty key queue afterwards, which shows that the dialogs took what was queued. A
 * second fixture does the same for the dialogs that define a command's arguments.
 */
#include "desktop_fixture.h"

#include "desktop/core/config.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/menus/entries.h"
#include "desktop/menus/entry_commands.h"
#include "desktop/menus/launch.h"
#include "desktop/menus/menu_window.h"
#include "desktop/menus/window_commands.h"
#include "desktop/settings/password.h"
#include "platform/pc/pc.h"

#include <cstring>
#include <string>

namespace {

// Scan code in the high byte, character in the low byte: 0x1C0D is scan code 0x1C with carriage
// return 0x0D.
constexpr uint16_t enterKey = 0x1C0D, escKey = 0x011B, downKey = 0x50E0, tabKey = 0x0F09;

class EntryCommands : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        load();
    }
    // Builds the definition in the shared CurrentDefinition before inserting the entry. Clearing
    // it first keeps text and argument offsets of an earlier entry out of the new one. The
    // commands must fit the text field, as strcpy does not check. usedLength counts the closing
    // NUL, so "vi %1" gives 6.
    void insertTestEntry(const char* title, const char* commands) {
        std::memset(CurrentDefinition, 0, sizeof *CurrentDefinition);
        std::strcpy(CurrentDefinition->text, commands);
        CurrentDefinition->usedLength = static_cast<int16_t>(std::strlen(commands) + 1);
        insertEntry(title, "c:\\", false);
    }
    void keys(std::initializer_list<uint16_t> list) {
        for (uint16_t k : list) pcHeadlessPushKeystroke(k);
    }
    // Returns a std::string so that the expectations compare characters and not pointers.
    std::string title(int index) { return std::string(EntryTable[index].title); }
};

TEST_F(EntryCommands, DeletingAnEntryResetsTheSelection) {
    createWindow(findFreeSlot(), "Tools", kindMenu, 0);
    insertTestEntry("Alpha", "a");
    insertTestEntry("Beta", "b");
    insertTestEntry("Gamma", "c");
    // kindWord1 is the index of the selected entry, counted from 0, so the third entry is 2.
    EXPECT_EQ(focusedWindow().kindWord1, 2) << "the last one added is selected";
    // The only menu window is taken without asking; the entry picker
    // lists three; the second is chosen and the deletion confirmed.
    keys({downKey, enterKey, enterKey});
    deleteEntry();
    EXPECT_EQ(entriesInUse(), 2);
    EXPECT_EQ(title(0), "Alpha");
    EXPECT_EQ(title(1), "Gamma");
    EXPECT_EQ(focusedWindow().kindWord3, 2);
    EXPECT_EQ(focusedWindow().kindWord1, 0);
    // Reads the table back from storage; without this the count would only prove the change in
    // memory.
    load();
    EXPECT_EQ(entriesInUse(), 2) << "the table was saved";
}

// A new entry is selected where the window shows it, also when it sorts
// below the rows shown or above the first of them.
TEST_F(EntryCommands, ANewEntryIsSelectedInView) {
    createWindow(findFreeSlot(), "Tools", kindMenu, 0);
    WindowRecord& w = focusedWindow();
    // kindWord2 is the first index shown and four lines of the height hold no entries, so the last
    // index in view is kindWord2 + rows - 1.
    int rows = w.height - 4;
    // The first twelve arrive in sorted order and push the list past its end. "A" then goes to
    // index 0, above the rows shown, "E13" to 13 and "M" to 14.
    const char* titles[] = {"E01", "E02", "E03", "E04", "E05", "E06", "E07", "E08", "E09",
                            "E10", "E11", "E12", "A", "E13", "M"};
    for (const char* t : titles) {
        insertTestEntry(t, "x");
        int selected = w.kindWord1;
        EXPECT_EQ(title(selected), t);
        EXPECT_GE(selected, w.kindWord2) << t;
        EXPECT_LE(selected, w.kindWord2 + rows - 1) << t;
    }
}

TEST_F(EntryCommands, CancellingTheConfirmationKeepsTheEntry) {
    createWindow(findFreeSlot(), "Tools", kindMenu, 0);
    insertTestEntry("Only", "x");
    keys({escKey});  // one entry: no picker, straight to the question
    deleteEntry();
    EXPECT_EQ(entriesInUse(), 1);
}

TEST_F(EntryCommands, DuplicatingCopiesTheDefinitionToAnotherWindow) {
    createWindow(findFreeSlot(), "First", kindMenu, 0);
    insertTestEntry("Editor", "vi %1");
    createWindow(findFreeSlot(), "Second", kindMenu, 0);  // now in front, id 1
    // From which window: "B - Second" first, "A - First" second.
    keys({downKey, enterKey,
          // Copy to which window: First is in front now, Second second.
          downKey, enterKey});
    duplicateEntry();
    ASSERT_EQ(entriesInUse(), 2);
    EXPECT_EQ(EntryTable[0].owner, 0);
    EXPECT_EQ(EntryTable[1].owner, 1);
    EXPECT_EQ(title(1), "Editor");
    // The unary plus hands over plain values, since the macro takes its arguments by reference and
    // some members cannot be bound to one.
    EXPECT_NE(+EntryTable[0].offset, +EntryTable[1].offset) << "a definition of its own";
    uint8_t copy[8336];
    // Reads the stored definition through the new entry's own offset and length, so the check does
    // not depend on what CurrentDefinition still holds.
    readDefinition(copy, EntryTable[1].length, EntryTable[1].offset);
    EXPECT_STREQ(reinterpret_cast<EntryDefinition*>(copy)->text, "vi %1");
}

TEST_F(EntryCommands, AFullEntryTableSaysSo) {
    createWindow(findFreeSlot(), "Tools", kindMenu, 0);
    // Marks the slots directly; no titles or definitions are needed to make the table look full.
    for (int i = 0; i < entryTableSize; i++) EntryTable[i].inUse = 1;
    keys({escKey});  // dismisses message 1
    ::addEntry(nullptr, nullptr);
    EXPECT_EQ(pcHeadlessPending(), 0) << "the message took the key";
}

TEST_F(EntryCommands, CreatingAnAccessoryInAFullTableChangesNoWindow) {
    // Takes up the window slots, so that the accessory finds none free and its message waits for
    // the Esc queued next.
    for (int i = 0; i < windowSlots; i++) createWindow(findFreeSlot(), "M", kindMenu, 0);
    keys({escKey});
    EXPECT_EQ(createAccessoryWindow(kindFileManager), -1);
    EXPECT_EQ(findWindowOfKind(kindFileManager), -1);
}

TEST_F(EntryCommands, MenuWindowKeysMoveTheSelectionWithinTheList) {
    createWindow(findFreeSlot(), "Tools", kindMenu, 0);
    for (char c = 'a'; c < 'a' + 15; c++) {
        char t[2] = {c, 0};
        insertTestEntry(t, t);
    }
    WindowRecord& w = focusedWindow();
    // Each step starts from the selection the previous one left, so their order matters. With 15
    // entries the indexes run from 0 to 14: a second PgDn from 10 stops at 14, and PgUp goes back
    // ten to 4. The letter k is entry 10, counting a as 0; z names no entry and leaves the
    // selection there.
    struct Step {
        KeyCode key;
        int selection;
    } steps[] = {{keyHome, 0}, {keyPgDn, 10}, {keyPgDn, 14}, {keyDown, 14}, {keyPgUp, 4},
                 {keyUp, 3},   {'k', 10},     {'K', 10},     {'z', 10},     {keyEnd, 14}};
    for (const Step& s : steps) {
        menuWindowKey(s.key);
        EXPECT_EQ(w.kindWord1, s.selection) << std::hex << s.key;
        EXPECT_LE(w.kindWord2, w.kindWord1);
        EXPECT_GT(w.kindWord2 + (w.height - 4), w.kindWord1) << "kept visible";
    }
}

TEST_F(EntryCommands, ALockedWindowWithAWrongPasswordLaunchesNothing) {
    createWindow(findFreeSlot(), "Tools", kindMenu, 1);
    insertTestEntry("Run", "echo hi");
    storePassword("secret");
    Settings->desktopLocked = 1;
    pcHeadlessPushBytes("nope", 4);
    keys({enterKey, escKey});  // the password, then message 2 dismissed
    EXPECT_EQ(launch(launchMenuEntry), 0);
    // An empty queue shows that the password dialog took the text and Enter, and the message took
    // the Esc.
    EXPECT_EQ(pcHeadlessPending(), 0);
    keys({escKey});  // cancelling asks no further
    EXPECT_EQ(launch(launchMenuEntry), 0);
}

}  // namespace

namespace {

class Arguments : public EntryCommands {
protected:
    // Sets up only the current definition and inserts no entry, because defineArguments is given
    // the definition itself.
    void commands(const char* text) {
        std::memset(CurrentDefinition, 0, sizeof *CurrentDefinition);
        std::strcpy(CurrentDefinition->text, text);
        CurrentDefinition->usedLength = static_cast<int16_t>(std::strlen(text) + 1);
    }
    // Prompt field, values field, " Predefine ", " Undefined ", " Cancel ".
    void undefined() { keys({tabKey, tabKey, tabKey, enterKey}); }
};

TEST_F(Arguments, CancelWalksBackToTheEarlierArgumentAndThenGivesUp) {
    commands("copy %1 %2");
    undefined();         // %1
    keys({escKey});      // %2: back to %1
    keys({escKey});      // %1: nothing earlier, the definition is cancelled
    EXPECT_EQ(defineArguments(CurrentDefinition, nullptr), 0);
    EXPECT_EQ(pcHeadlessPending(), 0) << "each step asked exactly once";
}

TEST_F(Arguments, AValuesTextCanBringInALaterArgument) {
    commands("run %1");
    pcHeadlessPushBytes("Which", 5);
    keys({tabKey});
    pcHeadlessPushBytes("one%2", 5);
    keys({tabKey, enterKey});  // " Predefine "
    undefined();                // %2, asked because the values of %1 name it
    ASSERT_EQ(defineArguments(CurrentDefinition, nullptr), 1);
    const EntryDefinition& d = *CurrentDefinition;
    // The offsets count from the start of text, and index 0 belongs to %1.
    EXPECT_STREQ(d.text + d.promptOffset[0], "Which");
    EXPECT_STREQ(d.text + d.valuesOffset[0], "one%2\n");
    // A prompt offset other than 0 marks %2 as used; a values offset of 0 says that no values were
    // predefined for it.
    EXPECT_NE(d.promptOffset[1], 0);
    EXPECT_EQ(d.valuesOffset[1], 0);
    EXPECT_EQ(d.promptOffset[2], 0) << "%3 is not used";
}

}  // namespace

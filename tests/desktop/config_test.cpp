/*
 * Runs loading, repair, saving, entry storage and the options dialog against real files in the
 * test's own directory. Dialogs read their answers from the keystroke queue, so a test pushes all
 * the keys before it calls the function that asks. The results are checked twice over where it
 * matters, in the global tables and in the bytes of vesk.cfg. ConfigState carries the outcome of a
 * load: 0 for a missing or too short file, -1 for one that can be repaired, 1 for a usable one.
 */
#include "desktop_fixture.h"

#include "console/screen.h"
#include "desktop/core/config.h"
#include "desktop/program/config_dialogs.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/menus/entries.h"
#include "desktop/menus/window_commands.h"
#include "platform/pc/pc.h"

#include <cstring>
#include <string>

namespace {

class Config : public DesktopTest {
protected:
    // Puts the commands into the shared CurrentDefinition, which the tests fill before each
    // insertEntry. usedLength counts the terminator, so "x" gives 2.
    void setDefinition(const char* commands) {
        std::memset(CurrentDefinition, 0, sizeof *CurrentDefinition);
        std::strcpy(CurrentDefinition->text, commands);
        CurrentDefinition->usedLength = static_cast<int16_t>(std::strlen(commands) + 1);
    }
    // A file whose settings and windows are readable: one menu window with
    // a selection, then whatever follows.
    std::string fileWithMenuWindow(size_t size) {
        // The size must reach past the first window record, because the copy below does not grow
        // the string.
        std::string bytes(size, '\0');
        WindowRecord w;
        std::memset(&w, 0, sizeof w);
        std::strcpy(w.title, "Programs");
        w.inUse = 1;
        w.x = 2;
        w.y = 3;
        w.width = 40;
        w.height = 12;
        // Three values other than zero, so that a test can see whether the repair cleared them.
        w.kindWord1 = 3;
        w.kindWord2 = 2;
        w.kindWord3 = 5;
        std::memcpy(&bytes[windowTableOffset], &w, sizeof w);
        return bytes;
    }
};

TEST_F(Config, AMissingFileGivesTheDefaultsAndNoStillWritesAFullFile) {
    load();
    EXPECT_EQ(ConfigState, 0);
    EXPECT_EQ(+Settings->colourScheme, 0);
    EXPECT_EQ(+Settings->extendedLines, 1) << "on a VGA";
    pcHeadlessPushKeystroke(0x0E00 | 'n');  // " No "? Esc answers no as well
    pcHeadlessPushKeystroke(0x011B);
    offerSampleConfiguration();
    EXPECT_EQ(ConfigState, 1);
    // Exactly the settings, the window table and the entry table; the first definition would start
    // at 24260.
    ASSERT_EQ(fileSize("vesk.cfg"), 24260);
    std::string cfg = fileBytes("vesk.cfg");
    EXPECT_EQ(cfg[11], 1);
    // From 1508 on lie the window and entry tables, and after a "No" not a single slot may be in
    // use.
    for (size_t i = 1508; i < cfg.size(); i++) ASSERT_EQ(cfg[i], 0) << i;
}

TEST_F(Config, TheSampleConfigurationCreatesItsWindowsAndEntry) {
    load();
    pcHeadlessPushKeystroke(0x1C0D);  // Enter on " Yes "
    offerSampleConfiguration();
    EXPECT_EQ(ConfigState, 1);
    EXPECT_EQ(windowsInUse(), 4);
    EXPECT_EQ(focusedWindow().kind, kindDosShell);
    EXPECT_STREQ(focusedWindow().title, "DOS Shell");
    int programs = findWindowOfKind(kindMenu);
    ASSERT_GE(programs, 0);
    EXPECT_STREQ(WindowTable[programs].title, "Programs");
    // The menu window counts its entries here, and the sample has one.
    EXPECT_EQ(WindowTable[programs].kindWord3, 1);
    EXPECT_STREQ(EntryTable[0].title, "Vesk for Windows");
    EXPECT_EQ(+EntryTable[0].offset, 24260);
    EXPECT_EQ(+EntryTable[0].length, 256);
    int fileManager = findWindowOfKind(kindFileManager);
    EXPECT_EQ(WindowTable[fileManager].width, 60);
    std::string cfg = fileBytes("vesk.cfg");
    ASSERT_EQ(cfg.size(), 24260u + 256);
    EXPECT_EQ(cfg.substr(24260 + 2, 3), "c:\\") << "the home directory in lower case";
    // The explicit length of 14 keeps the terminator in the comparison: 13 characters and the zero
    // behind them. The text starts 144 bytes into the definition.
    EXPECT_EQ(cfg.substr(24260 + 144, 14), std::string("win wvesk.exe\0", 14));
}

// 2756 is 1508 + 26 * 48, the end of the window table. The file therefore holds all its windows
// but not one byte of the entry table, which makes it the shortest file that can be repaired.
TEST_F(Config, AFileOfExactly2756BytesIsRepairedOnYes) {
    writeFile("vesk.cfg", fileWithMenuWindow(2756));
    load();
    EXPECT_EQ(ConfigState, -1);
    pcHeadlessPushKeystroke(0x1C0D);  // Yes
    pcHeadlessPushKeystroke(0x011B);  // dismisses message 32
    repairConfiguration();
    EXPECT_EQ(ConfigState, 1);
    EXPECT_STREQ(WindowTable[0].title, "Programs") << "the windows stay";
    // The selection and the entry count referred to entries that are gone, so they must be cleared
    // although the window itself stays.
    EXPECT_EQ(WindowTable[0].kindWord1, 0);
    EXPECT_EQ(WindowTable[0].kindWord2, 0);
    EXPECT_EQ(WindowTable[0].kindWord3, 0);
    EXPECT_EQ(fileSize("vesk.cfg"), 24260);
}

TEST_F(Config, TheRepairKeepsTheDamagedFileAsVeskBak) {
    struct Case {
        size_t size;
        // With this set, a vesk.bak of 50000 bytes is already there. It is longer than the damaged
        // file, so writing over it without cutting it would leave a tail and fail the comparison.
        bool olderBackup;
    } cases[] = {{2756, false}, {20000, true}};
    for (const Case& c : cases) {
        std::string damaged = fileWithMenuWindow(c.size);
        for (size_t i = 46; i < 78; i++) damaged[i] = static_cast<char>('a' + i % 26);  // a search text
        // Does nothing for the size 2756. For 20000 it fills the part of the entry table that is
        // present with bytes a repair cannot leave unnoticed.
        for (size_t i = 2756; i < c.size; i++) damaged[i] = static_cast<char>(i * 7);  // entries beyond the cut
        writeFile("vesk.cfg", damaged);
        if (c.olderBackup) writeFile("vesk.bak", std::string(50000, 'x'));
        load();
        ASSERT_EQ(ConfigState, -1) << c.size;
        pcHeadlessPushKeystroke(0x1C0D);  // Yes
        pcHeadlessPushKeystroke(0x011B);  // dismisses the message
        repairConfiguration();
        EXPECT_EQ(fileBytes("vesk.bak"), damaged) << c.size << ": the file as it was before the repair";
        EXPECT_NE(fileBytes("vesk.cfg"), damaged);
        // The repair must have read both keys; one left over would answer the next case's
        // question.
        EXPECT_EQ(pcHeadlessPending(), 0);
    }
}

TEST_F(Config, AnEndBeforeTheFirstQuestionIsAnsweredLeavesAWholeFile) {
    load();
    ASSERT_EQ(ConfigState, 0);
    // The save has to write the empty entry table too. A file ending after the windows would have
    // 2756 bytes and come back as damaged, with ConfigState -1.
    saveSettingsAndWindows();  // what exit and a hang-up save
    EXPECT_EQ(fileSize("vesk.cfg"), 24260);
    load();
    EXPECT_EQ(ConfigState, 1) << "not a damaged file";
}

TEST_F(Config, AShortFileCountsAsMissing) {
    // One byte less than the shortest file that can be repaired, so even its complete first window
    // record is not taken over.
    writeFile("vesk.cfg", fileWithMenuWindow(2755));
    load();
    EXPECT_EQ(ConfigState, 0);
    EXPECT_FALSE(WindowTable[0].inUse);
}

TEST_F(Config, SavingNeverShortensTheFile) {
    std::string bytes = fileWithMenuWindow(30000);
    // A mark in the last byte, far behind the tables that the two saves write.
    bytes[29999] = 'Z';
    writeFile("vesk.cfg", bytes);
    load();
    EXPECT_EQ(ConfigState, 1);
    saveSettingsAndWindows();
    saveEntries();
    EXPECT_EQ(fileSize("vesk.cfg"), 30000);
    EXPECT_EQ(fileBytes("vesk.cfg")[29999], 'Z');
}

TEST_F(Config, ViewportTopIsStoredWithTheSettings) {
    load();
    ViewportTop = 42;
    saveSettingsAndWindows();
    // Cleared in between, so that the 42 can only come from the file.
    ViewportTop = 0;
    load();
    EXPECT_EQ(ViewportTop, 42);
    EXPECT_EQ(static_cast<uint8_t>(fileBytes("vesk.cfg")[84]), 42);
}

TEST_F(Config, FreeSpaceGoesPastTheDefinitionsInUse) {
    EntryTable[0] = MenuEntry{};
    EntryTable[0].inUse = 1;
    EntryTable[0].length = 256;
    EntryTable[0].offset = 24260;
    EntryTable[1] = MenuEntry{};
    EntryTable[1].inUse = 1;
    EntryTable[1].length = 512;
    EntryTable[1].offset = 24516;
    // The definitions cover 24260 to 24516 and 24516 to 25028, so the first free byte is behind
    // both.
    EXPECT_EQ(freeDefinitionSpace(256), 25028);
    EntryTable[1].offset = 24772;  // a 256-byte hole at 24516
    EXPECT_EQ(freeDefinitionSpace(256), 24516);
    // The hole is too small for 512 bytes, so the answer is the end of the last definition, 24772
    // + 512.
    EXPECT_EQ(freeDefinitionSpace(512), 25284);
}

TEST_F(Config, EntriesAreSortedWithinTheirWindowAndTitlesCut) {
    load();
    createWindow(0, "Menu", kindMenu, 0);
    for (const char* title : {"beta", "Alpha", "gamma"}) {
        setDefinition(title);
        insertEntry(title, "c:\\", false);
    }
    EXPECT_STREQ(EntryTable[0].title, "Alpha");
    EXPECT_STREQ(EntryTable[1].title, "beta");
    EXPECT_STREQ(EntryTable[2].title, "gamma");
    EXPECT_EQ(focusedWindow().kindWord3, 3);
    std::string forty(40, 'T');
    setDefinition("x");
    insertEntry(forty.c_str(), "c:\\", false);
    // A title keeps at most 31 characters. The entry lands behind "gamma" although 'T' is the
    // smaller byte, so the order does not depend on case.
    EXPECT_EQ(std::string(EntryTable[3].title), forty.substr(0, 31));
    // Each definition got a space of its own.
    EXPECT_EQ(+EntryTable[0].offset, 24516);
    EXPECT_EQ(+EntryTable[1].offset, 24260);
    EXPECT_EQ(+EntryTable[3].offset, 25028);
}

TEST_F(Config, DesktopOptionsGiveExistingWindowsTheNewLockDefaults) {
    load();
    createAccessoryWindow(kindEditor);
    EXPECT_EQ(focusedWindow().lockFlag, 0);
    // Lock exit, Lock on entry, then Space on Lock Editor; Tab on to Save.
    pcHeadlessPushKeystroke(0x0F09);
    pcHeadlessPushKeystroke(0x0F09);
    pcHeadlessPushKeystroke(0x3920);
    for (int i = 0; i < 7; i++) pcHeadlessPushKeystroke(0x0F09);
    pcHeadlessPushKeystroke(0x1C0D);
    desktopOptions();
    EXPECT_EQ(+Settings->lockDefaults[3], 1);
    // The window was created before the option changed, so the new default must also reach windows
    // that already exist.
    EXPECT_EQ(focusedWindow().lockFlag, 1);
    // Shows that the Space reached the third control and did not toggle the first.
    EXPECT_EQ(+Settings->lockExit, 0);
    load();
    EXPECT_EQ(+Settings->lockDefaults[3], 1) << "saved";
}

TEST_F(Config, CancelledOptionsChangeNothing) {
    load();
    pcHeadlessPushKeystroke(0x3920);  // toggles Lock exit
    pcHeadlessPushKeystroke(0x011B);
    desktopOptions();
    // The Space had already toggled the check box, so the dialog may pass its values to the
    // settings only when it is saved.
    EXPECT_EQ(+Settings->lockExit, 0);
}

TEST_F(Config, AFailedWriteEndsTheProgramWithItsMessage) {
    load();
    std::strcpy(HomeDirectory, "C:\\MISSING");
    // The save ends the process, so it runs in a child of the death test. The message is matched
    // against the child's standard error, and the exit code is 0 in spite of the failure.
    EXPECT_EXIT(saveSettings(), testing::ExitedWithCode(0), "Unable to process vesk.cfg");
}

}  // namespace

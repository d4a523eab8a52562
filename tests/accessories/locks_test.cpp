// Locking and unlocking in-process, with the password typed into the real
// dialogs by a script of keys.
#include "console/input.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/settings/locks.h"
#include "desktop/settings/password.h"
#include "platform/pc/pc.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/support/headless_script.h"

#include <cstring>
#include <string>

namespace {

// The commands run in the test's own process and return when their dialogs are done, so all keys
// are queued before the call, in the order the dialogs will take them. Each test starts with no
// windows, no password and an unlocked desktop.
class Locks : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        scriptClear();
        scriptInstall();
        std::memset(WindowTable, 0, sizeof(WindowRecord) * windowSlots);
        std::memset(Settings, 0, sizeof *Settings);
    }
    void TearDown() override {
        // The two checks catch both kinds of wrong script: too few keys, when a dialog asked more
        // than expected, and too many, when a dialog did not appear.
        EXPECT_FALSE(ScriptStarved) << "a dialog waited for keys the script did not give";
        EXPECT_EQ(pcHeadlessPending(), 0) << "keys left over";
        DesktopTest::TearDown();
    }
    // Typed into a password field and confirmed with Enter.
    static void typeLine(const char* text) {
        // The cast keeps characters above 127 from turning into negative key codes. An empty text
        // sends Enter alone.
        for (const char* p = text; *p != 0; p++) pcHeadlessPushKeystroke(static_cast<uint8_t>(*p));
        pcHeadlessPushKeystroke(keyEnter);
    }
    static void anyKey() { pcHeadlessPushKeystroke(' '); }
    static int slotOf(int kind) {
        // Used slots lie together from slot 0, so the first free one ends the search. With several
        // windows of a kind the first is returned.
        for (int s = 0; s < windowSlots && WindowTable[s].inUse; s++)
            if (WindowTable[s].kind == kind) return s;
        return -1;
    }
    // The kind must be present, since slotOf() returns -1 otherwise.
    static int stateOf(int kind) { return WindowTable[slotOf(kind)].state; }
};

TEST_F(Locks, LockingTurnsLockedAccessoriesIntoIcons) {
    struct Window {
        int kind;
        int lockFlag;
        int stateWhenLocked;
    };
    // The lock flag alone does not make an icon: the menu and the DOS shell have it and keep their
    // state. The calendar shows that an unflagged window is left alone.
    const Window windows[] = {
        {kindMenu, 1, stateNormal},       {kindCalculator, 1, stateIcon}, {kindCalendar, 0, stateNormal},
        {kindDosShell, 1, stateNormal},   {kindEditor, 1, stateIcon},     {kindFileManager, 1, stateIcon},
    };
    for (const Window& w : windows) createWindow(findFreeSlot(), "W", w.kind, w.lockFlag);
    // Covers a zoomed window too; it must become an icon like a normal one.
    WindowTable[slotOf(kindEditor)].state = stateZoomed;
    storePassword("pw");
    ASSERT_EQ(commandLockDesktop(-1), 1);
    EXPECT_EQ(int{Settings->desktopLocked}, 1);
    for (const Window& w : windows) EXPECT_EQ(stateOf(w.kind), w.stateWhenLocked) << "kind " << w.kind;
    EXPECT_EQ(std::string(StatusText).rfind("Locked, ", 0), 0u) << StatusText;
    EXPECT_EQ(fileBytes("vesk.cfg")[23], 1) << "the locked state is saved";

    // A wrong password leaves it locked and hides what was opened meanwhile.
    WindowTable[slotOf(kindCalculator)].state = stateNormal;
    typeLine("wrong");
    anyKey();  // "Incorrect password."
    // On a locked desktop the same command asks for the password and unlocks if it matches.
    commandLockDesktop(-1);
    EXPECT_EQ(int{Settings->desktopLocked}, 1);
    EXPECT_EQ(stateOf(kindCalculator), stateIcon);
    typeLine("pw");
    commandLockDesktop(-1);
    EXPECT_EQ(int{Settings->desktopLocked}, 0);
    EXPECT_EQ(std::string(StatusText).find("Locked"), std::string::npos);
    EXPECT_EQ(fileBytes("vesk.cfg")[23], 0);
}

TEST_F(Locks, LockingWithoutAPasswordAsksForOne) {
    struct Case {
        const char* name;
        const char* first;  // null: Esc at the first question
        const char* second;
        bool message;
        bool locked;
    };
    const Case cases[] = {
        {"Cancelled", nullptr, nullptr, false, false},
        {"Mismatched", "abc", "abd", true, false},
        {"Null", "", "", true, false},
        {"Set", "abc", "abc", false, true},
    };
    for (const Case& c : cases) {
        // The cases share Settings. With a password left from an earlier case the command would
        // lock without asking, and the queued keys would remain.
        std::memset(Settings->password, 0, sizeof Settings->password);
        Settings->desktopLocked = 0;
        if (c.first == nullptr) {
            pcHeadlessPushKeystroke(keyEsc);
        } else {
            typeLine(c.first);
            typeLine(c.second);
        }
        if (c.message) anyKey();
        commandLockDesktop(-1);
        EXPECT_EQ(int{Settings->desktopLocked}, c.locked ? 1 : 0) << c.name;
        // A password is stored exactly when the desktop ends up locked. Two equal but empty
        // entries count as none and bring up a message.
        EXPECT_EQ(passwordIsSet(), c.locked) << c.name;
        if (c.locked) {
            EXPECT_EQ(int{Settings->password[0]}, int{passwordDigestMark}) << "stored as a digest";
            EXPECT_TRUE(passwordMatches(Settings->password, "abc"));
            std::string cfg = fileBytes("vesk.cfg");
            // The record in bytes 90 to 101 of the file is the same as the one in memory.
            EXPECT_EQ(cfg.substr(90, 12), std::string(reinterpret_cast<char*>(Settings->password), 12));
        }
    }
}

TEST_F(Locks, AllElevenCharactersOfAPasswordAreTyped) {
    storePassword("abcdefghijk");
    typeLine("abcdefghijk");
    EXPECT_EQ(askPassword(), 1);
    typeLine("abcdefghij");
    anyKey();
    EXPECT_EQ(askPassword(), 0) << "the first ten are not the password";
    // The field holds eleven characters, so the l is dropped and the rest matches.
    typeLine("abcdefghijkl");  // a twelfth is not taken
    EXPECT_EQ(askPassword(), 1);
    // Cancelling shows no message, so no further key is queued, unlike after a wrong password.
    pcHeadlessPushKeystroke(keyEsc);
    EXPECT_EQ(askPassword(), 0) << "cancelled";
}

TEST_F(Locks, ChangingThePasswordAsksForTheOldOne) {
    storePassword("old");
    uint8_t before[passwordRecordSize];
    std::memcpy(before, Settings->password, sizeof before);
    // A wrong old password ends the command after its message; the new one is never asked for, so
    // no keys are queued for it.
    typeLine("bad");
    anyKey();
    commandPassword(-1);
    EXPECT_EQ(std::memcmp(before, Settings->password, sizeof before), 0) << "a wrong old password changes nothing";
    typeLine("old");
    typeLine("new");
    typeLine("new");
    commandPassword(-1);
    EXPECT_TRUE(passwordMatches(Settings->password, "new"));
    EXPECT_FALSE(passwordMatches(Settings->password, "old"));
}

TEST_F(Locks, RestoringALockedIconAsksForThePassword) {
    createWindow(findFreeSlot(), "Calc", kindCalculator, 1);
    storePassword("pw");
    // A password is already stored, so this locks without a question and the flagged calculator
    // becomes an icon.
    commandLockDesktop(-1);
    ASSERT_EQ(focusedWindow().state, stateIcon);
    pcHeadlessPushKeystroke(keyEsc);
    restoreWindow();
    EXPECT_EQ(focusedWindow().state, stateIcon) << "cancelled";
    typeLine("pw");
    // Zooming an icon asks as restoring does, and then goes straight to the zoomed state.
    zoomWindow();
    EXPECT_EQ(focusedWindow().state, stateZoomed);
}

}  // namespace

// Passwords and locks in the real desktop: locked windows, a locked
// launch, Lock exit and Lock on entry across restarts.
#include "tests/desktop/e2e_support.h"

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

using vesk::pty::Outcome;

// Drives a running desktop by keystrokes and judges it by its screen, its process and its files.
// The desktop reacts in its own time, so the helpers wait for a text to appear or vanish before
// sending more keys; a key sent too early could reach the wrong window. One DesktopRun serves a
// whole test, which lets a test start the desktop a second time on the settings it saved before.
class LockedDesktop : public testing::Test {
protected:
    DesktopRun run;
    Outcome shown(const std::string& text) { return run.session.wait_text(text); }
    Outcome gone(const std::string& text) { return run.session.wait_gone(text); }
    Outcome waitTitle(const std::string& title) { return run.waitFocused(title); }
    std::string status() { return run.row(run.rows() - 1); }
    // Looks at the status row once, without waiting. After a key that changes the lock, use
    // waitLocked(), which repeats this look until the state is the wanted one.
    bool locked() { return status().find("Locked, ") != std::string::npos; }
    Outcome waitLocked(bool want) {
        return run.session.wait_for([&] { return locked() == want; }, vesk::pty::patience_ms,
                                    want ? "locked" : "unlocked");
    }
    // Types a password into the open password dialog and confirms it.
    void answer(const std::string& prompt, const std::string& password) {
        ASSERT_TRUE(ok(shown(prompt)));
        ASSERT_TRUE(run.session.type(password));
        ASSERT_TRUE(run.session.key("Enter"));
        // Waiting for the prompt to go makes sure Enter was taken before the caller looks for the
        // next dialog or message.
        ASSERT_TRUE(ok(gone(prompt)));
    }
    // Expects that no password is set yet, because only then does F8 ask for a new one. Setting it
    // locks the desktop at once, so callers go on from a locked state.
    void setPasswordWithF8(const std::string& password) {
        ASSERT_TRUE(run.session.key("F8"));
        answer("Enter new password:", password);
        answer("Re-enter new password:", password);
        ASSERT_TRUE(ok(waitLocked(true)));
    }
    // Layout, Configuration: toggles the options at these positions (0..9)
    // and saves.
    void setOptions(std::initializer_list<int> positions) {
        ASSERT_TRUE(run.session.keys("Alt-L c"));
        ASSERT_TRUE(ok(shown("DESKTOP OPTIONS")));
        int at = 0;
        // Positions must be given in ascending order, since the focus only moves forward. Space
        // moves it on too, which is why at is raised without a Tab. For {4}: four Tabs, Space, at
        // becomes 5, then five more Tabs reach the Save button at 10.
        for (int p : positions) {
            for (; at < p; at++) ASSERT_TRUE(run.session.key("Tab"));
            ASSERT_TRUE(run.session.key("Space"));  // toggles and moves on
            at++;
        }
        for (; at < 10; at++) ASSERT_TRUE(run.session.key("Tab"));
        ASSERT_TRUE(run.session.key("Enter"));  // " Save "
        ASSERT_TRUE(ok(gone("DESKTOP OPTIONS")));
    }
    std::string configBytes() {
        // If the file can't be opened the result is an empty string, which a caller's size check
        // catches.
        std::ifstream in(run.vesk + "/vesk.cfg", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(LockedDesktop, ALockedCalculatorOpensOnlyWithAllElevenCharacters) {
    ASSERT_TRUE(ok(run.startEmpty()));
    // Set before the window is added, so that the new calculator gets the lock.
    setOptions({4});  // Lock Calculator
    ASSERT_TRUE(run.session.keys("Alt-L s"));
    ASSERT_TRUE(ok(shown("cAlculator")));
    ASSERT_TRUE(run.session.type("a"));
    ASSERT_TRUE(ok(waitTitle("Calculator")));
    // This sign is visible only while the calculator is open, so the test uses it to tell an open
    // window from an icon.
    ASSERT_TRUE(ok(shown("\xe2\x88\x9a")));  // the keypad's root key
    setPasswordWithF8("abcdefghijk");
    ASSERT_TRUE(ok(gone("\xe2\x88\x9a"))) << "the locked calculator is an icon";
    ASSERT_TRUE(run.session.key("Enter"));
    // One character short: a comparison that ignored the eleventh character would accept it.
    answer("Enter password:", "abcdefghij");
    ASSERT_TRUE(ok(shown("Incorrect password.")));
    ASSERT_TRUE(run.session.key("Space"));
    ASSERT_TRUE(ok(gone("Incorrect password.")));
    EXPECT_FALSE(run.session.screen().contains("\xe2\x88\x9a")) << "ten characters leave it an icon";
    ASSERT_TRUE(run.session.key("Enter"));
    answer("Enter password:", "abcdefghijk");
    ASSERT_TRUE(ok(shown("\xe2\x88\x9a"))) << "restored";
    // The password given at an icon opens that one window; unlocking the desktop is a separate
    // step, done below through the menu.
    EXPECT_TRUE(ok(waitLocked(true))) << "the desktop stays locked";
    // While locked, the Layout menu offers only these two.
    ASSERT_TRUE(run.session.key("Alt-L"));
    ASSERT_TRUE(ok(shown("Unlock screen  F8")));
    EXPECT_TRUE(ok(shown("Design screen")));
    EXPECT_FALSE(run.session.screen().contains("Setup windows"));
    EXPECT_FALSE(run.session.screen().contains("Password"));
    ASSERT_TRUE(run.session.type("u"));
    answer("Enter password:", "abcdefghijk");
    ASSERT_TRUE(ok(waitLocked(false)));
    std::string cfg = configBytes();
    // The password record takes 12 bytes from offset 90, so a complete one needs 90 + 12 = 102
    // bytes. The search below covers the whole file, not just the record.
    ASSERT_GE(cfg.size(), 102u);
    EXPECT_EQ(static_cast<unsigned char>(cfg[90]), 0xFF) << "the password is kept as a digest";
    EXPECT_EQ(cfg.find("abcdefghijk"), std::string::npos);
}

TEST_F(LockedDesktop, F8WithoutAPasswordAsksForOneAndCancellingLeavesItUnlocked) {
    ASSERT_TRUE(ok(run.startEmpty()));
    ASSERT_TRUE(run.session.key("F8"));
    ASSERT_TRUE(ok(shown("Enter new password:")));
    ASSERT_TRUE(run.session.key("Esc"));
    ASSERT_TRUE(ok(gone("Enter new password:")));
    EXPECT_FALSE(locked());
    // The cancelled attempt stored nothing, so F8 asks for a new password again.
    ASSERT_TRUE(run.session.key("F8"));
    answer("Enter new password:", "one");
    answer("Re-enter new password:", "two");
    ASSERT_TRUE(ok(shown("Mismatched passwords.  No change made.")));
    ASSERT_TRUE(run.session.key("Space"));
    ASSERT_TRUE(ok(gone("Mismatched passwords.")));
    EXPECT_FALSE(locked());
}

TEST_F(LockedDesktop, ALockedMenuWindowStartsNothingWithoutThePassword) {
    ASSERT_EQ(run.start(), 0) << run.session.error();
    ASSERT_TRUE(ok(run.waitReady()));
    ASSERT_TRUE(ok(run.answerSampleQuestion(true)));
    // Lock the Programs window: Layout, Setup windows, Change window.
    ASSERT_TRUE(run.session.keys("Alt-L s c"));
    ASSERT_TRUE(ok(shown("Change which window?")));
    ASSERT_TRUE(run.session.type("A"));
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(ok(shown("CHANGE A WINDOW DEFINITION")));
    ASSERT_TRUE(run.session.keys("Tab Space"));  // Lock Window, then Create has the focus
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(ok(gone("CHANGE A WINDOW DEFINITION")));
    // Enter in the loop below acts on the focused window, so Programs must have the focus first.
    ASSERT_TRUE(ok(waitTitle("Programs")));
    setPasswordWithF8("pw");
    struct stat st;
    // One pass cancels the question, the other answers it wrongly. Neither may start the program
    // or write its batch file.
    for (const char* typed : {"", "wrong"}) {
        ASSERT_TRUE(run.session.key("Enter"));  // run "Vesk for Windows"
        ASSERT_TRUE(ok(shown("Enter password:")));
        if (typed[0] == 0) {
            ASSERT_TRUE(run.session.key("Esc"));
        } else {
            ASSERT_TRUE(run.session.type(typed));
            ASSERT_TRUE(run.session.key("Enter"));
            ASSERT_TRUE(ok(shown("Incorrect password.")));
            ASSERT_TRUE(run.session.key("Space"));
        }
        ASSERT_TRUE(ok(gone("Enter password:")));
        ASSERT_TRUE(ok(gone("Incorrect password.")));
        EXPECT_TRUE(run.session.running()) << "nothing was launched";
        EXPECT_NE(stat((run.vesk + "/$zq.bat").c_str(), &st), 0) << "no batch was written";
    }
}

TEST_F(LockedDesktop, LockExitAndLockOnEntryHoldAcrossARestart) {
    ASSERT_TRUE(ok(run.startEmpty()));
    setOptions({0, 1});  // Lock exit, Lock on entry
    setPasswordWithF8("pw");
    // Setting the password left the desktop locked. It is unlocked here so that F10 can leave
    // without a question, although Lock exit is on.
    ASSERT_TRUE(run.session.key("F8"));
    answer("Enter password:", "pw");
    ASSERT_TRUE(ok(waitLocked(false)));
    ASSERT_TRUE(run.session.key("F10"));  // unlocked: no question
    EXPECT_TRUE(run.session.wait_exit(vesk::pty::patience_ms).exited);

    ASSERT_EQ(run.start(), 0);
    ASSERT_TRUE(ok(run.waitReady()));
    // The desktop was unlocked when it ended, so this lock comes from Lock on entry and not from a
    // saved locked state.
    ASSERT_TRUE(ok(waitLocked(true))) << "locked at the start";
    ASSERT_TRUE(run.session.key("F10"));
    ASSERT_TRUE(ok(shown("Enter password:")));
    ASSERT_TRUE(run.session.key("Esc"));
    ASSERT_TRUE(ok(gone("Enter password:")));
    EXPECT_TRUE(run.session.running()) << "a cancelled password keeps the desktop";
    ASSERT_TRUE(run.session.key("F10"));
    answer("Enter password:", "pw");
    EXPECT_TRUE(run.session.wait_exit(vesk::pty::patience_ms).exited);
}

// The counterpart of the test above: the same option is on but no password is stored, so the
// restart comes up unlocked. Lock exit is off here.
TEST_F(LockedDesktop, LockOnEntryWithoutAPasswordDoesNotLock) {
    ASSERT_TRUE(ok(run.startEmpty()));
    setOptions({1});
    ASSERT_TRUE(run.session.key("F10"));
    EXPECT_TRUE(run.session.wait_exit(vesk::pty::patience_ms).exited);
    ASSERT_EQ(run.start(), 0);
    ASSERT_TRUE(ok(run.waitReady()));
    EXPECT_FALSE(locked());
}

}  // namespace

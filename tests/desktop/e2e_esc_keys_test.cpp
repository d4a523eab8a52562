// Esc and then, a moment later, a function key, in the real desktop: the
// key acts, and no character of its sequence reaches the window.
#include "e2e_support.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

using vesk::pty::Outcome;

// The calculator, the second window (id 1) on a 25-row screen, sits at
// column 14, scrolled into view with its top on screen row 2: its client
// area starts at column 16, row 5, and the first register line is the row
// below.
constexpr int registerColumn = 18, registerRow = 6;

class EscThenFunctionKey : public testing::Test {
protected:
    DesktopRun run;
    // A calendar behind (so that F5 has a choice to offer), the
    // calculator in front with 7 typed.
    void SetUp() override {
        ASSERT_TRUE(ok(run.startEmpty()));
        ASSERT_TRUE(run.session.keys("Alt-L s"));
        ASSERT_TRUE(ok(run.session.wait_text("cAlculator", 3000)));
        ASSERT_TRUE(run.session.type("c"));
        ASSERT_TRUE(ok(run.session.wait_text(" Calendar ", 3000)));
        ASSERT_TRUE(run.session.keys("Alt-L s a"));
        ASSERT_TRUE(ok(run.session.wait_text("cAlculator", 3000)));
        ASSERT_TRUE(run.session.type("a"));
        ASSERT_TRUE(ok(run.session.wait_text(" Calculator ", 3000)));
        ASSERT_TRUE(run.session.type("7"));
        ASSERT_TRUE(ok(waitRegister("            7")));
    }
    Outcome waitRegister(const std::string& text) {
        return run.session.wait_for(
            [&] { return run.session.screen().text(registerRow, registerColumn, 13) == text; }, 3000,
            "the calculator's register showing \"" + text + "\"");
    }
    // Bytes the desktop has read so far.
    long bytesRead() {
        std::ifstream io("/proc/" + std::to_string(run.session.pid()) + "/io");
        std::string field;
        long value = -1;
        while (io >> field >> value)
            if (field == "rchar:") return value;
        return -1;
    }
    // Esc, and once the desktop has read it, the key 100 ms later: well
    // past the 25 ms in which a sequence's bytes belong together, within
    // the quarter second in which an Esc may combine with the next key.
    void escThen(const char* key) {
        long before = bytesRead();
        ASSERT_GE(before, 0) << "cannot see what the desktop reads";
        ASSERT_TRUE(run.session.key("Esc"));
        // Watched closely: the desktop shows nothing while the Esc waits.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (bytesRead() <= before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GT(bytesRead(), before) << "the desktop never read the Esc";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(run.session.key(key));
    }
};

TEST_F(EscThenFunctionKey, F8AsksForThePasswordAndTypesNothing) {
    escThen("F8");
    ASSERT_TRUE(ok(run.session.wait_text("Enter new password:", 3000)));
    ASSERT_TRUE(run.session.key("Esc"));
    ASSERT_TRUE(ok(run.session.wait_for(
        [&] { return !run.session.screen().contains("Enter new password:"); }, 3000, "the dialog to close")));
    EXPECT_TRUE(ok(waitRegister("            7"))) << "no \"19\" typed into the calculator";
}

TEST_F(EscThenFunctionKey, F5OpensTheWindowPickerAndTypesNothing) {
    escThen("F5");
    ASSERT_TRUE(ok(run.session.wait_text("Switch window focus to?", 3000)));
    ASSERT_TRUE(run.session.key("Esc"));
    ASSERT_TRUE(ok(run.session.wait_for([&] { return !run.session.screen().contains("Switch window focus to?"); },
                                        3000, "the picker to close")));
    EXPECT_TRUE(ok(waitRegister("            7"))) << "no \"15\" typed into the calculator";
}

}  // namespace

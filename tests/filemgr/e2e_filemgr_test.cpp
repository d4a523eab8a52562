// The file manager through the real binary in a pseudo-terminal: opening
// it, browsing, marking by key and by mouse, the file commands with their
// dialogs, a tree walk's progress and its abort.
#include "tests/desktop/e2e_support.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace {

using vesk::pty::Outcome;

class FileManagerE2e : public testing::Test {
protected:
    DesktopRun run;
    std::string data;  // host directory C:\DATA

    void SetUp() override {
        data = run.home + "/data";
        mkdir(data.c_str(), 0755);
        ASSERT_TRUE(ok(run.startEmpty(25, 80)));
    }
    void make(const std::string& name, const std::string& content = "x") {
        std::ofstream(data + "/" + name) << content;
    }
    bool exists(const std::string& path) {
        struct stat st;
        return lstat((run.home + "/" + path).c_str(), &st) == 0;
    }
    Outcome waitText(const std::string& text) { return run.session.wait_text(text, 5000); }
    Outcome waitGone(const std::string& text) {
        return run.session.wait_for([&] { return !run.session.screen().contains(text); }, 5000, "no " + text);
    }
    void keys(const char* names) { ASSERT_TRUE(run.session.keys(names)); }
    // The window made from the Layout menu, zoomed, listing C:\DATA with
    // the file pane focused (the directory pane when DATA holds no files).
    void openOnData(bool withFiles = true) {
        keys("Alt-l s");
        ASSERT_TRUE(ok(waitText("File manager")));
        keys("f");
        ASSERT_TRUE(ok(waitText("Selected:")));
        keys("Alt-w z");
        // The window lists C:\VESK: the file pane has the focus when it
        // holds files, else the directory pane.
        ASSERT_TRUE(ok(run.session.wait_for(
            [&] { return run.session.screen().contains("Attrib  Copy") || run.session.screen().contains("Copydir"); },
            5000, "the command bar")));
        if (run.session.screen().contains("Attrib  Copy")) keys("Left");
        keys("Backspace");
        ASSERT_TRUE(ok(run.session.wait_for([&] { return run.row(1).find("C:\\ ") != std::string::npos; }, 5000,
                                            "the root listed")));
        keys("d Enter");
        ASSERT_TRUE(ok(waitText("C:\\DATA")));
        if (!withFiles) return;
        keys("Right");
        ASSERT_TRUE(ok(waitText("Attrib  Copy")));
    }
    std::string screen() { return run.session.screen().dump(); }
};

TEST_F(FileManagerE2e, BrowsesAndMarksByKeyAndMouse) {
    make("alpha.txt", "12345");
    make("beta.txt", "123");
    make("Long Name Here.text", "1");
    mkdir((data + "/sub").c_str(), 0755);
    openOnData();
    EXPECT_TRUE(run.session.screen().contains("ALPHA    TXT         5")) << screen();
    EXPECT_TRUE(run.session.screen().contains("LONGNA~1 TEX")) << screen();
    EXPECT_TRUE(run.session.screen().contains("Selected: 0 file(s) from 3    Size: 0 bytes out of 9")) << screen();
    keys("Space");
    ASSERT_TRUE(ok(waitText("Selected: 1 file(s) from 3    Size: 5 bytes out of 9")));
    // A click on the next file's row (client row 2 is screen row 3 when zoomed) marks it too.
    ASSERT_TRUE(run.session.click(30, 4));
    ASSERT_TRUE(ok(waitText("Selected: 2 file(s) from 3    Size: 8 bytes out of 9")));
    // The command bar's Select label: the cursor's file is marked, so all go.
    int bar = run.session.screen().find_row("Attrib  Copy");
    ASSERT_GE(bar, 0);
    size_t at = run.row(bar).find("Select");
    ASSERT_NE(at, std::string::npos);
    ASSERT_TRUE(run.session.click(static_cast<int>(at) + 1, bar));
    ASSERT_TRUE(ok(waitText("Selected: 0 file(s) from 3"))) << screen();
    // Into SUB and back up with Backspace.
    keys("Left");
    keys("s Enter");
    ASSERT_TRUE(ok(waitText("C:\\DATA\\SUB")));
    keys("Backspace");
    ASSERT_TRUE(ok(run.session.wait_for([&] { return run.row(1).find("C:\\DATA ") != std::string::npos; }, 5000,
                                        "the parent listed")));
}

// Zoomed, the window's columns are the screen's: a click on the file
// pane's scroll bar as drawn moves the cursor and marks nothing.
TEST_F(FileManagerE2e, ZoomedClicksHitWhatIsDrawn) {
    make("a.txt", "1");
    make("b.txt", "22");
    make("c.txt", "333");
    openOnData();
    const int firstListRow = 3;  // client row 2 below the menu bar
    int bar = -1;
    for (int c = 0; c < 80; c++)
        if (run.session.screen().cell(firstListRow, c).ch == U'\u2191') bar = c;  // the rightmost top arrow
    ASSERT_GE(bar, 40) << screen();
    int bottom = firstListRow;
    while (run.session.screen().cell(bottom, bar).ch != U'\u2193' && bottom < run.rows()) bottom++;
    ASSERT_LT(bottom, run.rows()) << screen();
    ASSERT_TRUE(run.session.click(bar, bottom));  // the bottom arrow: down one
    keys("Space");
    ASSERT_TRUE(ok(waitText("Selected: 1 file(s) from 3    Size: 2 bytes out of 6"))) << screen();
}

// The wheel scrolls the pane under the pointer, not the desktop.
TEST_F(FileManagerE2e, TheWheelScrollsThePaneUnderThePointer) {
    for (int i = 10; i < 70; i++) make("f" + std::to_string(i) + ".txt", std::string(static_cast<size_t>(i), 'x'));
    openOnData();
    const int firstListRow = 3;
    ASSERT_NE(run.row(firstListRow).find("F10 "), std::string::npos) << screen();
    std::string status = run.row(run.rows() - 1).substr(0, 12);
    run.session.mouse(vesk::pty::MouseAction::wheel_down, 40, 10);
    ASSERT_TRUE(ok(run.session.wait_for([&] { return run.row(firstListRow).find("F13 ") != std::string::npos; }, 5000,
                                        "three files on")));
    run.session.mouse(vesk::pty::MouseAction::wheel_down, 40, 10);
    run.session.mouse(vesk::pty::MouseAction::wheel_up, 40, 10);
    // The cursor came along as far as it had to, to F16, and stayed there
    // when the files went back up: Space (after the wheel) marks it.
    keys("Space");
    ASSERT_TRUE(ok(waitText("Selected: 1 file(s) from 60")));
    EXPECT_TRUE(run.session.screen().contains("Size: 16 bytes")) << screen();
    EXPECT_NE(run.row(firstListRow).find("F13 "), std::string::npos) << screen();
    EXPECT_EQ(run.row(run.rows() - 1).substr(0, 12), status) << "the desktop stayed";
}

TEST_F(FileManagerE2e, CopyAsksForEachFileAndDeleteWithoutVerifyAsksNothing) {
    make("one.txt", "1");
    make("two.txt", "2");
    mkdir((data + "/dest").c_str(), 0755);
    openOnData();
    keys("Alt-s");
    ASSERT_TRUE(ok(waitText("Selected: 2 file(s)")));
    keys("Alt-c");
    ASSERT_TRUE(ok(waitText("Copy files to?")));
    // From the root: DATA, then DEST, then Select.
    keys("d");
    ASSERT_TRUE(ok(waitText("C:\\DATA\\")));
    keys("d");
    ASSERT_TRUE(ok(waitText("C:\\DATA\\DEST\\")));
    keys("Tab Enter");
    ASSERT_TRUE(ok(waitText("Copy ONE.TXT to C:\\DATA\\DEST?")));
    EXPECT_TRUE(run.session.screen().contains(" Copy ") && run.session.screen().contains(" NoAsk "));
    keys("Enter");
    ASSERT_TRUE(ok(waitText("Copy TWO.TXT to C:\\DATA\\DEST?")));
    keys("Enter");
    ASSERT_TRUE(ok(waitGone("Copy TWO.TXT")));
    ASSERT_TRUE(ok(run.session.wait_for([&] { return exists("data/dest/two.txt"); }, 5000, "the copies")));
    EXPECT_TRUE(exists("data/dest/one.txt"));

    // Verify off in the File menu, then Delete files goes without a question.
    keys("Alt-f v");
    ASSERT_TRUE(ok(waitText("Turn off")));
    keys("t");
    ASSERT_TRUE(ok(waitGone("Turn off")));
    keys("Alt-s Alt-d");
    ASSERT_TRUE(ok(run.session.wait_for([&] { return !exists("data/one.txt") && !exists("data/two.txt"); }, 5000,
                                        "the files deleted")));
    EXPECT_TRUE(exists("data/dest/one.txt"));
}

TEST_F(FileManagerE2e, AttributesAndMessages) {
    make("readme.txt", "r");
    openOnData();
    keys("Alt-a");
    ASSERT_TRUE(ok(waitText("Change attribute of README.TXT")));
    EXPECT_TRUE(run.session.screen().contains("Readonly") && run.session.screen().contains("Archive"));
    keys("Space Tab Tab Tab Enter");  // Readonly on, then Change
    ASSERT_TRUE(ok(waitGone("Change attribute")));
    ASSERT_TRUE(ok(run.session.wait_for(
        [&] {
            struct stat st;
            return stat((data + "/readme.txt").c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
        },
        5000, "read-only on the host")));
    ASSERT_TRUE(ok(waitText("a  r")));
    // Not a program: rUn says so.
    keys("Alt-u");
    ASSERT_TRUE(ok(waitText("Cannot run ... file is not executable")));
    keys("Enter");
    ASSERT_TRUE(ok(waitGone("Cannot run")));
}

TEST_F(FileManagerE2e, UsageAndAnAbortedCopyDir) {
    mkdir((data + "/tree").c_str(), 0755);
    for (int i = 0; i < 400; i++) make("tree/f" + std::to_string(1000 + i) + ".txt", std::string(100, 'z'));
    openOnData(false);
    ASSERT_TRUE(ok(waitText("Copydir")));
    keys("Alt-u");
    ASSERT_TRUE(ok(waitText("Files                400"))) << screen();
    EXPECT_TRUE(run.session.screen().contains("Size               40000"));
    keys("Enter");
    ASSERT_TRUE(ok(waitGone("Size (K)")));
    // Copy dir of TREE into DATA\COPY, with Ctrl-C (an abort key) right
    // after the last answer.
    mkdir((data + "/copy").c_str(), 0755);
    keys("Alt-c");
    ASSERT_TRUE(ok(waitText("Copy which dir?")));
    keys("t");
    ASSERT_TRUE(ok(waitText("Copy TREE to?")));
    keys("d");
    ASSERT_TRUE(ok(waitText("C:\\DATA\\")));
    keys("c");
    ASSERT_TRUE(ok(waitText("C:\\DATA\\COPY\\")));
    keys("Tab Enter C-c");
    ASSERT_TRUE(ok(waitText("Selected:")));
    ASSERT_TRUE(ok(run.session.wait_quiet(300, 5000)));
    int copied = 0;
    for (int i = 0; i < 400; i++) copied += exists("data/copy/tree/f" + std::to_string(1000 + i) + ".txt") ? 1 : 0;
    EXPECT_TRUE(exists("data/copy/tree")) << "the walk began";
    EXPECT_LT(copied, 400) << "Ctrl-C stopped it between two steps";
}

}  // namespace

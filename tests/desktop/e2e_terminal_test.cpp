// The desktop in the terminals people have: 24 rows, larger windows,
// resizes, eight-bit locales, the wheel, a second start, a repair that
// keeps the old file, new windows in view.
#include "e2e_support.h"

#include <csignal>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

using vesk::pty::MouseAction;
using vesk::pty::Outcome;

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void put16(std::string& b, size_t at, int v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putText(std::string& b, size_t at, const std::string& text) { std::memcpy(&b[at], text.data(), text.size()); }

// vesk.cfg with the standard blue scheme in 25 lines, `windows` menu
// windows ("Menu 00" ...; the first focused at column 2, row 3, 40 x 12,
// the others far down the desktop) and `entries` entries ("Entry 01" ...)
// in the first one.
std::string menuConfiguration(int windows, int entries) {
    std::string b(24260 + 256 * entries, '\0');
    put16(b, 9, 13);
    for (int i = 0; i < windows; i++) {
        size_t w = 1508 + 48 * i;
        char title[24];
        std::snprintf(title, sizeof title, "Menu %02d", i);
        putText(b, w, title);
        put16(b, w + 24, 1);
        put16(b, w + 26, i == 0 ? 2 : 40);
        put16(b, w + 28, i == 0 ? 3 : 40 + 5 * i);
        put16(b, w + 30, 40);
        put16(b, w + 32, 12);
        put16(b, w + 42, i);
    }
    for (int e = 0; e < entries; e++) {
        size_t m = 2756 + 42 * e;
        char title[32];
        std::snprintf(title, sizeof title, "Entry %02d", e + 1);
        putText(b, m, title);
        put16(b, m + 32, 1);
        put16(b, m + 36, 256);
        put32(b, m + 38, 24260 + 256 * e);
        b[24260 + 256 * e] = 1;  // one byte of text: an empty command
    }
    return b;
}

// Every file of a directory with its bytes and modification time.
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return files;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st;
        std::string path = dir + "/" + name;
        if (stat(path.c_str(), &st) != 0) continue;
        files[name] = std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
                      (S_ISREG(st.st_mode) ? hostFileText(path) : std::string("(dir)"));
    }
    closedir(d);
    return files;
}

bool statusAt(DesktopRun& run, int row, int column) {
    return run.session.screen().text(row, column, 10) == " Line = 1 ";
}

Outcome waitStatusAt(DesktopRun& run, int row, int column, const std::string& what) {
    return run.session.wait_for([&] { return statusAt(run, row, column); }, vesk::pty::patience_ms, what);
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Where the screen sits in each terminal: a 24-row terminal shows the
// 25-line mode as 24 rows, a taller one than 50 rows the 50-line mode, the
// others 25 lines centred with the surround cleared.
TEST(TerminalSizes, TheScreenFitsOrSitsCentred) {
    struct Case {
        int rows, cols;
        int screenRows, top, left;
    } cases[] = {{24, 80, 24, 0, 0}, {25, 80, 25, 0, 0}, {40, 120, 25, 7, 20}, {50, 80, 50, 0, 0}, {30, 90, 25, 2, 5}};
    for (const Case& c : cases) {
        DesktopRun run;
        ASSERT_TRUE(ok(run.startEmpty(c.rows, c.cols))) << c.rows << "x" << c.cols;
        std::string where = std::to_string(c.cols) + "x" + std::to_string(c.rows);
        ASSERT_TRUE(ok(waitStatusAt(run, c.top + c.screenRows - 1, c.left, "the status line"))) << where;
        EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().text(c.top, c.left + 3, 4); }, "File"))
            << where;
        EXPECT_FALSE(run.session.screen().contains("needs a terminal")) << where;
        if (c.top > 0) {
            EXPECT_TRUE(becomes(run.session, [&] { return trimmed(run.row(c.top - 1)); }, "")) << where;
            EXPECT_TRUE(becomes(run.session, [&] { return trimmed(run.row(c.top + c.screenRows)); }, "")) << where;
        }
        if (c.left > 0) {
            EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().text(c.top + 5, 0, c.left); },
                                std::string(c.left, ' ')))
                << where;
            EXPECT_TRUE(becomes(
                run.session, [&] { return run.session.screen().text(c.top + 5, c.left + 80, c.cols - c.left - 80); },
                std::string(c.cols - c.left - 80, ' ')))
                << where;
        }
        // Half a screen down is half of the rows shown.
        ASSERT_TRUE(run.session.key("Alt-PgDn"));
        std::string want = " Line = " + std::to_string(1 + c.screenRows / 2) + " ";
        EXPECT_TRUE(ok(run.session.wait_for(
            [&] { return run.session.screen().text(c.top + c.screenRows - 1, c.left, int(want.size())) == want; },
            vesk::pty::patience_ms, want)))
            << where;
    }
}

// On 24 rows every formula takes 24: a zoomed window ends on row 22, the
// status line is row 23.
TEST(TerminalSizes, A24RowTerminalIsA24LineScreen) {
    DesktopRun run;
    ASSERT_EQ(run.start(24, 80), 0);
    ASSERT_TRUE(ok(run.waitReady()));
    ASSERT_TRUE(ok(run.answerSampleQuestion(true)));
    ASSERT_TRUE(ok(run.session.wait_text("B - DOS Shell")));
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().cell(22, 60).ch; }, U'\u2588'))
        << "the desktop's fill";
    run.session.click(1, 0);  // the bar's first cell zooms the focused window
    // Zoomed, it fills the rows between the bar and the status line: 1..22.
    ASSERT_TRUE(ok(run.session.wait_for([&] { return run.session.screen().cell(22, 60).ch == U' '; },
                                        vesk::pty::patience_ms, "the zoomed window down to row 22")));
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().cell(1, 60).ch; }, U' '));
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().cell(1, 60).bg; },
                        run.session.screen().cell(22, 60).bg))
        << "one window from row 1 to row 22";
    EXPECT_TRUE(ok(run.waitRowStarts(23, " Line = ")));
}

// Mouse reports are the terminal's cells: in a larger terminal they are
// translated to the centred screen's.
TEST(TerminalSizes, ClicksInALargerTerminalHitTheCentredScreen) {
    DesktopRun run;
    ASSERT_TRUE(ok(run.startEmpty(40, 120)));
    ASSERT_TRUE(ok(waitStatusAt(run, 31, 20, "centred")));
    run.session.click(24, 7);  // "File" on the bar: screen column 4, row 0
    ASSERT_TRUE(ok(run.session.wait_text("shutdoWn")));
    EXPECT_EQ(run.session.screen().find_row("shutdoWn") - 7, 2) << "the menu under the bar";
    ASSERT_TRUE(run.session.key("Esc"));
    ASSERT_TRUE(ok(run.session.wait_gone("shutdoWn")));
    // Outside the screen the pointer stays at its edge: a press on the
    // surround above the bar is a press on the bar's row, hitting nothing.
    run.session.click(60, 2);
    // The File menu opening shows the click is done with (a focus picker
    // would have taken the key).
    ASSERT_TRUE(run.session.key("Alt-F"));
    ASSERT_TRUE(ok(run.session.wait_text("shutdoWn")));
    EXPECT_FALSE(run.session.screen().contains("Switch window focus to?"));
    ASSERT_TRUE(run.session.key("Esc"));
    ASSERT_TRUE(ok(run.session.wait_gone("shutdoWn")));
    EXPECT_TRUE(ok(waitStatusAt(run, 31, 20, "the screen where it was")));
}

// 50 lines shrink to 25 (centred) and to 24, and come back as the
// terminal grows; a menu open meanwhile stays on the screen.
TEST(TerminalSizes, ShrinkAndGrowFollowTheLineMode) {
    DesktopRun run;
    ASSERT_TRUE(ok(run.startEmpty(50, 80)));
    ASSERT_TRUE(ok(waitStatusAt(run, 49, 0, "50 lines")));
    struct Step {
        int rows;
        int statusRow;
        const char* what;
    } steps[] = {{30, 26, "25 lines centred in 30 rows"}, {24, 23, "24 rows"}, {25, 24, "25 rows"},
                 {50, 49, "50 lines again"}, {24, 23, "24 rows from 50"}};
    for (const Step& s : steps) {
        run.session.resize(s.rows, 80);
        EXPECT_TRUE(ok(waitStatusAt(run, s.statusRow, 0, s.what)));
        EXPECT_FALSE(run.session.screen().contains("needs a terminal")) << s.what;
    }
    ASSERT_TRUE(run.session.key("Alt-L"));
    ASSERT_TRUE(ok(run.session.wait_text("Setup windows")));
    run.session.resize(25, 80);
    ASSERT_TRUE(ok(waitStatusAt(run, 24, 0, "25 rows with the menu open")));
    EXPECT_TRUE(ok(run.session.wait_text("Setup windows"))) << "the menu is drawn again";
    ASSERT_TRUE(run.session.key("Esc"));
    EXPECT_TRUE(ok(run.session.wait_gone("Setup windows")));
    // A dialog open while the rows change comes back, centred anew.
    ASSERT_TRUE(run.session.keys("Alt-L c"));
    ASSERT_TRUE(ok(run.session.wait_text("DESKTOP OPTIONS")));
    int title25 = run.session.screen().find_row("DESKTOP OPTIONS");
    run.session.resize(50, 80);
    ASSERT_TRUE(ok(waitStatusAt(run, 49, 0, "50 lines with the dialog open")));
    ASSERT_TRUE(ok(run.session.wait_text("DESKTOP OPTIONS"))) << "the dialog is drawn again";
    EXPECT_TRUE(ok(run.session.wait_for([&] { return run.session.screen().find_row("DESKTOP OPTIONS") > title25 + 10; },
                                        vesk::pty::patience_ms, "the dialog centred on 50 rows")));
    ASSERT_TRUE(run.session.key("Esc"));
    EXPECT_TRUE(ok(run.session.wait_gone("DESKTOP OPTIONS")));
}

TEST(TerminalSizes, KeysBehindTheNoticeAreNotActedOn) {
    DesktopRun run;
    ASSERT_TRUE(ok(run.startEmpty(25, 80)));
    run.session.resize(20, 70);
    ASSERT_TRUE(ok(run.session.wait_text("needs a terminal of at least 80 x 24")));
    ASSERT_TRUE(run.session.keys("F10 Alt-L Esc F10"));
    run.session.click(5, 5);
    // The desktop reads the terminal whenever it takes a resize: the notice
    // for a new size shows it has read what was sent before.
    run.session.resize(20, 71);
    ASSERT_TRUE(ok(run.session.wait_text("(this one is 71 x")));
    EXPECT_TRUE(run.session.running()) << "F10 behind the notice did not end the desktop";
    run.session.resize(25, 80);
    ASSERT_TRUE(ok(run.waitReady()));
    EXPECT_FALSE(run.session.screen().contains("Setup windows"));
    ASSERT_TRUE(run.session.key("F10"));
    EXPECT_EQ(run.session.wait_exit(vesk::pty::patience_ms).code, 0);
}

// An eight-bit locale gets plain ASCII; VESK_CHARSET=utf-8 overrides it.
TEST(TerminalLocale, ALatin1LocaleGetsAsciiOnly) {
    struct Case {
        std::vector<std::string> env;
        bool ascii;
    } cases[] = {{{"LANG=en_US.ISO-8859-1", "VESK_ADAPTER=auto"}, true},
                 {{"LC_ALL=de_DE.ISO-8859-15@euro", "LANG=C.UTF-8", "VESK_ADAPTER=auto"}, true},
                 {{"LANG=en_US.ISO-8859-1", "VESK_ADAPTER=auto", "VESK_CHARSET=utf-8"}, false},
                 {{"LANG=C.UTF-8", "VESK_ADAPTER=auto", "VESK_CHARSET=ascii"}, true}};
    for (const Case& c : cases) {
        DesktopRun run;
        run.keepOutput = true;
        ASSERT_TRUE(ok(run.startEmpty(25, 80, c.env))) << c.env[0];
        if (c.ascii) {
            // A plain card: single-line frames and the light fill.
            EXPECT_TRUE(ok(run.waitRowStarts(0, " = File"))) << c.env[0];
            EXPECT_TRUE(ok(run.waitRowStarts(5, "::::"))) << c.env[0];
        } else {
            EXPECT_TRUE(ok(run.waitRowStarts(0, " \xe2\x89\xa1 File"))) << c.env[0];
        }
        ASSERT_TRUE(ok(run.session.wait_quiet(100, vesk::pty::patience_ms)));
        bool allAscii = true;
        for (unsigned char ch : run.session.output()) allAscii = allAscii && ch < 0x80;
        EXPECT_EQ(allAscii, c.ascii) << c.env[0];
    }
}

// While it runs, an xterm sends Esc before Alt and Meta keys; at the end
// the terminal gets its own setting back.
TEST(TerminalModes, MetaSendsEscapeWhileRunningAndIsRestored) {
    DesktopRun run;
    run.keepOutput = true;
    ASSERT_TRUE(ok(run.startEmpty()));
    const std::string& out = run.session.output();
    size_t saved = out.find("\x1b[?1036;1039s");
    ASSERT_NE(saved, std::string::npos);
    EXPECT_NE(out.find("\x1b[?1036h", saved), std::string::npos);
    EXPECT_NE(out.find("\x1b[?1039h", saved), std::string::npos);
    ASSERT_TRUE(run.session.key("Alt-F"));  // as such an xterm sends it: Esc f
    ASSERT_TRUE(ok(run.session.wait_text("shutdoWn")));
    ASSERT_TRUE(run.session.key("Esc"));
    ASSERT_TRUE(ok(run.session.wait_gone("shutdoWn")));
    ASSERT_TRUE(run.session.key("F10"));
    EXPECT_EQ(run.session.wait_exit(vesk::pty::patience_ms).code, 0);
    size_t restored = run.session.output().rfind("\x1b[?1036;1039r");
    ASSERT_NE(restored, std::string::npos);
    EXPECT_GT(restored, run.session.output().rfind("\x1b[?1049l")) << "after leaving the alternate screen";
}

// The wheel scrolls what is under the pointer: a menu window's entries,
// a dialog's list, or else the desktop.
TEST(MouseWheel, ScrollsWhatIsUnderThePointer) {
    DesktopRun run;
    writeFile(run.vesk + "/vesk.cfg", menuConfiguration(20, 20));
    ASSERT_EQ(run.start(), 0);
    ASSERT_TRUE(ok(run.waitReady()));
    // Menu 00's entries from row 6, column 5; eight rows of them.
    ASSERT_TRUE(becomes(run.session, [&] { return run.session.screen().text(6, 5, 8); }, "Entry 01"));
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().text(13, 5, 8); }, "Entry 08"));
    struct Step {
        MouseAction action;
        int col, row;
        const char* topEntry;
        int line;
    } steps[] = {{MouseAction::wheel_down, 10, 8, "Entry 04", 1}, {MouseAction::wheel_down, 20, 12, "Entry 07", 1},
                 {MouseAction::wheel_down, 20, 12, "Entry 10", 1}, {MouseAction::wheel_down, 20, 12, "Entry 13", 1},
                 {MouseAction::wheel_down, 20, 12, "Entry 13", 1},  // the last entry is shown: no further
                 {MouseAction::wheel_up, 10, 8, "Entry 10", 1},     {MouseAction::wheel_down, 70, 20, "Entry 10", 4},
                 {MouseAction::wheel_up, 70, 20, "Entry 10", 1}};
    for (const Step& s : steps) {
        ASSERT_TRUE(run.session.mouse(s.action, s.col, s.row));
        std::string want = " Line = " + std::to_string(s.line) + " ";
        int firstRow = 6 - (s.line - 1);
        EXPECT_TRUE(ok(run.session.wait_for(
            [&] { return run.session.screen().text(firstRow, 5, 8) == s.topEntry && run.row(24).rfind(want, 0) == 0; },
            vesk::pty::patience_ms, std::string(s.topEntry) + want)));
    }
    // The selection came along: it is among the entries shown (rows 6..13
    // now show entries 10..17; it was dragged to 13 and stayed).
    EXPECT_TRUE(ok(run.session.wait_for(
        [&] { return run.session.screen().cell(9, 6).bg != run.session.screen().cell(8, 6).bg; },
        vesk::pty::patience_ms, "Entry 13 highlighted")));
    // The focus picker's list of 20 windows shows 12 at a time.
    ASSERT_TRUE(run.session.key("F5"));
    ASSERT_TRUE(ok(run.session.wait_text("Switch window focus to?")));
    int top = run.session.screen().find_row("Switch window focus to?") + 2;
    int column = 0;
    ASSERT_TRUE(ok(run.session.wait_for(
        [&] {
            for (column = 0; column < 70; column++)
                if (run.session.screen().text(top, column, 11) == "A - Menu 00") return true;
            return false;
        },
        vesk::pty::patience_ms, "the list's first line")));
    ASSERT_TRUE(run.session.mouse(MouseAction::wheel_down, column + 2, top + 2));
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().text(top, column, 11); }, "D - Menu 03"))
        << "the list scrolled by three";
    ASSERT_TRUE(run.session.mouse(MouseAction::wheel_up, column + 2, top + 2));
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().text(top, column, 11); }, "A - Menu 00"))
        << "and back";
    ASSERT_TRUE(run.session.key("Esc"));
}

TEST(OneDesktop, ASecondStartIsRefusedAndTouchesNothing) {
    DesktopRun run;
    ASSERT_TRUE(ok(run.startEmpty()));
    ASSERT_TRUE(run.session.key("Alt-Down"));
    ASSERT_TRUE(ok(run.waitRowStarts(24, " Line = 2 ")));
    std::map<std::string, std::string> before = snapshot(run.vesk);
    ASSERT_TRUE(before.count("vesk.cfg"));

    // From a plain shell: the message on standard error, a failing exit.
    PlainRun plain = runWithoutTerminal({"HOME=" + run.home, "VESK=" + run.vesk});
    ASSERT_TRUE(WIFEXITED(plain.status));
    EXPECT_NE(WEXITSTATUS(plain.status), 0);
    EXPECT_EQ(plain.standardError, "Vesk is already running in this home directory\n");

    // In a terminal of its own: it never takes the screen.
    vesk::pty::Session second;
    vesk::pty::Launch l;
    l.program = VESK_BINARY;
    l.env = {"HOME=" + run.home, "VESK=" + run.vesk, "VESK_ADAPTER=vga"};
    l.cwd = run.home;
    l.keep_output = true;
    ASSERT_EQ(second.start(l), 0) << second.error();
    vesk::pty::ExitStatus status = second.wait_exit(vesk::pty::patience_ms);
    EXPECT_TRUE(status.exited);
    EXPECT_NE(status.code, 0);
    EXPECT_NE(second.screen().find_row("Vesk is already running in this home directory"), -1);
    EXPECT_EQ(second.output().find("\x1b[?1049h"), std::string::npos) << "no alternate screen";

    EXPECT_EQ(snapshot(run.vesk), before) << "the first desktop's files are as they were";
    // The first one goes on and keeps what it has.
    ASSERT_TRUE(run.session.key("Alt-Down"));
    ASSERT_TRUE(ok(run.waitRowStarts(24, " Line = 3 ")));
    ASSERT_TRUE(run.session.key("F10"));
    EXPECT_EQ(run.session.wait_exit(vesk::pty::patience_ms).code, 0);
    EXPECT_EQ(static_cast<uint8_t>(hostFileText(run.vesk + "/vesk.cfg")[84]), 2) << "its viewport saved";
}

TEST(OneDesktop, TheLockOfADeadDesktopNeverBlocks) {
    DesktopRun run;
    ASSERT_TRUE(ok(run.startEmpty()));
    run.session.signal(SIGKILL);
    EXPECT_TRUE(run.session.wait_exit(vesk::pty::patience_ms).signaled);
    ASSERT_EQ(run.start(), 0);
    EXPECT_TRUE(ok(run.waitReady()));
    EXPECT_FALSE(run.session.screen().contains("already running"));
    ASSERT_TRUE(run.session.key("F10"));
    EXPECT_EQ(run.session.wait_exit(vesk::pty::patience_ms).code, 0);
}

// The repair empties the menu windows only after the damaged file was
// copied to vesk.bak (an older one replaced), and the message says so.
TEST(Repair, TheDamagedFileIsKeptAsVeskBak) {
    DesktopRun run;
    std::string damaged = menuConfiguration(1, 0).substr(0, 2756);
    put16(damaged, 1508 + 38, 5);  // the window had five entries
    writeFile(run.vesk + "/vesk.cfg", damaged);
    writeFile(run.vesk + "/vesk.bak", "an older backup");
    ASSERT_EQ(run.start(), 0);
    ASSERT_TRUE(ok(run.session.wait_text("Vesk.cfg is damaged, fix it?")));
    EXPECT_EQ(hostFileText(run.vesk + "/vesk.bak"), "an older backup") << "nothing copied before the answer";
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(ok(run.session.wait_text("Vesk.cfg partially repaired, menu definitions were missing")));
    int message = run.session.screen().find_row("Vesk.cfg partially repaired");
    EXPECT_TRUE(ok(run.session.wait_row_text(message + 1, "The damaged file was kept as vesk.bak")));
    EXPECT_EQ(hostFileText(run.vesk + "/vesk.bak"), damaged);
    EXPECT_EQ(hostFileText(run.vesk + "/vesk.cfg").size(), 24260u);
    ASSERT_TRUE(run.session.key("Enter"));
    EXPECT_TRUE(ok(run.session.wait_gone("partially repaired")));
    EXPECT_TRUE(ok(run.session.wait_text("Menu 00")));
}

// A window made far down the desktop is scrolled into view.
TEST(NewWindows, AnAddedWindowIsInView) {
    DesktopRun run;
    ASSERT_EQ(run.start(), 0);
    ASSERT_TRUE(ok(run.waitReady()));
    ASSERT_TRUE(ok(run.answerSampleQuestion(true)));
    ASSERT_TRUE(ok(run.session.wait_text("B - DOS Shell")));
    ASSERT_TRUE(run.session.key("Alt-L"));
    ASSERT_TRUE(ok(run.session.wait_text("Setup windows")));
    run.session.type("s");
    ASSERT_TRUE(ok(run.session.wait_text("Add window")));
    run.session.type("a");
    ASSERT_TRUE(ok(run.session.wait_text("cAlculator")));
    run.session.type("a");
    // The fifth window (id 4) lies at row 115: the viewport follows it.
    ASSERT_TRUE(ok(run.session.wait_text("E - Calculator")));
    EXPECT_TRUE(ok(run.waitRowStarts(24, " Line = 114 ")));
    EXPECT_TRUE(becomes(run.session, [&] { return run.session.screen().find_row("E - Calculator"); }, 3));
}

}  // namespace

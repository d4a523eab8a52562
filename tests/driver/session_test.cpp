// The driver against the fixture program: screen contents, terminal
// answers, keys, mouse, resize and byte counts through a real pty.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/driver/fixture_launch.h"

namespace vesk::pty {
namespace {

using testing::fixture_launch;
using testing::start_fixture;
using testing::trimmed;
using testing::wait_row_is;

// One cell of the sample row and what it must report; -1 stands for a colour that is not indexed.
struct SampleCase {
    int col;
    int fg_index;
    int bg_index;
    bool bold, underline, reverse;
};

TEST(DriverSession, ReadsColouredTextAndBoxCharacters) {
    Session s;
    ASSERT_NO_FATAL_FAILURE(start_fixture(s, fixture_launch()));
    const Screen& sc = s.screen();
    EXPECT_TRUE(sc.alt_screen());
    EXPECT_EQ(sc.mouse_mode(), 2);  // ?1002h: motion while a button is held
    // The leading blank is part of the title row: trimmed() takes off only the blanks at the end.
    EXPECT_EQ(trimmed(sc.row_text(0)), " fixture_tty");
    Cell title = sc.cell(0, 1);
    EXPECT_TRUE(title.bold) << describe(title);
    EXPECT_EQ(title.fg.index, 15);
    EXPECT_EQ(sc.cell(0, 79).bg.index, 4);  // erased with the title's background

    // The samples cover basic colours, one from the 256-colour range (208), each attribute alone
    // or with a colour, and a pair with both foreground and background indexed.
    const SampleCase samples[] = {
        {0, 1, -1, false, false, false},  {6, 2, -1, true, false, false},
        {14, -1, -1, false, true, false}, {22, -1, -1, false, false, true},
        {28, 208, -1, false, false, false}, {40, 0, 15, false, false, false},
    };
    for (const SampleCase& c : samples) {
        Cell cell = sc.cell(1, c.col);
        SCOPED_TRACE(describe(cell));
        EXPECT_EQ(cell.fg.index, c.fg_index);
        EXPECT_EQ(cell.bg.index, c.bg_index);
        EXPECT_EQ(cell.bold, c.bold);
        EXPECT_EQ(cell.underline, c.underline);
        EXPECT_EQ(cell.reverse, c.reverse);
    }
    // A direct RGB colour has no palette index, so the -1 is compared along with the three
    // components.
    Cell rgb = sc.cell(1, 34);
    EXPECT_EQ((std::array<int, 4>{rgb.fg.index, rgb.fg.r, rgb.fg.g, rgb.fg.b}),
              (std::array<int, 4>{-1, 10, 20, 30}));

    EXPECT_EQ(trimmed(sc.row_text(2)), "┌──────┐  ░▒▓█ ═║╔╗╚╝");
    EXPECT_EQ(trimmed(sc.row_text(3)), "│ box  │");
    // The box is eight cells wide and starts at column 0, which puts its lower right corner at
    // column 7.
    EXPECT_EQ(sc.cell(4, 7).ch, U'┘');
    EXPECT_EQ(trimmed(sc.row_text(8)), "term xterm-256color");
    EXPECT_EQ(sc.cursor(), (Cursor{15, 30, false}));
    ASSERT_TRUE(s.key("c"));
    // The lambda runs again as output comes in, so it must read the cursor from the session each
    // time and not from a copy taken earlier.
    EXPECT_TRUE(ok(s.wait_for([&] { return s.screen().cursor().visible; }, patience_ms, "cursor shown")));
}

TEST(DriverSession, TerminalAnswersTheProgramsQueries) {
    Session s;
    ASSERT_NO_FATAL_FAILURE(start_fixture(s, fixture_launch()));
    // These rows hold the answers as the program received them. Each query went out through the
    // pty, the screen produced the reply while parsing it, and on_bytes() wrote that back as
    // input.
    EXPECT_EQ(trimmed(s.screen().row_text(9)), "cpr 10;20");
    EXPECT_EQ(trimmed(s.screen().row_text(10)), "da ?1;2c");
    EXPECT_EQ(trimmed(s.screen().row_text(11)), "winop 8;25;80t");
}

// A key name for the driver, paired with the text the program shows once the key's bytes have
// reached it.
struct SentCase {
    const char* key;
    const char* shown;  // the fixture's readable form of what it received
};

TEST(DriverSession, KeysArriveAsXtermSequences) {
    Session s;
    ASSERT_NO_FATAL_FAILURE(start_fixture(s, fixture_launch()));
    // In the shown form \e is the escape byte, ^M is CR and ^? is DEL. The modifier parameter is 1
    // plus 2 for Alt or 4 for Ctrl, so Alt-Up carries 3 and C-PgDn carries 5.
    const SentCase normal[] = {
        {"F1", "\\eOP"},         {"F10", "\\e[21~"},   {"F12", "\\e[24~"},
        {"Alt-Up", "\\e[1;3A"},  {"C-PgDn", "\\e[6;5~"}, {"S-Tab", "\\e[Z"},
        {"Enter", "^M"},         {"Esc", "\\e"},       {"Backspace", "^?"},
        {"Alt-x", "\\ex"},       {"C-c", "^C"},        {"Up", "\\e[A"},
        {"é", "é"},
    };
    int inputs = 0;
    for (const SentCase& c : normal) {
        ASSERT_TRUE(s.key(c.key)) << s.error();
        ++inputs;
        // The counter must rise by exactly one for each key, so a sequence that arrived in two
        // parts would show up here. Waiting for it also keeps the next key from being sent too
        // early.
        EXPECT_TRUE(ok(wait_row_is(s, 15, "inputs " + std::to_string(inputs)))) << c.key;
        EXPECT_TRUE(ok(wait_row_is(s, 12, std::string("last ") + c.shown))) << c.key;
    }
    // type() sends all four characters in one write with the newline as CR, so they show up
    // together and end in ^M.
    ASSERT_TRUE(s.type("dir\n"));
    EXPECT_TRUE(ok(wait_row_is(s, 12, "last dir^M")));

    // Once the program asks for application cursor keys, a terminal's
    // unmodified cursor keys change form.
    ASSERT_TRUE(s.key("a"));
    // key() picks the form of the cursor keys from the screen's state. That state changes only
    // when the program's output is read, so the next keys must wait for this text.
    ASSERT_TRUE(ok(s.wait_text("appkeys")));
    // Only unmodified keys switch to the \eO form; C-Up keeps its \e[ form with the modifier
    // parameter 5.
    const SentCase app[] = {{"Up", "\\eOA"}, {"Home", "\\eOH"}, {"C-Up", "\\e[1;5A"}};
    for (const SentCase& c : app) {
        ASSERT_TRUE(s.key(c.key));
        EXPECT_TRUE(ok(wait_row_is(s, 12, std::string("last ") + c.shown))) << c.key;
    }
    ASSERT_TRUE(s.keys("F2"));
    EXPECT_TRUE(ok(wait_row_is(s, 12, "last \\eOQ")));
    // Together they come in one read.
    ASSERT_TRUE(s.keys_together("F3 Up C-c"));
    EXPECT_TRUE(ok(wait_row_is(s, 12, "last \\eOR\\eOA^C")));
    // Here nothing is sent, while the keys() call below has already sent F2 when it meets the bad
    // name.
    EXPECT_FALSE(s.keys_together("F2 NoSuchKey"));
    EXPECT_FALSE(s.keys("F2 NoSuchKey"));
    EXPECT_FALSE(s.key("NoSuchKey"));
    EXPECT_NE(s.error().find("NoSuchKey"), std::string::npos);
}

// Columns and rows are 0-based here, both in the call and in the program's decoded line.
struct MouseSentCase {
    MouseAction action;
    int col, row;
    MouseButton button;
    const char* decoded;
};

TEST(DriverSession, MouseReportsArriveInSgrForm) {
    Session s;
    ASSERT_NO_FATAL_FAILURE(start_fixture(s, fixture_launch()));
    // The button code is 0 for left and 2 for right. Motion adds 32, so a left drag is 32 + 0, and
    // the wheel codes start at 64, so wheel down is 65. The press at 79, 24 is the last cell of an
    // 80x25 screen.
    const MouseSentCase cases[] = {
        {MouseAction::press, 4, 2, MouseButton::left, "press b=0 col=4 row=2"},
        {MouseAction::drag, 5, 2, MouseButton::left, "motion b=32 col=5 row=2"},
        {MouseAction::release, 5, 2, MouseButton::left, "release b=0 col=5 row=2"},
        {MouseAction::press, 79, 24, MouseButton::right, "press b=2 col=79 row=24"},
        {MouseAction::wheel_down, 0, 0, MouseButton::left, "wheel b=65 col=0 row=0"},
    };
    for (const MouseSentCase& c : cases) {
        ASSERT_TRUE(s.mouse(c.action, c.col, c.row, c.button)) << s.error();
        EXPECT_TRUE(ok(wait_row_is(s, 13, std::string("mouse ") + c.decoded)));
    }
    // On the wire the coordinates are 1-based: column 0, row 0 travels as 1;1.
    EXPECT_EQ(trimmed(s.screen().row_text(12)), "last \\e[<65;1;1M");
    ASSERT_TRUE(s.click(3, 4, MouseButton::right));
    // The release overwrites the line that showed the press, so waiting for the press could miss
    // it.
    EXPECT_TRUE(ok(wait_row_is(s, 13, "mouse release b=2 col=3 row=4")));
}

struct SizeCase {
    int rows, cols;
};

TEST(DriverSession, ResizeReachesTheProgramAndTheScreen) {
    Session s;
    ASSERT_NO_FATAL_FAILURE(start_fixture(s, fixture_launch()));
    // Each size differs from the one before it, because the kernel sends SIGWINCH only when the
    // window size really changes. The steps change the rows alone, the columns alone or both, and
    // end at the usual 25x80.
    const SizeCase sizes[] = {{43, 80}, {50, 80}, {30, 100}, {25, 80}};
    int winches = 0;
    for (const SizeCase& c : sizes) {
        std::string size = std::to_string(c.rows) + "x" + std::to_string(c.cols);
        ASSERT_TRUE(s.resize(c.rows, c.cols)) << s.error();
        ++winches;
        // The program must see the new size and exactly one more signal for each resize.
        EXPECT_TRUE(ok(wait_row_is(s, 5, "size " + size + " winch " + std::to_string(winches))));
        EXPECT_EQ(s.screen().rows(), c.rows);
        EXPECT_EQ(s.screen().cols(), c.cols);
        // The key bar has to move to the new last row, for example row 42 of 43, which shows that
        // the program redrew for the new height.
        EXPECT_TRUE(ok(s.wait_row_text(c.rows - 1, "q Quit"))) << size;
        // This makes the program ask the terminal for its size again. The screen model answers,
        // not the kernel, so the reply checks that the model and the pty agree.
        ASSERT_TRUE(s.key("r"));
        EXPECT_TRUE(ok(wait_row_is(s, 11, "winop 8;" + std::to_string(c.rows) + ";" +
                                              std::to_string(c.cols) + "t")));
    }
}

TEST(DriverSession, CountsBytesAndStampsTheirArrival) {
    Session s;
    ASSERT_NO_FATAL_FAILURE(start_fixture(s, fixture_launch()));
    // Output left over from the start would be counted after mark() and spoil the exact byte count
    // below.
    ASSERT_TRUE(ok(s.wait_quiet(50, patience_ms)));
    uint64_t before = s.bytes_total();
    s.mark();
    EXPECT_EQ(s.bytes_since_mark(), 0u);
    EXPECT_EQ(s.first_byte_since_mark_ns(), 0);
    ASSERT_TRUE(s.key("b"));
    // The burst may arrive in several chunks, so the wait is for at least 4096 bytes. The quiet
    // period after it gives surplus bytes time to appear before the exact comparison.
    ASSERT_TRUE(ok(s.wait_for([&] { return s.bytes_since_mark() >= 4096; }, patience_ms, "the burst")));
    ASSERT_TRUE(ok(s.wait_quiet(50, patience_ms)));
    EXPECT_EQ(s.bytes_since_mark(), 4096u);
    EXPECT_EQ(s.bytes_total(), before + 4096);
    EXPECT_EQ(s.screen().text(14, 0, 8), "burst...");
    // The stamps must follow the order of events: mark, send, first byte, last byte. Equal values
    // are allowed, since two readings of the clock can coincide.
    EXPECT_LE(s.mark_ns(), s.last_send_ns());
    EXPECT_LE(s.last_send_ns(), s.first_byte_since_mark_ns());
    EXPECT_LE(s.first_byte_since_mark_ns(), s.last_byte_ns());
}

TEST(DriverSession, FailedWaitsExplainAndShowTheScreen) {
    Session s;
    ASSERT_NO_FATAL_FAILURE(start_fixture(s, fixture_launch()));
    // A wait that has to fail uses up its whole timeout, so it gets 100 ms instead of the usual
    // patience.
    Outcome o = s.wait_text("never shown", 100);
    EXPECT_FALSE(o);
    EXPECT_NE(o.detail.find("timed out after 100 ms waiting for text \"never shown\""), std::string::npos);
    // Dump lines start with the row number padded to two places and a bar; the blank after the bar
    // is the title row's own first cell.
    EXPECT_NE(o.detail.find("\n 0| fixture_tty"), std::string::npos) << o.detail;
}

TEST(DriverSession, WaitsForTheCursorForTextToGoAndForAValue) {
    Session s;
    ASSERT_NO_FATAL_FAILURE(start_fixture(s, fixture_launch()));
    EXPECT_TRUE(ok(s.wait_cursor(Cursor{15, 30, false})));
    ASSERT_TRUE(s.key("c"));
    // The position is the same as before, so only the change in visibility can satisfy this wait.
    EXPECT_TRUE(ok(s.wait_cursor(Cursor{15, 30, true})));
    // The text must be seen first, or wait_gone() below could succeed just because it had not been
    // drawn yet.
    ASSERT_TRUE(ok(s.wait_text("inputs 1")));
    ASSERT_TRUE(s.type("z"));
    EXPECT_TRUE(ok(s.wait_gone("inputs 1")));
    // The value is passed as a function so that it can be read afresh until it matches or the time
    // is up.
    EXPECT_TRUE(becomes(s, [&] { return trimmed(s.screen().row_text(12)); }, "last z"));

    Outcome cursor = s.wait_cursor(Cursor{0, 0, true}, 100);
    EXPECT_FALSE(cursor);
    // The detail first gives the cursor as it is and then what was wanted, so a failure can be
    // understood without running the test again.
    EXPECT_NE(cursor.detail.find("the cursor is at row 15, column 30, shown\ntimed out after 100 ms waiting for "
                                 "the cursor at row 0, column 0, shown"),
              std::string::npos)
        << cursor.detail;
    ::testing::AssertionResult value = becomes(s, [&] { return trimmed(s.screen().row_text(12)); }, "last y", 100);
    EXPECT_FALSE(value);
    // The message sets the wanted value above the last one read; the screen still shows z, the
    // last key typed.
    EXPECT_NE(std::string(value.message()).find("wanted \"last y\"\n   got \"last z\""), std::string::npos)
        << value.message();
}

// Entries to add for one run, with the two rows in which the program shows their effect.
struct EnvCase {
    std::vector<std::string> env;
    const char* value_row;
    const char* term_row;
};

TEST(DriverSession, ProgramGetsItsEnvironmentAndDirectory) {
    char dir_template[] = "/tmp/vesk-driver-cwd-XXXXXX";
    ASSERT_NE(mkdtemp(dir_template), nullptr);
    // The program reports its directory with symbolic links resolved. The temporary path may
    // contain one, so it is resolved here before the comparison.
    std::string dir = std::filesystem::canonical(dir_template).string();
    // The first case adds a variable and leaves TERM at its default. The second replaces TERM, and
    // FIXTURE_VALUE must be unset again, so nothing carries over from the previous launch.
    const EnvCase cases[] = {
        {{"FIXTURE_VALUE=hello there"}, "env FIXTURE_VALUE=hello there", "term xterm-256color"},
        {{"TERM=vt100"}, "env FIXTURE_VALUE=(unset)", "term vt100"},
    };
    for (const EnvCase& c : cases) {
        Session s;
        Launch l = fixture_launch();
        l.env = c.env;
        l.cwd = dir;
        ASSERT_NO_FATAL_FAILURE(start_fixture(s, l));
        EXPECT_EQ(trimmed(s.screen().row_text(6)), "cwd " + dir);
        EXPECT_EQ(trimmed(s.screen().row_text(7)), c.value_row);
        EXPECT_EQ(trimmed(s.screen().row_text(8)), c.term_row);
    }
    // Each Session ended with its loop turn and killed its program, so no child is still working
    // in the directory.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vesk::pty

// The screen model on its own, fed bytes directly.
#include <gtest/gtest.h>

#include <array>

#include "tests/driver/screen.h"

namespace vesk::pty {
namespace {

// An index of -1 covers both a default colour and a direct RGB one; the is_default flags tell
// these two apart.
struct ColorCase {
    const char* sgr;
    int fg_index, bg_index;  // -1: not indexed
    bool fg_default, bg_default;
    uint8_t fg_r, fg_g, fg_b;
};

TEST(DriverScreen, ColoursAreReportedAsIndexOrRgb) {
    const ColorCase cases[] = {
        {"", -1, -1, true, true, 240, 240, 240},
        {"\x1b[31m", 1, -1, false, true, 224, 0, 0},
        {"\x1b[91;44m", 9, 4, false, false, 255, 64, 64},
        {"\x1b[97;104m", 15, 12, false, false, 255, 255, 255},
        {"\x1b[38;5;208m", 208, -1, false, true, 255, 102, 0},  // libvterm's cube steps by 0x33
        {"\x1b[38;2;1;2;3;48;5;17m", -1, 17, false, false, 1, 2, 3},
    };
    for (const ColorCase& c : cases) {
        // A new screen for each case keeps the colours set by one sequence from carrying over into
        // the next.
        Screen s(5, 20);
        s.feed(std::string(c.sgr) + "X");
        Cell cell = s.cell(0, 0);
        SCOPED_TRACE(describe(cell));
        EXPECT_EQ(cell.ch, U'X');
        EXPECT_EQ(cell.fg.index, c.fg_index);
        EXPECT_EQ(cell.bg.index, c.bg_index);
        EXPECT_EQ(cell.fg.is_default, c.fg_default);
        EXPECT_EQ(cell.bg.is_default, c.bg_default);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::array<int, 3>{cell.fg.r, cell.fg.g, cell.fg.b}),
                  (std::array<int, 3>{c.fg_r, c.fg_g, c.fg_b}));
    }
}

TEST(DriverScreen, AttributesTextAndCursor) {
    Screen s(5, 20);
    // The 0 in "0;4" and "0;7" clears the previous attribute first, so bold ends before U and
    // underline before R. The box characters are three UTF-8 bytes each. The cursor move is
    // 1-based, so 3;5 must read back as row 2, column 4, and ?25l hides the cursor.
    s.feed("\x1b[1mB\x1b[0;4mU\x1b[0;7mR\x1b[0m \xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90\xe2\x96\x91\x1b[3;5H\x1b[?25l");
    EXPECT_TRUE(s.cell(0, 0).bold);
    EXPECT_FALSE(s.cell(0, 0).underline);
    EXPECT_TRUE(s.cell(0, 1).underline);
    EXPECT_TRUE(s.cell(0, 2).reverse);
    EXPECT_FALSE(s.cell(0, 3).reverse);
    EXPECT_EQ(s.cell(0, 4).ch, U'┌');
    // A row comes back at full width: eight cells are written and twelve blanks fill it up to 20
    // columns.
    EXPECT_EQ(s.row_text(0), "BUR ┌─┐░            ");
    EXPECT_EQ(s.text(0, 4, 3), "┌─┐");
    EXPECT_EQ(s.find_row("─┐"), 0);
    EXPECT_EQ(s.find_row("absent"), -1);
    EXPECT_EQ(s.cursor(), (Cursor{2, 4, false}));
    EXPECT_EQ(s.cell(9, 99), Cell{});  // out of range reads blank
}

struct ReplyCase {
    const char* query;
    const char* reply;
};

TEST(DriverScreen, AnswersTerminalQueries) {
    // The cursor report answers 3;7 because the same input moves the cursor there first. The pixel
    // size follows from cells 8 wide and 16 high: 5 rows give 80 and 20 columns give 160.
    const ReplyCase cases[] = {
        {"\x1b[c", "\x1b[?1;2c"},        {"\x1b[3;7H\x1b[6n", "\x1b[3;7R"},
        {"\x1b[5n", "\x1b[0n"},          {"\x1b[18t", "\x1b[8;5;20t"},
        {"\x1b[14t", "\x1b[4;80;160t"},  {"\x1b[22;0;0t", ""},
    };
    for (const ReplyCase& c : cases) {
        Screen s(5, 20);
        s.feed(c.query);
        // Adding 1 skips the escape byte, so the failure message stays printable.
        EXPECT_EQ(s.take_replies(), c.reply) << c.query + 1;
        // Taking the replies empties the store; otherwise a session would send the same answer
        // twice.
        EXPECT_EQ(s.take_replies(), "");
    }
}

TEST(DriverScreen, KeepsThePrimaryScreenFromBeforeTheAlternateOne) {
    Screen s(4, 10);
    EXPECT_EQ(s.primary_before_alt(), nullptr);
    s.feed("prompt$ \r\n\x1b[32mok\x1b[0m\r\n$ ");
    Grid before = s.grab();
    s.feed("\x1b[?1049h\x1b[2J\x1b[Halt text");
    ASSERT_TRUE(s.alt_screen());
    ASSERT_NE(s.primary_before_alt(), nullptr);
    EXPECT_EQ(grid_diff(before, *s.primary_before_alt()), "");
    EXPECT_EQ(s.row_text(0), "alt text  ");

    s.feed("\x1b[?1049l");
    EXPECT_FALSE(s.alt_screen());
    // The saved grid outlives the return to the normal screen, so it can still be compared with
    // what is shown now.
    EXPECT_EQ(grid_diff(*s.primary_before_alt(), s.grab()), "");

    s.feed("changed");
    std::string diff = grid_diff(before, s.grab());
    // The last line fed before the switch was "$ " on row 2, so the new text starts at column 2.
    // This also shows that the cursor came back with the screen.
    EXPECT_NE(diff.find("row 2 differs from col 2"), std::string::npos) << diff;
}

TEST(DriverScreen, ResizeAndModesAreTracked) {
    Screen s(25, 80);
    s.feed("\x1b[?1000h\x1b[?1006h\x1b]2;hello\x07");
    // ?1000h sets the mode to 1; ?1006h only picks the report format and must leave it there.
    EXPECT_EQ(s.mouse_mode(), 1);
    EXPECT_EQ(s.title(), "hello");
    EXPECT_FALSE(s.app_cursor_keys());
    s.feed("\x1b[?1h");
    EXPECT_TRUE(s.app_cursor_keys());
    EXPECT_EQ(s.take_replies(), "");  // probing sends nothing to the program
    s.resize(43, 100);
    EXPECT_EQ(s.rows(), 43);
    EXPECT_EQ(s.cols(), 100);
    EXPECT_EQ(s.row_text(42).size(), 100u);
    std::string dump = s.dump();
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // check.
    EXPECT_EQ(dump.rfind("screen 43x100, cursor row 0 col 0 shown, normal screen\n", 0), 0u);
}

}  // namespace
}  // namespace vesk::pty

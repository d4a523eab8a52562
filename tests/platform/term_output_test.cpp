/*
 * Renders text frames to escape sequences and checks the result from two sides. Some tests feed
 * the bytes to a libvterm terminal and compare its screen, cell by cell, with the frame that was
 * asked for; others look at the bytes themselves or at their number. The renderer writes
 * differences against what it believes the terminal shows, so one Writer belongs to one Receiver,
 * and the bytes of its renders have to be fed in order with none left out. The random tests run
 * many rounds on the same pair, so that a small error in that belief stays on the screen and is
 * found.
 */
#include "platform/pc/cp437.h"
#include "platform/pc/term_output.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A terminal emulator on the receiving end: whatever the differ writes
// must make it show exactly the frame.
struct Receiver {
    VTerm* vt;
    VTermScreen* screen;
    int rows;
    Receiver(int r) : rows(r) {
        vt = vterm_new(r, 80);
        // The frames use code points beyond ASCII, which arrive as several bytes. UTF-8 mode joins
        // them into one character per cell, the form in which expectShows compares them.
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        // libvterm wants a reset before the screen is used. It has to come before the feed below,
        // because a hard reset turns autowrap on again.
        vterm_screen_reset(screen, 1);
        // The terminal runs with autowrap off, as the PC layer sets it.
        feed("\x1b[?7l");
    }
    // The screen belongs to vt and goes with it, so there is one thing to free.
    ~Receiver() { vterm_free(vt); }
    void feed(const std::string& bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }
    VTermScreenCell cell(int row, int col) {
        VTermScreenCell c;
        vterm_screen_get_cell(screen, VTermPos{row, col}, &c);
        return c;
    }
};

// The sending half. It keeps what the terminal shows, the look and the generation from one render
// to the next, which is what makes a second render a difference and not a full frame.
struct Writer {
    TermShown shown;
    TermLook look;
    uint32_t generation = 1;
    std::vector<char> buffer = std::vector<char>(termOutputWorstCase);
    Writer(uint8_t mode = termColourIndexed) {
        std::memset(&shown, 0, sizeof shown);
        termShownReset(&shown);
        shown.cursorStyle = 0;
        termLookInit(&look, mode, false);
    }
    // Each call fills the buffer from its start, while the shown state carries over. The result is
    // copied out by length, so a later render can reuse the buffer without touching strings
    // already returned.
    std::string render(const std::vector<TermCell>& cells, int rows, bool cursor = false, int cr = 0, int cc = 0) {
        TermFrame f{cells.data(), rows, cr, cc, cursor, 0};
        TermOutput out{buffer.data(), 0, buffer.size()};
        termRenderFrame(&shown, &f, &look, generation, &out);
        return std::string(out.data, out.length);
    }
};

// PC attributes have blue in bit 0 and red in bit 2, ANSI colours the other way round; green and
// intensity keep their places. So 1 becomes 4, 6 becomes 3, and 14 becomes 2 + 1 + 8 = 11.
int pcToAnsi(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8); }

// An ASSERT here leaves this helper and not the test. Callers wrap it in ASSERT_NO_FATAL_FAILURE
// to stop at the first bad frame.
void expectShows(Receiver& r, const std::vector<TermCell>& cells, int rows) {
    for (int row = 0; row < rows; row++)
        for (int col = 0; col < 80; col++) {
            const TermCell& want = cells[row * 80 + col];
            VTermScreenCell got = r.cell(row, col);
            // An erased cell reads as 0 and looks like a space, so the two count as equal and the
            // renderer may erase instead of writing blanks.
            uint32_t ch = got.chars[0] == 0 ? ' ' : got.chars[0];
            ASSERT_EQ(ch, cp437ToUnicode[want.ch]) << "row " << row << " col " << col;
            // VTermColor is a union: the index below means something only after the type is known
            // to be indexed. A cell left in the terminal's default colours fails here.
            ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&got.fg));
            ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&got.bg));
            ASSERT_EQ(got.fg.indexed.idx, pcToAnsi(want.attr & 15)) << "fg row " << row << " col " << col;
            // All four high bits are background colour, none of them blinking: 0xE0 has background
            // 14, expected as index 11.
            ASSERT_EQ(got.bg.indexed.idx, pcToAnsi(want.attr >> 4)) << "bg row " << row << " col " << col;
        }
}

TEST(TermOutput, RandomFramesAndEditsShowExactly) {
    Receiver r(25);
    Writer w;
    std::vector<TermCell> cells(25 * 80, TermCell{' ', 0x07});
    uint32_t seed = 7;
    // A fixed seed gives the same frames in every run. The shift drops the low bits, which are the
    // least random in such a generator, and leaves 24 bits, so casts to int cannot turn negative.
    auto next = [&seed] { return seed = seed * 1664525 + 1013904223, seed >> 8; };
    for (int round = 0; round < 200; round++) {
        // The first round makes 2000 draws, but draws can repeat, so some cells stay blank. Later
        // rounds make 0 to 119 edits on top of what is there, including rounds that change
        // nothing.
        int changes = round == 0 ? 2000 : static_cast<int>(next() % 120);
        for (int i = 0; i < changes; i++) {
            TermCell& c = cells[next() % cells.size()];
            c.ch = static_cast<uint8_t>(next());
            c.attr = static_cast<uint8_t>(next());
        }
        r.feed(w.render(cells, 25));
        ASSERT_NO_FATAL_FAILURE(expectShows(r, cells, 25));
    }
}

// Rows that moved up or down (the viewport scrolled, text moving on) are
// moved by the terminal itself: the frame shows exactly, for a fraction
// of the bytes, in a screen drawn at an origin too.
TEST(TermOutput, MovedRowsAreScrolledByTheTerminal) {
    // Rows top to bottom move among themselves and the rows outside stay. With "up five", rows 1
    // to 18 take the content of rows 6 to 23, and rows 19 to 23 get new text.
    struct Case {
        const char* name;
        int by;  // > 0: the content moves up
        int top, bottom;
        int originRow;
    } cases[] = {{"up one", 1, 1, 23, 0},      {"down one", -1, 1, 23, 0}, {"up five", 5, 1, 23, 0},
                 {"down three", -3, 2, 20, 0}, {"up, centred", 2, 1, 23, 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Leaves the same margin above and below: an origin of 4 gives 33 rows, with the frame in
        // rows 4 to 28.
        Receiver r(25 + 2 * k.originRow);
        Writer w;
        // No two of the 25 rows hold the same text, since each starts 7 characters further on in a
        // cycle of 50: row 0 begins with 'A', row 1 with 'H'. A moved row can therefore be matched
        // in one way only.
        auto cellAt = [](int row, int col) {
            return TermCell{static_cast<uint8_t>('A' + (row * 7 + col) % 50), static_cast<uint8_t>(0x10 + row % 7)};
        };
        std::vector<TermCell> cells(25 * 80);
        for (int row = 0; row < 25; row++)
            for (int col = 0; col < 80; col++) cells[row * 80 + col] = cellAt(row, col);
        // Does the work of Writer::render on the same state, but with an origin, which that method
        // does not take.
        auto render = [&](const std::vector<TermCell>& frame) {
            TermFrame f{frame.data(), 25, 0, 0, false, 0, k.originRow, 0};
            TermOutput out{w.buffer.data(), 0, w.buffer.size()};
            termRenderFrame(&w.shown, &f, &w.look, w.generation, &out);
            return std::string(out.data, out.length);
        };
        // The old rows must be on the screen, and known to the shown state, before there is
        // anything to scroll.
        r.feed(render(cells));
        // Rows top..bottom take the content `by` rows away; the rows the
        // move leaves get new text.
        std::vector<TermCell> moved = cells;
        // Reads from cells and writes to moved, so the order of the rows does not matter even
        // where source and target overlap.
        for (int row = k.top; row <= k.bottom; row++) {
            int from = row + k.by;
            for (int col = 0; col < 80; col++)
                moved[row * 80 + col] = from >= k.top && from <= k.bottom ? cells[from * 80 + col]
                                                                          : TermCell{'z', 0x4E};
        }
        std::string bytes = render(moved);
        r.feed(bytes);
        for (int row = 0; row < 25; row++)
            for (int col = 0; col < 80; col++) {
                const TermCell& want = moved[row * 80 + col];
                VTermScreenCell got = r.cell(row + k.originRow, col);
                ASSERT_EQ(got.chars[0], cp437ToUnicode[want.ch]) << "row " << row << " col " << col;
                ASSERT_EQ(got.bg.indexed.idx, pcToAnsi(want.attr >> 4)) << "row " << row << " col " << col;
            }
        // A scroll region reaching above the origin would push text of the frame into these rows.
        for (int row = 0; row < k.originRow; row++) {
            VTermScreenCell got = r.cell(row, 0);
            EXPECT_TRUE(got.chars[0] == 0 || got.chars[0] == ' ') << "the margin above stays blank";
        }
        // The bound depends on the new rows, not on the region. For "up five" it is 5 * 110 + 60 =
        // 610 bytes, while redrawing 23 rows would take 1840 characters before any positioning.
        int step = k.by > 0 ? k.by : -k.by;
        // The new rows whole, little more.
        EXPECT_LE(bytes.size(), static_cast<size_t>(step) * 110 + 60) << bytes.size();
    }
}

// Mixes moves with scattered edits, so that moved rows are often not exact copies of what the
// terminal shows.
TEST(TermOutput, RandomMovesAndEditsShowExactly) {
    Receiver r(25);
    Writer w;
    std::vector<TermCell> cells(25 * 80, TermCell{' ', 0x07});
    uint32_t seed = 11;
    auto next = [&seed] { return seed = seed * 1664525 + 1013904223, seed >> 8; };
    for (int i = 0; i < 2000; i++) cells[next() % cells.size()] = TermCell{static_cast<uint8_t>(next()), static_cast<uint8_t>(next())};
    for (int round = 0; round < 200; round++) {
        // Keeps the region within the frame and at least three rows high: top is 0 to 19 and
        // bottom at most 24. With top 19, bottom is 21 to 24.
        int top = static_cast<int>(next() % 20), bottom = top + 2 + static_cast<int>(next() % (23 - top));
        // From -4 to 4, with 0 for no move. In a region of three rows a step of 3 or 4 finds no
        // source row and moves nothing.
        int by = static_cast<int>(next() % 9) - 4;
        // A copy is needed because the ranges overlap: moving down, the source row would already
        // have been overwritten.
        std::vector<TermCell> before = cells;
        for (int row = top; row <= bottom; row++) {
            int from = row + by;
            // Rows without a source keep their old text, unlike in the test above, so the frame
            // can hold the same row twice.
            if (from < top || from > bottom) continue;
            std::memcpy(&cells[row * 80], &before[from * 80], 80 * sizeof(TermCell));
        }
        for (int i = static_cast<int>(next() % 60); i > 0; i--)
            cells[next() % cells.size()] = TermCell{static_cast<uint8_t>(next()), static_cast<uint8_t>(next())};
        r.feed(w.render(cells, 25));
        ASSERT_NO_FATAL_FAILURE(expectShows(r, cells, 25)) << "round " << round;
    }
}

// The first render must write, as after a reset nothing on the screen can be relied on. The second
// may not even repeat the cursor state.
TEST(TermOutput, UnchangedFrameWritesNothing) {
    Writer w;
    std::vector<TermCell> cells(25 * 80, TermCell{0xB1, 0x13});
    EXPECT_FALSE(w.render(cells, 25).empty());
    EXPECT_EQ(w.render(cells, 25), "");
}

TEST(TermOutput, AKeystrokeChangingTwoLinesIsCheap) {
    Writer w;
    std::vector<TermCell> cells(25 * 80, TermCell{' ', 0x1F});
    w.render(cells, 25);
    // The first line keeps the colour the whole frame was drawn in. Of the 110 bytes allowed
    // below, 80 are the characters, which leaves 30 for all sequences together.
    for (int c = 20; c < 60; c++) {
        cells[5 * 80 + c] = TermCell{static_cast<uint8_t>('a' + c % 26), 0x1F};
        cells[6 * 80 + c] = TermCell{static_cast<uint8_t>('A' + c % 26), 0x70};
    }
    std::string bytes = w.render(cells, 25);
    // Two positions, one colour change, 80 characters, cursor hidden once.
    EXPECT_LE(bytes.size(), 110u) << bytes.size();
}

TEST(TermOutput, ColoursUseTheTerminalsSixteenWithBrightBackgrounds) {
    struct Case {
        uint8_t attr;
        const char* sgr;
    } cases[] = {
        {0x07, "\x1b[37;40m"}, {0x1F, "\x1b[97;44m"}, {0x06, "\x1b[33;40m"},
        {0xE0, "\x1b[30;103m"}, {0x4F, "\x1b[97;41m"}, {0x80, "\x1b[30;100m"},
    };
    TermLook look;
    termLookInit(&look, termColourIndexed, false);
    for (const Case& c : cases) {
        char out[64];
        // A previous attribute of -1 means that none is known, so both halves are sent. For 0x1F,
        // foreground 15 gives 90 + 7 = 97 and background 1 gives 40 + 4 = 44.
        size_t n = termAttributeSgr(c.attr, -1, &look, out);
        EXPECT_EQ(std::string(out, n), c.sgr) << std::hex << int(c.attr);
    }
    char out[64];
    // The background is 1 in both attributes and is left out; foreground 14 maps to bright 3,
    // hence 93.
    size_t n = termAttributeSgr(0x1E, 0x1F, &look, out);
    EXPECT_EQ(std::string(out, n), "\x1b[93m") << "only the changed half is sent";
}

TEST(TermOutput, PaletteRegisterChangeShowsTheColourItSelects) {
    TermLook look;
    termLookInit(&look, termColourIndexed, false);
    look.paletteRegister[6] = 8;  // low-intensity blue
    char out[64];
    // Background 6 now selects a colour outside the usual sixteen, so it goes out as an entry of
    // the 256-colour table, where 17 is the first blue step of the cube. Foreground 7 is untouched
    // and keeps its short code.
    size_t n = termAttributeSgr(0x67, -1, &look, out);
    EXPECT_EQ(std::string(out, n), "\x1b[37;48;5;17m");
    termLookInit(&look, termColourVga, false);
    // This mode sends colours as red, green and blue values. The attribute uses colours 15 and 1,
    // so the register changed above plays no part.
    n = termAttributeSgr(0x1F, -1, &look, out);
    EXPECT_EQ(std::string(out, n), "\x1b[38;2;255;255;255;48;2;0;0;170m");
}

// Each expected sequence starts with 0, which clears whatever was set before. Intensity becomes
// bold (1), foreground 1 underline (4) and a light background reverse (7); 0xF0 gives bold and
// reverse together.
TEST(TermOutput, MonochromeUsesIntensityUnderlineAndReverse) {
    TermLook look;
    termLookInit(&look, termColourMono, false);
    struct Case {
        uint8_t attr;
        const char* sgr;
    } cases[] = {{0x07, "\x1b[0m"}, {0x0F, "\x1b[0;1m"}, {0x70, "\x1b[0;7m"}, {0x01, "\x1b[0;4m"}, {0xF0, "\x1b[0;1;7m"}};
    for (const Case& c : cases) {
        char out[64];
        size_t n = termAttributeSgr(c.attr, -1, &look, out);
        EXPECT_EQ(std::string(out, n), c.sgr) << std::hex << int(c.attr);
    }
}

TEST(TermOutput, GlyphPatchRepaintsEveryRowWithTheLookAlike) {
    Receiver r(25);
    Writer w;
    std::vector<TermCell> cells(25 * 80, TermCell{0xBE, 0x07});
    r.feed(w.render(cells, 25));
    w.look.glyph[0xBE] = 0x259B;
    // The cells are the same as before, and an unchanged frame writes nothing. The new generation
    // is what tells the renderer that the screen is out of date.
    w.generation++;
    r.feed(w.render(cells, 25));
    // The first and the last cell together show that the repaint went through the whole frame.
    EXPECT_EQ(r.cell(0, 0).chars[0], 0x259Bu);
    EXPECT_EQ(r.cell(24, 79).chars[0], 0x259Bu);
}

TEST(TermOutput, CursorIsPlacedAndShownOnlyWhenAsked) {
    Receiver r(25);
    Writer w;
    std::vector<TermCell> cells(25 * 80, TermCell{' ', 0x07});
    std::string first = w.render(cells, 25, true, 10, 33);
    r.feed(first);
    VTermPos pos;
    // libvterm keeps the cursor in its state layer, not in the screen layer the cells are read
    // from.
    vterm_state_get_cursorpos(vterm_obtain_state(r.vt), &pos);
    EXPECT_EQ(pos.row, 10);
    EXPECT_EQ(pos.col, 33);
    EXPECT_NE(first.find("\x1b[?25h"), std::string::npos);
    // Neither cells nor position need an update, so hiding the cursor is the entire output.
    std::string hide = w.render(cells, 25, false);
    EXPECT_EQ(hide, "\x1b[?25l");
}

// A screen centred in a larger terminal: every position is moved by the
// origin, what the cells show is the same.
TEST(TermOutput, AnOriginMovesTheWholeScreen) {
    // Receiver is fixed at 80 columns, so this test sets up a wider terminal of its own.
    constexpr int termRows = 40, termCols = 120, top = 7, left = 20;
    VTerm* vt = vterm_new(termRows, termCols);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    vterm_input_write(vt, "\x1b[?7l", 5);
    std::vector<TermCell> cells(25 * 80, TermCell{'.', 0x07});
    // One mark per row, three columns further right each time, makes a shift in either direction
    // visible: row 10 has its mark in column 30.
    for (int r = 0; r < 25; r++) cells[r * 80 + (r * 3) % 80] = TermCell{static_cast<uint8_t>('A' + r), 0x1E};
    cells[24 * 80 + 79] = TermCell{'Z', 0x70};
    Writer w;
    TermFrame f{cells.data(), 25, 12, 34, true, 1};
    f.originRow = top;
    f.originColumn = left;
    TermOutput out{w.buffer.data(), 0, w.buffer.size()};
    termRenderFrame(&w.shown, &f, &w.look, w.generation, &out);
    vterm_input_write(vt, out.data, out.length);
    // A second frame changes one cell: the differ's short moves keep the origin.
    cells[10 * 80 + 41] = TermCell{'#', 0x4F};
    // The second feed takes the buffer from its start, so the length goes back to 0. The shown
    // state stays, which makes this render a difference.
    out.length = 0;
    termRenderFrame(&w.shown, &f, &w.look, w.generation, &out);
    vterm_input_write(vt, out.data, out.length);
    for (int row = 0; row < termRows; row++)
        for (int col = 0; col < termCols; col++) {
            VTermScreenCell c;
            vterm_screen_get_cell(screen, VTermPos{row, col}, &c);
            // Covers terminal rows 7 to 31 and columns 20 to 99; everything outside must have
            // stayed blank. The cell changed above, row 10 column 41, is expected at row 17 column
            // 61.
            bool inside = row >= top && row < top + 25 && col >= left && col < left + 80;
            // The characters can be compared without the code page table, as all of them are
            // ASCII.
            uint32_t want = inside ? cells[(row - top) * 80 + col - left].ch : ' ';
            uint32_t got = c.chars[0] == 0 ? ' ' : c.chars[0];
            ASSERT_EQ(got, want) << row << "," << col;
        }
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &cursor);
    // The origin moves the cursor as well: 12 + 7 = 19 here, and 34 + 20 = 54 below.
    EXPECT_EQ(cursor.row, top + 12);
    EXPECT_EQ(cursor.col, left + 34);
    vterm_free(vt);
}

TEST(TermOutput, AsciiTerminalsGetPlainLookAlikes) {
    TermShown shown;
    std::memset(&shown, 0, sizeof shown);
    termShownReset(&shown);
    TermLook look;
    termLookInit(&look, termColourIndexed, true);
    std::vector<TermCell> cells(1 * 80, TermCell{0xC4, 0x07});
    cells[0].ch = 0xDA;
    cells[1].ch = 0xB3;
    cells[2].ch = 0xDB;
    std::vector<char> buffer(termOutputWorstCase);
    TermOutput out{buffer.data(), 0, buffer.size()};
    TermFrame f{cells.data(), 1, 0, 0, false, 0};
    termRenderFrame(&shown, &f, &look, 0, &out);
    std::string s(out.data, out.length);
    // The characters can be searched for as one piece because the whole row has one attribute, so
    // no sequence comes between them.
    EXPECT_NE(s.find("+|#---"), std::string::npos) << s;
    // Holds for the whole output, escape sequences included.
    for (unsigned char c : s) EXPECT_LT(c, 0x80);
}

}  // namespace

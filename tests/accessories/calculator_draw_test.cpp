/*
 * Draws the calculator into the shadow screen and checks the cells that come out. Each drawing
 * test sets the state by pressing keys, draws at a fixed corner and reads characters and
 * attributes back relative to it. The area is filled with dots beforehand, so a dot still there
 * means that nothing was drawn. The click test goes the other way, from a cell of the window to a
 * key, and needs no screen.
 */
#include "desktop/accessories/calculator/calculator_draw.h"
#include "tests/accessories/calculator_support.h"
#include "tests/console/console_fixture.h"

#include <string>

namespace {

class CalculatorDraw : public ConsoleTest {
protected:
    static constexpr int left = 5, top = 10;
    char tape[calcTapeBlockSize];
    void SetUp() override {
        ConsoleTest::SetUp();
        start();
        calculatorStart(tape);
        clearArea();
    }
    // The calculator must let go of the tape while this object's array still exists.
    void TearDown() override {
        calculatorStart(nullptr);
        ConsoleTest::TearDown();
    }
    void clearArea() {
        for (int r = 0; r < 20; r++)
            for (int c = 0; c < 70; c++) shadowCell(top + r, left + c) = ScreenCell{'.', 0};
    }
    static void press(const char* keys) {
        for (const char* k = keys; *k != 0; k++) calculatorKey(static_cast<uint8_t>(*k));
    }
    std::string row(int r, int from, int length) { return shadowText(top + r, left + from, length); }
    uint8_t ch(int r, int c) { return shadowCell(top + r, left + c).ch; }
    uint8_t attrAt(int r, int c) { return shadowCell(top + r, left + c).attr; }
    uint8_t role(int n) { return currentScheme().textAttrs[n]; }
};

TEST_F(CalculatorDraw, DefaultWindowShowsRegistersSeparatorAndKeypad) {
    press("7MC12+5=");
    drawCalculator(0, left, top, 17, 15);
    EXPECT_EQ(ch(1, 0), 0xF9) << "memory mark";
    EXPECT_EQ(attrAt(1, 0), role(18)) << "bright in the focused window";
    EXPECT_EQ(row(1, 2, 13), "           12");
    EXPECT_EQ(row(2, 2, 13), "+           5");
    EXPECT_EQ(row(3, 2, 13), "=          17");
    EXPECT_EQ(attrAt(3, 2), role(18)) << "the line of the entry state";
    EXPECT_EQ(attrAt(2, 2), role(8));
    EXPECT_EQ(row(4, 0, 17), "." + std::string(15, '\xC4') + ".");
    const uint8_t top5[] = {'C', 0xFB, 0xFD, '%', 0xE3};
    const uint8_t last5[] = {'0', '.', 0xF1, '+', '='};
    // Keys stand three columns and two rows apart: key n is at column 2 + 3 * (n % 5), row 5 + 2 *
    // (n / 5).
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(ch(5, 2 + 3 * i), top5[i]) << i;
        EXPECT_EQ(ch(13, 2 + 3 * i), last5[i]) << i;
    }
    EXPECT_EQ(ch(9, 11), '*');
    EXPECT_EQ(ch(11, 11), '-');
    EXPECT_EQ(ch(1, 17), '.') << "no tape in a window this narrow";
}

TEST_F(CalculatorDraw, MemoryMarkDimsBehindAndTheFlashedKeyLights) {
    press("7M");
    Calculator.highlightedKey = 13;
    drawCalculator(1, left, top, 17, 15);
    EXPECT_EQ(attrAt(1, 0), role(8));
    EXPECT_EQ(attrAt(9, 11), role(18)) << "key 13, the *";
    EXPECT_EQ(attrAt(9, 8), role(8));
}

TEST_F(CalculatorDraw, AWideWindowShowsTheTape) {
    // One calculation more than the 13 tape rows, so 1 + 1 drops off and a) is 2 + 1. At width 30
    // a line keeps 12 characters after the bar, which costs a) its result.
    for (int i = 1; i <= 14; i++) {
        std::string keys = "C" + std::to_string(i) + "+1=";
        press(keys.c_str());
    }
    drawCalculator(0, left, top, 30, 15);
    EXPECT_EQ(row(1, 17, 13), "\xB3 a) 2 + 1 = ") << "the line cut to W - 18";
    EXPECT_EQ(row(13, 17, 14), "\xB3 m) 14 + 1 =.");
    EXPECT_EQ(row(14, 17, 1), ".") << "13 tape rows";
}

TEST_F(CalculatorDraw, ShortWindowsLeaveOutWhatDoesNotFit) {
    struct Case {
        int width, height;
        int registerLines;
        bool separator;
        int keypadRows;
    };
    // The last row with content is height - 2: height 12 reaches row 10, so the key rows at 5, 7
    // and 9 fit and the one at 11 does not.
    const Case cases[] = {
        {17, 15, 3, true, 5}, {17, 12, 3, true, 3}, {17, 6, 3, true, 0},
        {17, 5, 3, false, 0}, {17, 4, 2, false, 0}, {17, 3, 1, false, 0},
    };
    for (const Case& c : cases) {
        clearArea();
        press("C1+2=");
        drawCalculator(0, left, top, c.width, c.height);
        int lines = 0;
        // Register text is padded with blanks on the left, so even a short number replaces the dot
        // in column 2.
        for (int r = 1; r <= 3; r++) lines += ch(r, 2) != '.';
        EXPECT_EQ(lines, c.registerLines) << c.height;
        EXPECT_EQ(ch(4, 1) == 0xC4, c.separator) << c.height;
        int rows = 0;
        for (int r = 5; r <= 13; r += 2) rows += ch(r, 2) != '.';
        EXPECT_EQ(rows, c.keypadRows) << c.height;
    }
}

TEST(CalculatorClicks, MapToKeys) {
    struct Case {
        int column, row, target;
    };
    // A key owns three columns and only its own row: column 7, row 7 gives 5 * 1 + (7 - 1) / 3 =
    // 7, while row 6 between two key rows gives -1.
    const Case cases[] = {
        {1, 5, 0},   {3, 5, 0},   {4, 5, 1},    {13, 5, 4},   {15, 5, 4},  {16, 5, -1},
        {0, 5, -1},  {2, 6, -1},  {6, 7, 6},   {7, 7, 7},    {15, 13, 24}, {1, 13, 20},
        {1, 4, calcClickClearEntry}, {15, 4, calcClickClearEntry}, {0, 4, -1}, {16, 4, -1}, {5, 3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calculatorClickTarget(c.column, c.row), c.target) << c.column << "," << c.row;
}

}  // namespace

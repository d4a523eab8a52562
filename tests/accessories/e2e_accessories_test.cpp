// The calendar and the calculator in the real desktop, by keyboard, mouse
// and menu.
#include "tests/desktop/e2e_support.h"

#include <ctime>
#include <string>

namespace {

using vesk::pty::Outcome;

// The first window on a 25-row screen sits at column 2, row 3: its client
// area starts at column 4, row 6.
constexpr int clientColumn = 4, clientRow = 6;

class Accessories : public testing::Test {
protected:
    DesktopRun run;
    void SetUp() override { ASSERT_TRUE(ok(run.startEmpty())); }
    Outcome waitTitle(const std::string& title) { return run.waitFocused(title); }
    // Layout, Setup windows opens the Add window list at once on an empty
    // desktop; the letter picks the kind.
    void addWindow(const char* letter, const std::string& title) {
        ASSERT_TRUE(run.session.keys("Alt-L s"));
        ASSERT_TRUE(ok(run.session.wait_text("cAlculator")));
        ASSERT_TRUE(run.session.type(letter));
        ASSERT_TRUE(ok(waitTitle(title)));
    }
    std::string at(int row, int column, int length) { return run.session.screen().text(row, column, length); }
    Outcome waitAt(int row, int column, const std::string& text) {
        int cells = 0;  // one per UTF-8 lead byte
        for (unsigned char c : text) cells += (c & 0xC0) != 0x80;
        return run.session.wait_for([&] { return at(row, column, cells) == text; }, vesk::pty::patience_ms,
                                    "\"" + text + "\" at " + std::to_string(column) + "," + std::to_string(row));
    }
    // Register line i (0..2) of the calculator's display.
    Outcome waitRegister(int i, const std::string& text) { return waitAt(clientRow + 1 + i, clientColumn + 2, text); }
    // Where keypad key i is drawn.
    static int keyColumn(int i) { return clientColumn + 3 * (i % 5) + 2; }
    static int keyRow(int i) { return clientRow + 2 * (i / 5) + 5; }
};

TEST_F(Accessories, TheCalculatorByKeyboard) {
    addWindow("a", "Calculator");
    ASSERT_TRUE(ok(waitRegister(0, "            0")));
    struct Case {
        const char* keys;
        const char* result;
    };
    const Case cases[] = {
        {"12+5=", "=          17"},
        {"1/3\n", "=  0.33333333"},
        {"C10000*10000=", "     Overflow"},
        {"5", "     Overflow"},  // digits wait for C or Backspace
        {"C2q", "=   1.4142135"},
        {"C-50%", "=        -0.5"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(run.session.type(c.keys));
        ASSERT_TRUE(ok(waitRegister(2, c.result))) << c.keys;
    }
    ASSERT_TRUE(run.session.key("Backspace"));
    ASSERT_TRUE(ok(waitRegister(2, "             "))) << "clear entry takes the result away";
    ASSERT_TRUE(ok(waitRegister(0, "         -0.5")));
}

TEST_F(Accessories, TheCalculatorByMouse) {
    addWindow("a", "Calculator");
    const int keys[] = {5, 13, 12, 24};  // 7 * 6 =
    for (int k : keys) ASSERT_TRUE(run.session.click(keyColumn(k), keyRow(k)));
    ASSERT_TRUE(ok(waitRegister(0, "            7")));
    ASSERT_TRUE(ok(waitRegister(1, "*           6")));
    ASSERT_TRUE(ok(waitRegister(2, "=          42")));
    // The line under the display is clear entry: back to the operand.
    ASSERT_TRUE(run.session.click(clientColumn + 5, clientRow + 4));
    ASSERT_TRUE(ok(waitRegister(2, "             ")));
    ASSERT_TRUE(run.session.click(keyColumn(0), keyRow(0)));  // C
    ASSERT_TRUE(ok(waitRegister(0, "            0")));
    ASSERT_TRUE(ok(waitRegister(1, "             ")));
}

TEST_F(Accessories, AWideCalculatorShowsTheTapeUntilClearBuffer) {
    addWindow("a", "Calculator");
    ASSERT_TRUE(run.session.type("12+5=3*3="));
    ASSERT_TRUE(ok(waitRegister(2, "=           9")));
    ASSERT_TRUE(run.session.keys("Alt-W s"));
    ASSERT_TRUE(ok(run.session.wait_text("Size at")));
    for (int i = 0; i < 25; i++) ASSERT_TRUE(run.session.key("Right"));
    ASSERT_TRUE(run.session.key("Enter"));
    ASSERT_TRUE(ok(waitAt(clientRow + 1, clientColumn + 17, "\xe2\x94\x82 a) 12 + 5 = 17")));
    ASSERT_TRUE(ok(waitAt(clientRow + 2, clientColumn + 17, "\xe2\x94\x82 b) 3 * 3 = 9")));
    ASSERT_TRUE(run.session.keys("Alt-F"));
    ASSERT_TRUE(ok(run.session.wait_text("Clear buffer")));
    ASSERT_TRUE(run.session.type("c"));
    ASSERT_TRUE(ok(waitAt(clientRow + 1, clientColumn + 17, "\xe2\x94\x82    ")));
    ASSERT_TRUE(ok(waitRegister(2, "=           9"))) << "the display stays";
}

// The month the desktop shows first: the host's local date.
std::string monthTitle(int monthsAhead, int yearsAhead) {
    std::time_t now = std::time(nullptr);
    std::tm local = *std::localtime(&now);
    int month = local.tm_mon + monthsAhead;
    int year = local.tm_year + 1900 + yearsAhead + (month >= 12 ? 1 : 0) - (month < 0 ? 1 : 0);
    month = (month + 12) % 12;
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return std::string(names[month]) + " " + std::to_string(year);
}

TEST_F(Accessories, TheCalendarByKeyboardMenuAndMouse) {
    addWindow("c", "Calendar");
    const int titleColumn = clientColumn + 7;
    ASSERT_TRUE(ok(waitAt(clientRow, titleColumn, monthTitle(0, 0))));
    EXPECT_TRUE(ok(waitAt(clientRow + 2, clientColumn, " S  M  T  W  T  F  S")));
    struct Step {
        const char* keys;
        int months, years;
    };
    const Step steps[] = {
        {"Right", 1, 0}, {"Up", 1, 1}, {"Left", 0, 1}, {"Down", 0, 0}, {"Left", -1, 0}, {"Enter", 0, 0},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(run.session.keys(s.keys));
        ASSERT_TRUE(ok(waitAt(clientRow, titleColumn, monthTitle(s.months, s.years)))) << s.keys;
    }
    // The File menu's items do the same; n is Next Year.
    ASSERT_TRUE(run.session.key("Alt-F"));
    ASSERT_TRUE(ok(run.session.wait_text("Previous Year")));
    ASSERT_TRUE(run.session.type("n"));
    ASSERT_TRUE(ok(waitAt(clientRow, titleColumn, monthTitle(0, 1))));
    // With the mouse: the File title, then "Current Date".
    ASSERT_TRUE(run.session.click(3, 0));
    ASSERT_TRUE(ok(run.session.wait_text("Current Date")));
    int row = run.session.screen().find_row("Current Date");
    ASSERT_GT(row, 0);
    ASSERT_TRUE(run.session.click(8, row));
    ASSERT_TRUE(ok(waitAt(clientRow, titleColumn, monthTitle(0, 0))));
    EXPECT_TRUE(ok(run.session.wait_gone("Previous Year"))) << "the menu closed";
}

}  // namespace

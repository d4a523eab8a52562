/*
 * Paints months into a rectangle of the shadow screen and compares the cells with expected text. A
 * test puts today's date into the shared Calendar where it matters, then show() sets the month,
 * derives the rest and draws at a fixed corner. The area is filled with dots first, so a dot in an
 * expected row marks a cell the drawing must leave alone.
 */
#include "desktop/accessories/calendar/calendar_draw.h"
#include "desktop/accessories/calendar/calendar_month.h"
#include "tests/console/console_fixture.h"

namespace {

class CalendarDraw : public ConsoleTest {
protected:
    static constexpr int left = 10, top = 5;
    void SetUp() override {
        ConsoleTest::SetUp();
        start();
        clearArea();
    }
    void clearArea() {
        for (int r = 0; r < 20; r++)
            for (int c = 0; c < 40; c++) shadowCell(top + r, left + c) = ScreenCell{'.', 0};
    }
    void show(int year, int month, int width, int height) {
        Calendar.year = static_cast<int16_t>(year);
        Calendar.month = static_cast<int16_t>(month);
        // Must run before drawing: title, length and first weekday are derived from year and
        // month.
        calendarRecompute(&Calendar);
        drawCalendar(0, left, top, width, height);
    }
    std::string row(int r, int length = 22) { return shadowText(top + r, left, length); }
    uint8_t attrAt(int r, int c) { return shadowCell(top + r, left + c).attr; }
    uint8_t role(int n) { return currentScheme().textAttrs[n]; }
};

TEST_F(CalendarDraw, AMonthStartingOnSaturdayFillsSixWeekRows) {
    Calendar.todayYear = 2024;
    Calendar.todayMonth = 0;
    // The 1st sits in weekday column 6, so 6 + 31 = 37 places are needed, two more than five weeks
    // hold. The sixth week lands in row 3 + 5 = 8, the last of the 9 drawn.
    show(2020, 7, 20, 9);  // August 2020: Saturday the 1st, 31 days
    EXPECT_EQ(row(0), ".......Aug 2020.......");
    EXPECT_EQ(row(1), "......................") << "the row under the title stays as it was";
    EXPECT_EQ(row(2), " S  M  T  W  T  F  S..");
    EXPECT_EQ(row(3), ".................. 1..") << "the 1st under Saturday";
    EXPECT_EQ(row(4), " 2. 3. 4. 5. 6. 7. 8..");
    EXPECT_EQ(row(8), "30.31.................") << "the sixth week row";
    EXPECT_EQ(attrAt(3, 19), role(8));
}

TEST_F(CalendarDraw, TodayIsHighlightedOnlyInItsOwnMonth) {
    Calendar.todayYear = 2024;
    Calendar.todayMonth = 0;
    // Days count from 0. January 2024 starts in weekday column 1, so (14 + 1) / 7 = 2 gives row 3
    // + 2 = 5 and (14 + 1) % 7 = 1 gives column 1 * 3 = 3.
    Calendar.todayDay = 14;  // the 15th, a Monday
    show(2024, 0, 20, 9);
    EXPECT_EQ(row(5), "14.15.16.17.18.19.20..");
    EXPECT_EQ(attrAt(5, 3), role(18)) << "the 15th, third week row, second column";
    EXPECT_EQ(attrAt(5, 4), role(18));
    EXPECT_EQ(attrAt(5, 0), role(8));
    EXPECT_EQ(attrAt(5, 6), role(8));
    clearArea();
    // Same month, another year: the highlight needs both to match.
    show(2025, 0, 20, 9);
    for (int r = 3; r < 9; r++)
        for (int c = 0; c < 20; c++) EXPECT_NE(attrAt(r, c), role(18)) << "row " << r << " column " << c;
}

TEST_F(CalendarDraw, SmallAreasDrawWhatFits) {
    struct Case {
        int width, height;
        const char* rows[5];
    };
    const Case cases[] = {
        // Narrower than 8 columns: no title; a day whose column + 1 reaches the width is left out.
        {7, 5, {"..........", "..........", " S  M  ...", "..........", " 4. 5....."}},
        // Fewer than 3 rows: the title only.
        {20, 2, {".......Feb 2024", "...............", "...............", "...............", "..............."}},
        // A title cut to width - 7; no room for a week row.
        {10, 3, {".......Feb..", "............", " S  M  T  ..", "............", "............"}},
    };
    for (const Case& c : cases) {
        clearArea();
        // At width 7 the 1st would start at column 4 * 3 = 12, so row 3 stays blank.
        show(2024, 1, c.width, c.height);  // February 2024 starts on a Thursday
        for (int r = 0; r < 5; r++) {
            std::string want = c.rows[r];
            EXPECT_EQ(row(r, static_cast<int>(want.size())), want) << c.width << "x" << c.height << " row " << r;
        }
    }
}

}  // namespace

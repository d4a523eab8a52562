/*
 * Checks the calendar's date arithmetic without a screen: month lengths, first weekdays, paging by
 * month and year, the title, and the jump to today. Tables supply the cases for the first three,
 * and each row runs as a test of its own. Every test works on its own values, so none depends on
 * another. A test that sets year or month by hand calls calendarRecompute() before it reads
 * derived values, while the paging functions are expected to refresh them themselves.
 */
#include "desktop/accessories/calendar/calendar_month.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MonthCase {
    int year, month;  // month 0..11
    // Weekdays count from Sunday as 0, so a month that starts on a Friday has 5.
    int days, firstWeekday;
};

// The century years test the leap rule: 1600 and 2000 divide by 400 and have a 29th of February,
// 1900 and 2100 do not. September 1752 keeps its full 30 days, since the Gregorian rules are
// applied throughout.
class CalendarMonths : public testing::TestWithParam<MonthCase> {};

TEST_P(CalendarMonths, LengthAndFirstWeekday) {
    const MonthCase& c = GetParam();
    EXPECT_EQ(daysInMonth(c.year, c.month), c.days);
    EXPECT_EQ(firstWeekdayOf(c.year, c.month), c.firstWeekday);
}

// Weekdays checked against the proleptic Gregorian calendar.
INSTANTIATE_TEST_SUITE_P(Gregorian, CalendarMonths,
                         testing::Values(MonthCase{1900, 1, 28, 4},   // 1900 is no leap year
                                         MonthCase{2000, 1, 29, 2},   // 2000 is one
                                         MonthCase{2024, 1, 29, 4},
                                         MonthCase{2023, 1, 28, 3},
                                         MonthCase{2100, 1, 28, 1},
                                         MonthCase{1600, 1, 29, 2},
                                         MonthCase{1583, 0, 31, 6},   // the first month shown
                                         MonthCase{1752, 8, 30, 5},
                                         MonthCase{1900, 0, 31, 1},
                                         MonthCase{2000, 0, 31, 6},
                                         MonthCase{2024, 0, 31, 1},   // a Monday
                                         MonthCase{2024, 2, 31, 5},   // a Friday
                                         MonthCase{2100, 2, 31, 1},
                                         MonthCase{3000, 11, 31, 1}), // the last month shown
                         [](const testing::TestParamInfo<MonthCase>& info) {
                             // Test names need to be unique and made of letters, digits and
                             // underscores. The month is written from 1 here, so {2024, 1} becomes
                             // 2024_2.
                             return std::to_string(info.param.year) + "_" + std::to_string(info.param.month + 1);
                         });

enum Step { forward, back, nextYear, previousYear, today };

struct PagingCase {
    // Also used as the test's name suffix, so it can't contain spaces or punctuation.
    const char* name;
    int year, month;
    Step step;
    int wantYear, wantMonth;
};

class CalendarPaging : public testing::TestWithParam<PagingCase> {};

TEST_P(CalendarPaging, StaysInRange) {
    const PagingCase& p = GetParam();
    CalendarState c = {};
    // A fixed today keeps the result independent of the host's clock; the Today case expects
    // exactly this year and month.
    c.todayYear = 2024;
    c.todayMonth = 6;
    c.todayDay = 14;
    c.year = static_cast<int16_t>(p.year);
    c.month = static_cast<int16_t>(p.month);
    // Starts from a consistent state. A step at the end of the range may change nothing, and the
    // derived values checked below must be right even then.
    calendarRecompute(&c);
    switch (p.step) {
    case forward: calendarForwardMonth(&c); break;
    case back: calendarBackMonth(&c); break;
    case nextYear: calendarNextYear(&c); break;
    case previousYear: calendarPreviousYear(&c); break;
    case today: calendarShowToday(&c); break;
    }
    EXPECT_EQ(c.year, p.wantYear);
    EXPECT_EQ(c.month, p.wantMonth);
    // The expected values come from the functions tested above, so this checks that a step
    // refreshed them, not that the arithmetic is right.
    EXPECT_EQ(c.days, daysInMonth(p.wantYear, p.wantMonth)) << "derived values follow every step";
    EXPECT_EQ(c.firstWeekday, firstWeekdayOf(p.wantYear, p.wantMonth));
}

// The range runs from January 1583 to December 3000. A step that would leave it changes nothing: a
// year back from August 1583 stays in August and does not slide to January.
INSTANTIATE_TEST_SUITE_P(Steps, CalendarPaging,
                         testing::Values(PagingCase{"ForwardInYear", 2024, 0, forward, 2024, 1},
                                         PagingCase{"ForwardOverNewYear", 2023, 11, forward, 2024, 0},
                                         PagingCase{"ForwardAtLastMonth", 3000, 11, forward, 3000, 11},
                                         PagingCase{"ForwardInLastYear", 3000, 10, forward, 3000, 11},
                                         PagingCase{"BackInYear", 2024, 5, back, 2024, 4},
                                         PagingCase{"BackOverNewYear", 2024, 0, back, 2023, 11},
                                         PagingCase{"BackAtFirstMonth", 1583, 0, back, 1583, 0},
                                         PagingCase{"BackIntoFirstYear", 1584, 0, back, 1583, 11},
                                         PagingCase{"NextYear", 2024, 1, nextYear, 2025, 1},
                                         PagingCase{"NextYearAtLast", 3000, 3, nextYear, 3000, 3},
                                         PagingCase{"NextYearIntoLast", 2999, 3, nextYear, 3000, 3},
                                         PagingCase{"PreviousYear", 2024, 1, previousYear, 2023, 1},
                                         PagingCase{"PreviousYearAtFirst", 1583, 7, previousYear, 1583, 7},
                                         PagingCase{"PreviousYearIntoFirst", 1584, 7, previousYear, 1583, 7},
                                         PagingCase{"Today", 1600, 2, today, 2024, 6}),
                         [](const testing::TestParamInfo<PagingCase>& info) { return info.param.name; });

TEST(Calendar, TitleNamesMonthAndYear) {
    CalendarState c = {};
    c.year = 2024;
    c.month = 0;
    calendarRecompute(&c);
    EXPECT_STREQ(c.title, "Jan 2024");
    c.year = 3000;
    c.month = 11;
    calendarRecompute(&c);
    EXPECT_STREQ(c.title, "Dec 3000");
}

TEST(Calendar, TodayOutsideTheRangeShowsTheNearestEnd) {
    CalendarState c = {};
    c.todayYear = 3107;  // a DOS date can say so
    c.todayMonth = 4;
    // Only the year is pulled into range and the month is kept, so the result is May 3000, not
    // December 3000.
    calendarShowToday(&c);
    EXPECT_EQ(c.year, 3000);
    EXPECT_EQ(c.month, 4);
}

}  // namespace

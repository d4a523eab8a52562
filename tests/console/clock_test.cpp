/*
 * Checks the software clock's texts and tick counting, first on its own and then on the headless
 * screen. The text tests set fields of the shared Clock by hand, rebuild a text and compare it,
 * with no console running. The tick tests rely on clockTick returning true on the tick that
 * completes a second, so a loop over it can stop at a second or count them. The last two tests
 * start the desktop console and read the time back from row 24 of video memory.
 */
#include "console/clock.h"

#include "console_fixture.h"
#include "console/input.h"

#include <string>

namespace {

class ClockTest : public ConsoleTest {};

TEST_F(ClockTest, StartsAtTheFixedTexts) {
    clockInit();
    EXPECT_STREQ(Clock.clockText, "12:12:12 am");
    EXPECT_STREQ(Clock.dateText, "Jan 01 1980");
}

TEST_F(ClockTest, HoursShowWithABlankOrAOneForTens) {
    // Hours are stored as 0 to 11 with pm kept apart, so 0 shows as 12, and 9 shows as a blank
    // followed by 9.
    struct Case {
        int hours;
        bool pm;
        const char* text;
    } cases[] = {{0, false, "12:34:56 am"}, {1, false, " 1:34:56 am"}, {9, true, " 9:34:56 pm"},
                 {10, true, "10:34:56 pm"}, {11, false, "11:34:56 am"}};
    for (const Case& c : cases) {
        Clock.hours = c.hours;
        Clock.pm = c.pm;
        Clock.minutes = 34;
        Clock.seconds = 56;
        clockBuildText();
        EXPECT_STREQ(Clock.clockText, c.text);
    }
}

TEST_F(ClockTest, DateTextHasAZeroPaddedDay) {
    clockBuildDateText(2026, 12, 5);
    EXPECT_STREQ(Clock.dateText, "Dec 05 2026");
    clockBuildDateText(1999, 1, 31);
    EXPECT_STREQ(Clock.dateText, "Jan 31 1999");
}

TEST_F(ClockTest, MidnightTurnsToAmAndAsksForTheDate) {
    clockInit();
    Clock.hours = 11;
    Clock.minutes = 59;
    Clock.seconds = 59;
    Clock.pm = true;
    // The clock stands one second before midnight. A second is about 18.2 ticks, so the true
    // result must come within 19.
    int ticks = 0;
    while (!clockTick()) ticks++;
    EXPECT_LE(ticks, 19);
    clockBuildText();
    EXPECT_STREQ(Clock.clockText, "12:00:00 am");
    EXPECT_EQ(Clock.dateCheck, 1);
    // Noon flips to pm without asking.
    Clock.hours = 11;
    Clock.minutes = 59;
    Clock.seconds = 59;
    Clock.pm = false;
    // Midnight left this at 1; without the reset the noon check below would fail on the old value.
    Clock.dateCheck = 0;
    while (!clockTick()) {
    }
    clockBuildText();
    EXPECT_STREQ(Clock.clockText, "12:00:00 pm");
    EXPECT_EQ(Clock.dateCheck, 0);
}

TEST_F(ClockTest, TicksKeepSecondsExact) {
    clockInit();
    int seconds = 0;
    // 1193180 timer periods make a second; 65536 pass per tick.
    for (int i = 0; i < 18207; i++) seconds += clockTick() ? 1 : 0;  // 1000 seconds' worth
    EXPECT_GE(seconds, 999);
    EXPECT_LE(seconds, 1000);
}

// A waiting desktop sleeps until the tick that counts the next second:
// the tick named must be exactly the one, every time.
TEST_F(ClockTest, TheNextSecondIsNamedToTheTick) {
    clockInit();
    for (int second = 0; second < 2000; second++) {
        // Asking must not advance the clock. The answer is 18 or 19 depending on the fraction
        // carried over, so many seconds in a row are tried to meet both.
        int ahead = clockTicksToNextSecond();
        ASSERT_GE(ahead, 1);
        for (int t = 1; t < ahead; t++) ASSERT_FALSE(clockTick()) << "second " << second << " tick " << t;
        ASSERT_TRUE(clockTick()) << "second " << second << " after " << ahead << " ticks";
    }
}

TEST_F(ClockTest, ModeSetShowsTheTimeInTheCorner) {
    start(desktopConsole, 13);
    std::string date = videoText(24, dateColumn, 11);
    std::string clock = videoText(24, clockColumn, 11);
    EXPECT_EQ(date, std::string(Clock.dateText));
    EXPECT_EQ(clock, std::string(Clock.clockText));
    EXPECT_EQ(clock[2], ':');
    EXPECT_TRUE(clock.substr(9) == "am" || clock.substr(9) == "pm");
    EXPECT_EQ(videoAttr(24, 70), 0) << "black until the first full copy";
}

TEST_F(ClockTest, TheClockRunsByItselfWhileWaiting) {
    start(desktopConsole, 13);
    Clock.hours = 3;
    Clock.minutes = 0;
    Clock.seconds = 0;
    Clock.pm = false;
    // The 95 ticks below are worth about 5.2 seconds. A leftover fraction of a second could lift
    // that past 6 and change the expected text.
    Clock.tickAccumulator = 0;
    pcHeadlessPushWait(19 * 5);  // a little over five seconds
    pcHeadlessPushKeystroke('x');
    EXPECT_EQ(readKey(), 'x');
    EXPECT_EQ(videoText(24, clockColumn, 11), " 3:00:05 am");
}

}  // namespace

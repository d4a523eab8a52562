// Date, time, environment and version.
#include "tests/dos/dos_test_support.h"

#include <cstdlib>
#include <ctime>

namespace {

// The second now by the precise clock, or -1 when time() (which reads the
// coarse clock, a tick behind) tells another one.
time_t agreedSecond() {
    // The coarse clock is read first and may lag: just after a boundary it can say 99 while the
    // precise one says 100, which gives -1.
    time_t coarse = time(nullptr);
    struct timespec precise;
    clock_gettime(CLOCK_REALTIME, &precise);
    return precise.tv_sec == coarse ? coarse : -1;
}

}  // namespace

TEST(DosClock, DateAndTimeAreHostLocalTime) {
    time_t before = agreedSecond();
    DosDate date;
    DosTime now;
    dosGetDate(&date);
    dosGetTime(&now);
    time_t after = agreedSecond();
    struct tm local;
    localtime_r(&before, &local);
    // Equal, valid readings on both sides put the DOS calls within one second. With 100 before and
    // 101 after, the fields could belong to either, so the test is skipped.
    if (before < 0 || before != after) GTEST_SKIP() << "a second boundary passed while reading: nothing to compare";
    // struct tm counts years from 1900 and months from 0, while the DOS date holds the full year
    // and months from 1.
    EXPECT_EQ(date.year, local.tm_year + 1900);
    EXPECT_EQ(date.month, local.tm_mon + 1);
    EXPECT_EQ(date.day, local.tm_mday);
    EXPECT_EQ(date.weekday, local.tm_wday);
    EXPECT_EQ(now.hours, local.tm_hour);
    EXPECT_EQ(now.minutes, local.tm_min);
    EXPECT_EQ(now.seconds, local.tm_sec);
    EXPECT_GE(now.hundredths, 0);
    EXPECT_LE(now.hundredths, 99);
}

TEST(DosClock, EnvironmentAndVersion) {
    setenv("VESK_TEST_VALUE", "C:\\VESK", 1);
    EXPECT_STREQ(dosGetEnv("VESK_TEST_VALUE"), "C:\\VESK");
    unsetenv("VESK_TEST_VALUE");
    EXPECT_EQ(dosGetEnv("VESK_TEST_VALUE"), nullptr);
    int major = 0;
    int minor = 0;
    dosGetVersion(&major, &minor);
    EXPECT_EQ(major, 6);
    EXPECT_EQ(minor, 22);
}

TEST(DosClock, PackingHelpers) {
    // Being constexpr, the round trip is checked by the compiler. The packed time keeps seconds in
    // steps of two, so 58 survives where 59 would not.
    constexpr uint16_t date = dosPackDate(2024, 2, 29);
    constexpr uint16_t time = dosPackTime(23, 59, 58);
    static_assert(dosDateYear(date) == 2024 && dosDateMonth(date) == 2 && dosDateDay(date) == 29);
    static_assert(dosTimeHours(time) == 23 && dosTimeMinutes(time) == 59 && dosTimeSeconds(time) == 58);
    // Years count from 1980, so this is year 0, month 1 shifted left by 5 (0x20) plus day 1: 0x21.
    EXPECT_EQ(dosPackDate(1980, 1, 1), 0x21);
}

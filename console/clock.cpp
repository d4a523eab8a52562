/*
 * Counts seconds from timer ticks and shows time and date in the bottom screen row.
 * clockReadTimeAndDate sets the counters from DOS, clockTick advances them, clockBuildText turns
 * them into characters and clockShow writes a text that differs from the one last shown. clockTick
 * leaves the text alone, so clockBuildText has to run before clockShow for a new second to appear.
 * At midnight clockTick only raises a flag, and clockCheckDate fetches the date later.
 */
#include "console/clock.h"

#include "console/console.h"
#include "console/screen.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

#include <cstring>

ClockState Clock;

namespace {

constexpr char monthNames[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
// Ticks come 65536 timer periods apart; a second is 1193180 periods, so
// counting in periods keeps seconds exact at 18.2 ticks a second.
constexpr uint32_t periodsPerTick = 65536;
constexpr uint32_t periodsPerSecond = 1193180;

// What clockShow last wrote; a first byte of 0 matches no built text and so forces a rewrite.
char lastShownClock[12];
char lastShownDate[12];

}  // namespace

void clockInit() {
    std::memset(&Clock, 0, sizeof Clock);
    std::strcpy(Clock.clockText, "12:12:12 am");
    std::strcpy(Clock.dateText, "Jan 01 1980");
    lastShownClock[0] = lastShownDate[0] = 0;
}

void clockBuildText() {
    int h = Clock.hours == 0 ? 12 : Clock.hours;
    char* t = Clock.clockText;
    // The hour is 12 at most, so the tens place is a 1 or a space, as in " 9:05:07 pm".
    t[0] = h >= 10 ? '1' : ' ';
    t[1] = static_cast<char>('0' + h % 10);
    t[2] = ':';
    t[3] = static_cast<char>('0' + Clock.minutes / 10);
    t[4] = static_cast<char>('0' + Clock.minutes % 10);
    t[5] = ':';
    t[6] = static_cast<char>('0' + Clock.seconds / 10);
    t[7] = static_cast<char>('0' + Clock.seconds % 10);
    t[8] = ' ';
    t[9] = Clock.pm ? 'p' : 'a';
    t[10] = 'm';
    t[11] = 0;
}

void clockBuildDateText(int year, int month, int day) {
    char* t = Clock.dateText;
    // A month outside 1..12 falls back to Jan, which keeps the read inside monthNames.
    int m = (month >= 1 && month <= 12) ? month - 1 : 0;
    std::memcpy(t, monthNames + 3 * m, 3);
    t[3] = ' ';
    t[4] = static_cast<char>('0' + (day / 10) % 10);
    t[5] = static_cast<char>('0' + day % 10);
    t[6] = ' ';
    t[7] = static_cast<char>('0' + (year / 1000) % 10);
    t[8] = static_cast<char>('0' + (year / 100) % 10);
    t[9] = static_cast<char>('0' + (year / 10) % 10);
    t[10] = static_cast<char>('0' + year % 10);
    t[11] = 0;
}

void clockReadTimeAndDate() {
    DosTime time;
    dosGetTime(&time);
    Clock.pm = time.hours >= 12;
    Clock.hours = time.hours >= 12 ? time.hours - 12 : time.hours;
    Clock.minutes = time.minutes;
    Clock.seconds = time.seconds;
    Clock.tickAccumulator = 0;
    clockBuildText();
    DosDate date;
    dosGetDate(&date);
    Clock.storedDay = date.day;
    clockBuildDateText(date.year, date.month, date.day);
    Clock.dateCheck = 0;
    if (ActiveConsole.clock) {
        // The corner goes black; the texts are written over it.
        int row = ScreenRows - 1;
        static const uint8_t zeros[26] = {};
        pcVideoWriteChars(row, dateColumn, zeros, 26);
        pcVideoFillAttribute(row, dateColumn, 0, 26);
    }
    lastShownClock[0] = lastShownDate[0] = 0;
}

bool clockTick() {
    Clock.tickAccumulator += periodsPerTick;
    // From 0, the 19th tick brings 1245184; taking off 1193180 leaves 52004 to carry over, so a
    // second lasts 18 or 19 ticks and the error does not add up.
    if ((Clock.tickAccumulator >> 16) <= 18) return false;
    Clock.tickAccumulator -= periodsPerSecond;
    if (++Clock.seconds < 60) return true;
    Clock.seconds = 0;
    if (++Clock.minutes < 60) return true;
    Clock.minutes = 0;
    if (++Clock.hours < 12) return true;
    Clock.hours = 0;
    Clock.pm = !Clock.pm;
    // pm turning to am is midnight; noon flips pm too but leaves the date alone.
    if (!Clock.pm) Clock.dateCheck = 1;
    return true;
}

int clockTicksToNextSecond() {
    // A second is counted on the tick that lifts the accumulator's high
    // word above 18.
    constexpr uint32_t threshold = 19u << 16;
    // Keeps the unsigned subtraction below from wrapping.
    if (Clock.tickAccumulator >= threshold) return 1;
    uint32_t missing = threshold - Clock.tickAccumulator;
    // Rounds up: with 52004 carried over, 1193180 periods are missing, about 18.2 ticks, so the
    // answer is 19.
    return static_cast<int>((missing + periodsPerTick - 1) / periodsPerTick);
}

void clockShow() {
    if (!ActiveConsole.clock) return;
    int row = ScreenRows - 1;
    // Writing only what changed keeps the terminal quiet between seconds.
    if (std::memcmp(lastShownClock, Clock.clockText, 11) != 0) {
        pcVideoWriteChars(row, clockColumn, reinterpret_cast<const uint8_t*>(Clock.clockText), 11);
        std::memcpy(lastShownClock, Clock.clockText, 12);
    }
    if (std::memcmp(lastShownDate, Clock.dateText, 11) != 0) {
        pcVideoWriteChars(row, dateColumn, reinterpret_cast<const uint8_t*>(Clock.dateText), 11);
        std::memcpy(lastShownDate, Clock.dateText, 12);
    }
}

void clockForgetShown() { lastShownClock[0] = lastShownDate[0] = 0; }

void clockCheckDate() {
    if (!Clock.dateCheck) return;
    DosDate date;
    dosGetDate(&date);
    // The flag stays raised while DOS still reports the old day, so the next call asks again.
    if (date.day == Clock.storedDay) return;
    Clock.dateCheck = 0;
    Clock.storedDay = date.day;
    clockBuildDateText(date.year, date.month, date.day);
}

// The clock and date in the bottom-right corner, kept running by the
// timer tick from the time read when the video mode was set.
#pragma once

#include <cstdint>

struct ClockState {
    int seconds;
    int minutes;
    int hours;  // 0..11, shown as 12 when 0
    bool pm;
    uint32_t tickAccumulator;
    char clockText[12];  // "hh:mm:ss am"
    char dateText[12];   // "Mon dd yyyy"
    int storedDay;
    uint8_t dateCheck;  // raised at midnight
};
extern ClockState Clock;

constexpr int dateColumn = 54;
constexpr int clockColumn = 67;
constexpr int clockFirstColumn = 53;  // the cells from here on belong to the clock

void clockInit();
// Reads DOS time and date into the clock and blanks the clock cells.
void clockReadTimeAndDate();
void clockBuildText();
void clockBuildDateText(int year, int month, int day);
// One timer tick's worth of clock keeping; true when a second passed.
bool clockTick();
// How many ticks from now the next second is counted (1 or more).
int clockTicksToNextSecond();
// Writes the clock and date characters into video memory.
void clockShow();
// At a key read after midnight: re-reads the date when the day changed.
void clockCheckDate();
// After the screen was cleared under the clock: write it afresh.
void clockForgetShown();

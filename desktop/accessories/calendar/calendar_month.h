// The calendar's month arithmetic: Gregorian rules from 1583 to 3000, the
// month shown and the values derived from it. No screen and no DOS here.
#pragma once

#include <cstdint>

constexpr int calendarFirstYear = 1583;
constexpr int calendarLastYear = 3000;
constexpr int calendarTitleSize = 12;  // "Mmm yyyy" and its NUL

struct CalendarState {
    // Today, from the DOS date: month 0..11, day 0..30.
    int16_t todayYear, todayMonth, todayDay;
    // The month shown: year 1583..3000, month 0..11.
    int16_t year, month;
    // Derived after every change.
    char title[calendarTitleSize];
    int16_t days;          // in the shown month
    int16_t firstWeekday;  // of its first day, 0 = Sunday
};

// The calendar window's state; one window of the kind at most.
extern CalendarState Calendar;

bool isLeapYear(int year);
int daysInMonth(int year, int month);
// 0 = Sunday .. 6 = Saturday, for the first day of the month.
int firstWeekdayOf(int year, int month);

// Recomputes title, days and first weekday from year and month.
void calendarRecompute(CalendarState* c);
// Shows the month of today (a year outside the range is clamped into it).
void calendarShowToday(CalendarState* c);
// Each changes nothing at the ends of the range; all recompute.
void calendarForwardMonth(CalendarState* c);
void calendarBackMonth(CalendarState* c);
void calendarNextYear(CalendarState* c);
void calendarPreviousYear(CalendarState* c);

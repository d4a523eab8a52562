/*
 * Holds the month being shown and moves it by months or years within the supported range. Each
 * move changes only year and month and then calls calendarRecompute, which derives the title,
 * length and first weekday, so these never lag behind.
 */
#include "desktop/accessories/calendar/calendar_month.h"

#include <cstdio>

CalendarState Calendar;

namespace {

constexpr int monthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr const char* monthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int validMonth(int month) { return month < 0 ? 0 : month > 11 ? 11 : month; }

}  // namespace

// By these rules 2000 is a leap year and 1900 is not.
bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int daysInMonth(int year, int month) {
    month = validMonth(month);
    return monthLengths[month] + (month == 1 && isLeapYear(year) ? 1 : 0);
}

int firstWeekdayOf(int year, int month) {
    month = validMonth(month);
    int before = 0;
    for (int m = 0; m < month; m++) before += daysInMonth(year, m);
    int y = year;
    // A year of 365 days shifts the weekday by one, so the year itself counts, plus the leap days
    // of the years before it. For March 2024 this is 2024 + 505 - 20 + 5 + 60 = 2574, and 2574 % 7
    // = 5, a Friday.
    return (y + (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400 + before) % 7;
}

void calendarRecompute(CalendarState* c) {
    // Clamped first because the month indexes the name table below.
    c->month = static_cast<int16_t>(validMonth(c->month));
    std::snprintf(c->title, sizeof c->title, "%s %d", monthNames[c->month], c->year);
    c->days = static_cast<int16_t>(daysInMonth(c->year, c->month));
    c->firstWeekday = static_cast<int16_t>(firstWeekdayOf(c->year, c->month));
}

void calendarShowToday(CalendarState* c) {
    // Only the shown year is clamped; todayYear keeps the real one, so a clamped month gets no
    // highlighted day.
    int year = c->todayYear;
    if (year < calendarFirstYear) year = calendarFirstYear;
    if (year > calendarLastYear) year = calendarLastYear;
    c->year = static_cast<int16_t>(year);
    c->month = c->todayMonth;
    calendarRecompute(c);
}

void calendarForwardMonth(CalendarState* c) {
    if (c->month < 11) {
        c->month++;
    } else if (c->year < calendarLastYear) {
        c->month = 0;
        c->year++;
    }
    calendarRecompute(c);
}

void calendarBackMonth(CalendarState* c) {
    if (c->month > 0) {
        c->month--;
    } else if (c->year > calendarFirstYear) {
        c->month = 11;
        c->year--;
    }
    calendarRecompute(c);
}

void calendarNextYear(CalendarState* c) {
    if (c->year < calendarLastYear) c->year++;
    calendarRecompute(c);
}

void calendarPreviousYear(CalendarState* c) {
    if (c->year > calendarFirstYear) c->year--;
    calendarRecompute(c);
}

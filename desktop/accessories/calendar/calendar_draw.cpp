/*
 * Paints the month held in Calendar as a title, a weekday row and a grid of day numbers. It only
 * reads the state, and anything that does not fit the given width and height is left out.
 */
#include "desktop/accessories/calendar/calendar_draw.h"

#include "console/screen.h"
#include "desktop/accessories/calendar/calendar_month.h"


namespace {

constexpr int roleWindowText = 8;
constexpr int roleHighlighted = 18;
constexpr int titleColumn = 7;
constexpr int weekdayRow = 2;
constexpr int firstWeekRow = 3;
constexpr const char* weekdayLine = " S  M  T  W  T  F  S";

// Writes at most `limit` characters of the text.
void putCut(const char* text, int limit) {
    for (int i = 0; i < limit && text[i] != 0; i++) putCharacter(static_cast<uint8_t>(text[i]));
}

}  // namespace

void drawCalendar(int, int column, int row, int width, int height) {
    const CalendarState& c = Calendar;
    setTextRole(roleWindowText);
    if (width > titleColumn) {
        moveOutput(column + titleColumn, row);
        putCut(c.title, width - titleColumn);
    }
    if (height < 3) return;
    moveOutput(column, row + weekdayRow);
    putCut(weekdayLine, width);
    bool todayShown = c.year == c.todayYear && c.month == c.todayMonth;
    for (int day = 1; day <= c.days; day++) {
        // Cells count from the Sunday of the first week. With firstWeekday 3, day 1 is cell 3 at
        // column 9, and day 5 is cell 7, which starts the next row.
        int cell = day - 1 + c.firstWeekday;
        int dayRow = firstWeekRow + cell / 7;
        int dayColumn = 3 * (cell % 7);
        // Rows only grow, so drawing can stop here; a day too far right is merely skipped, as
        // later days may fit.
        if (dayRow >= height) break;
        if (dayColumn + 1 >= width) continue;
        char text[3] = {day >= 10 ? static_cast<char>('0' + day / 10) : ' ', static_cast<char>('0' + day % 10), 0};
        // todayDay counts from 0, day from 1.
        setTextRole(todayShown && day == c.todayDay + 1 ? roleHighlighted : roleWindowText);
        moveOutput(column + dayColumn, row + dayRow);
        putText(text);
    }
}

/*
 * Makes the calendar a window kind: keys and menu commands both end in step, which applies one
 * change to the shared Calendar state and asks for a redraw. The month arithmetic and the drawing
 * are done by the other calendar modules. Today's date is read again at creation and whenever the
 * current date is asked for.
 */
#include "desktop/accessories/calendar/calendar_kind.h"

#include "console/paths.h"
#include "desktop/accessories/calendar/calendar_draw.h"
#include "desktop/accessories/calendar/calendar_month.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/pulldown.h"

namespace {

// The date is read into plain ints first because today takes int pointers while the state keeps
// 16-bit fields. Storing today also moves the shown month to it, so a user who had paged away
// returns to the current month.
void currentDate() {
    int year = 0, month = 0, day = 0;
    today(&year, &month, &day);
    Calendar.todayYear = static_cast<int16_t>(year);
    Calendar.todayMonth = static_cast<int16_t>(month);
    Calendar.todayDay = static_cast<int16_t>(day);
    calendarShowToday(&Calendar);
}

// Every step closes an open menu first and redraws the window.
void step(void (*change)(CalendarState*)) {
    closeMenus();
    change(&Calendar);
    RedrawLevel = redrawFocusedWindow;
}

// Ignores its argument; it has one only so that step can call it like the month functions.
void showToday(CalendarState*) { currentDate(); }

int commandCurrentDate(int) {
    step(showToday);
    return 1;
}
int commandForwardMonth(int) {
    step(calendarForwardMonth);
    return 1;
}
int commandBackMonth(int) {
    step(calendarBackMonth);
    return 1;
}
int commandNextYear(int) {
    step(calendarNextYear);
    return 1;
}
int commandPreviousYear(int) {
    step(calendarPreviousYear);
    return 1;
}

void calendarKey(KeyCode key) {
    // Left and right move by a month, up and down by a year, and up goes forward in time. Other
    // keys cause no redraw.
    switch (key) {
    case keyEnter: step(showToday); break;
    case keyRight: step(calendarForwardMonth); break;
    case keyLeft: step(calendarBackMonth); break;
    case keyUp: step(calendarNextYear); break;
    case keyDown: step(calendarPreviousYear); break;
    default: break;
    }
}

// The calendar starts on today's month whenever it starts or is created.
void startCalendar(int slot) {
    // Nothing is read for a negative slot; calendarCreated reads the date itself.
    if (slot >= 0) currentDate();
}
void calendarCreated(int) { currentDate(); }

constexpr MenuItem calendarItems[] = {
    {"Current Date", 'c', commandCurrentDate},   {"Forward Month", 'f', commandForwardMonth},
    {"Back Month", 'b', commandBackMonth},       {"Next Year", 'n', commandNextYear},
    {"Previous Year", 'p', commandPreviousYear},
};

// The list is handed out as a bare pointer without a length, and 0 is its last entry.
constexpr int16_t calendarTopics[] = {78, 0};

const int16_t* calendarHelpTopics(int) { return calendarTopics; }

}  // namespace

const WindowKindModule CalendarKind = {
    .name = "Calendar",
    .start = startCalendar,
    .created = calendarCreated,
    .handleKey = calendarKey,
    .drawContent = drawCalendar,
    .menuItems = calendarItems,
    .menuItemCount = sizeof calendarItems / sizeof calendarItems[0],
    .helpTopics = calendarHelpTopics,
    .iconWhenLocked = 1,
};

#include "desktop/accessories/calendar/calendar_kind.h"

namespace {

// The calendar's File menu: disabled until its commands are built.
constexpr MenuItem calendarItems[] = {
    {"Current Date", 'c', nullptr, false}, {"Forward Month", 'f', nullptr, false},
    {"Back Month", 'b', nullptr, false},   {"Next Year", 'n', nullptr, false},
    {"Previous Year", 'p', nullptr, false},
};

constexpr int16_t calendarTopics[] = {78, 0};

const int16_t* calendarHelpTopics(int) { return calendarTopics; }

}  // namespace

const WindowKindModule CalendarKind = {
    .name = "Calendar",
    .menuItems = calendarItems,
    .menuItemCount = sizeof calendarItems / sizeof calendarItems[0],
    .helpTopics = calendarHelpTopics,
    .iconWhenLocked = 1,
};

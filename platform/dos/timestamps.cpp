// Host times to DOS packed local date and time and back. DOS cannot show
// a time before 1980-01-01 00:00:00 or after 2107-12-31 23:59:58; host
// times outside are clamped to those ends.
#include "platform/dos/dos_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vdos {

// Every time zone's offset, and every change of it, falls on a quarter
// hour: within one quarter the local time moves with the seconds. The last
// quarter converted is kept, since the files of one directory are often
// written close together.
constexpr time_t quarterHour = 900;
// One per thread: the readers of entry_details.cpp convert side by side.
static thread_local time_t lastQuarter = -1;
static thread_local struct tm lastQuarterLocal;
static thread_local bool lastQuarterConverted;
static thread_local char lastZone[64];

static bool localTime(time_t seconds, struct tm* local) {
    time_t quarter = seconds - ((seconds % quarterHour) + quarterHour) % quarterHour;
    const char* zone = getenv("TZ");
    if (!zone) zone = "";
    if (quarter != lastQuarter || strncmp(zone, lastZone, sizeof lastZone) != 0) {
        lastQuarterConverted = localtime_r(&quarter, &lastQuarterLocal) != nullptr && lastQuarterLocal.tm_sec == 0 &&
                               lastQuarterLocal.tm_min % 15 == 0;
        lastQuarter = quarter;
        snprintf(lastZone, sizeof lastZone, "%s", zone);
        if (!lastQuarterConverted) {
            lastQuarter = -1;  // an odd zone: every time converted on its own
            return localtime_r(&seconds, local) != nullptr;
        }
    }
    *local = lastQuarterLocal;
    int into = static_cast<int>(seconds - quarter);
    local->tm_min += into / 60;
    local->tm_sec += into % 60;
    return true;
}

void packHostTime(time_t seconds, uint16_t* date, uint16_t* time) {
    struct tm local;
    bool converted = localTime(seconds, &local);
    int year = converted ? local.tm_year + 1900 : (seconds < 0 ? 1900 : 9999);
    if (year < 1980) {
        *date = dosPackDate(1980, 1, 1);
        *time = dosPackTime(0, 0, 0);
    } else if (year > 2107) {
        *date = dosPackDate(2107, 12, 31);
        *time = dosPackTime(23, 59, 58);
    } else {
        *date = dosPackDate(year, local.tm_mon + 1, local.tm_mday);
        *time = dosPackTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
    }
}

// Local fields back to seconds without mktime (which asks the host about
// the zone each time): the offset of the quarter last converted, checked
// by converting the answer forward again.
static bool fromLocal(const struct tm& wanted, time_t* seconds) {
    if (lastQuarter < 0) return false;
    struct tm asUtc = wanted;
    time_t guess = timegm(&asUtc) - lastQuarterLocal.tm_gmtoff;
    struct tm back;
    if (!localTime(guess, &back)) return false;
    if (back.tm_year != wanted.tm_year || back.tm_mon != wanted.tm_mon || back.tm_mday != wanted.tm_mday ||
        back.tm_hour != wanted.tm_hour || back.tm_min != wanted.tm_min || back.tm_sec != wanted.tm_sec)
        return false;
    *seconds = guess;
    return true;
}

bool unpackDosTime(uint16_t date, uint16_t time, struct timespec* out) {
    struct tm local;
    memset(&local, 0, sizeof local);
    local.tm_year = dosDateYear(date) - 1900;
    local.tm_mon = dosDateMonth(date) - 1;
    local.tm_mday = dosDateDay(date);
    local.tm_hour = dosTimeHours(time);
    local.tm_min = dosTimeMinutes(time);
    local.tm_sec = dosTimeSeconds(time);
    local.tm_isdst = -1;
    time_t seconds;
    if (!fromLocal(local, &seconds)) {
        seconds = mktime(&local);
        if (seconds == static_cast<time_t>(-1)) return false;
    }
    out->tv_sec = seconds;
    out->tv_nsec = 0;
    return true;
}

}  // namespace vdos

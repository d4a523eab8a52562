// Date, time, environment and version as DOS reports them, from the host.
#include "platform/dos/dos_internal.h"

#include <cstdlib>
#include <ctime>

void dosGetDate(DosDate* out) {
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    out->year = local.tm_year + 1900;
    out->month = local.tm_mon + 1;
    out->day = local.tm_mday;
    out->weekday = local.tm_wday;
}

void dosGetTime(DosTime* out) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local;
    localtime_r(&now.tv_sec, &local);
    out->hours = local.tm_hour;
    out->minutes = local.tm_min;
    out->seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
    out->hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
}

// The host environment is the environment block; COMSPEC stays unset when
// the host has none (the command interpreter stand-in sets it).
const char* dosGetEnv(const char* name) { return name ? getenv(name) : nullptr; }

void dosGetVersion(int* major, int* minor) {
    *major = 6;
    *minor = 22;
}

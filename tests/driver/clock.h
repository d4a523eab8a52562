// Monotonic time for the driver and the benchmarks: one clock everywhere so
// send times and receive times can be subtracted.
#pragma once

#include <cstdint>
#include <ctime>

namespace vesk::pty {

inline int64_t now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace vesk::pty

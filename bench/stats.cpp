/*
 * Reduces repeated samples to median, minimum and maximum and prints them as one line, flushed at
 * once. Printing does its own summarizing, so callers pass raw measurements.
 */
#include "bench/stats.h"

#include <algorithm>
#include <cstdio>

namespace vesk::bench {

Summary summarize(std::vector<double> samples) {
    Summary s;
    s.n = samples.size();
    if (samples.empty()) return s;
    // Sorts the by-value copy, so the caller's samples keep their order.
    std::sort(samples.begin(), samples.end());
    size_t mid = samples.size() / 2;
    // For 1, 2, 4, 9 mid is 2, giving (2 + 4) / 2 = 3.
    s.median = samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
    s.min = samples.front();
    s.max = samples.back();
    return s;
}

void print_figure(const std::string& metric, const std::string& target, const std::string& extra,
                  const std::vector<double>& samples, int decimals, bool with_max) {
    Summary s = summarize(samples);
    std::printf("%s %s%s%s", metric.c_str(), target.c_str(), extra.empty() ? "" : " ", extra.c_str());
    if (s.n > 0) {
        std::printf(" median=%.*f min=%.*f", decimals, s.median, decimals, s.min);
        if (with_max) std::printf(" max=%.*f", decimals, s.max);
    }
    std::printf(" n=%zu\n", s.n);
    std::fflush(stdout);
}

}  // namespace vesk::bench

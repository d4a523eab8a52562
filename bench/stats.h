// Summaries of repeated measurements and the one-line-per-figure output.
#pragma once

#include <string>
#include <vector>

namespace vesk::bench {

struct Summary {
    double median = 0, min = 0, max = 0;
    size_t n = 0;
};

Summary summarize(std::vector<double> samples);

// "<metric> <target>[ <extra>] median=<m> min=<m> n=<n>" with `decimals`
// digits; with_max adds max=. Prints "... n=0" when there are no samples.
void print_figure(const std::string& metric, const std::string& target, const std::string& extra,
                  const std::vector<double>& samples, int decimals, bool with_max = false);

}  // namespace vesk::bench

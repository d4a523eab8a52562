// Problems met while copying, moving or deleting: each is written to the
// standard error stream as it happens, and the first few are kept so that
// the dialog can show them when the operation ends.
#pragma once

#include <cstddef>

constexpr int ReportLines = 6;
constexpr int ReportLineSize = 160;

struct WalkReport {
    int problems;
    char lines[ReportLines][ReportLineSize];
};

void ReportStart(WalkReport* report);
// One problem: `format` holds one "%s" for the path and ends with "\n".
void ReportProblem(WalkReport* report, const char* format, const char* path);
// The kept lines, one per line, and a last line for the rest.
void ReportText(const WalkReport* report, char* text, size_t textSize);

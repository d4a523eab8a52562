// Problems of a copy, move or delete.
#include "winfiles/walk_report.h"

#include <cstdio>
#include <cstring>

// Collects the problems of one operation in a record that its caller owns. ReportStart clears only
// the count, so it must run before the other two; ReportProblem adds lines and ReportText joins
// them.
void ReportStart(WalkReport* report)
{
    report->problems = 0;
}

void ReportProblem(WalkReport* report, const char* format, const char* path)
{
    fprintf(stderr, format, path);
    fflush(stderr);
    if (report == nullptr)
        return;
    if (report->problems < ReportLines) {
        char* line = report->lines[report->problems];
        snprintf(line, ReportLineSize, format, path);
        size_t length = strlen(line);
        if (length > 0 && line[length - 1] == '\n')
            line[length - 1] = 0;
    }
    // Counts problems beyond the kept lines too: 8 problems give 6 lines and "... and 2 more".
    ++report->problems;
}

void ReportText(const WalkReport* report, char* text, size_t textSize)
{
    if (textSize == 0)
        return;
    text[0] = 0;
    int kept = report->problems < ReportLines ? report->problems : ReportLines;
    size_t length = 0;
    for (int i = 0; i < kept && length + 1 < textSize; ++i) {
        int n = snprintf(text + length, textSize - length, "%s%s", i ? "\n" : "", report->lines[i]);
        if (n < 0)
            break;
        // snprintf returns the length it wanted, so a cut line sets length to textSize - 1, which
        // ends the loop.
        length += (size_t)n < textSize - length ? (size_t)n : textSize - length - 1;
    }
    if (report->problems > kept && length + 1 < textSize)
        snprintf(text + length, textSize - length, "\n... and %d more", report->problems - kept);
}

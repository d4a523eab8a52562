// Byte scans over the editor's text. The text is one array with no line
// index, so every line position is found by scanning; these run at memory
// speed (sixteen bytes a step) so that a jump across a large file costs
// what reading it once costs.
#pragma once

#include <cstdint>

// Number of LF bytes in text[from, to).
int32_t countLineFeeds(const uint8_t* text, int32_t from, int32_t to);

// The offset just after the n-th LF at or after `from` (n >= 1), looking
// no further than `end`; -1 when fewer than n LFs lie there.
int32_t skipLinesForward(const uint8_t* text, int32_t from, int32_t end, int32_t n);

// The start of the line n lines above the line that starts at `lineStart`
// (n >= 0): just after the (n + 1)-th LF before lineStart, or 0 when there
// are not that many.
int32_t skipLinesBackward(const uint8_t* text, int32_t lineStart, int32_t n);

// The first CR or LF at or after `from`, or `end` when there is none:
// where the line shown from `from` stops.
int32_t findLineEnd(const uint8_t* text, int32_t from, int32_t end);

// The first position p in [from, end - length] where the pattern matches
// with ASCII letters compared without regard to case; -1 when none. An
// empty pattern matches nowhere.
int32_t findTextNoCase(const uint8_t* text, int32_t from, int32_t end, const char* pattern, int32_t length);

// The 46-character listing line of a file, shared by the file manager's
// file pane and the shell's DIR.
#pragma once

#include "platform/dos/dos.h"

constexpr int listingLineLength = 46;

// Builds the line (and its terminating zero) from a find record.
void formatListingLine(const DosFindData& found, char (&line)[listingLineLength + 1]);
// NAME.EXT rebuilt from a listing line's name columns.
void shortName(const char* line, char (&name)[13]);

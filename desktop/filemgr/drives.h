// Which drive letters answer. Detection runs once (when the file manager
// starts, or when a picker needs the table first); a drive that stops
// answering later stays listed, and choosing it lists whatever DOS says.
#pragma once

#include <cstdint>

constexpr int driveLetterCount = 26;

// One flag per letter A..Z: 1 when the drive could be selected.
extern int16_t drivePresent[driveLetterCount];
// How many flags are set; 0 until detection has run (the current drive
// is always present, so a detection never leaves it at 0).
extern int16_t presentDriveCount;

// Selects every drive in turn with the guarded select (never the phantom
// B:) and marks those that became current; the current drive is selected
// again afterwards.
void detectDrives();

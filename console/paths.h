// Path utilities: drive and directory changes, the trailing backslash,
// existence questions, path checks, and today's date for the calendar.
// Paths are DOS paths; questions that search go through the guarded find
// first (guarded_files.h), so a device name or the phantom B: is "not
// there".
#pragma once

#include <cstddef>

// Changes to a path that may start with a drive. Returns 1 for an empty
// path. Without a drive: the DOS result of changing directory (0, or the
// DOS error code). With "X:": selects X (never the phantom B:); 1 when X
// is not the current drive afterwards; 0 for a bare "X:"; otherwise the
// DOS result of changing to the rest, and on failure the drive that was
// current before is selected again.
int changeDriveAndDirectory(const char* path);

// Appends a backslash unless the path is empty, is "X:\" or "\", or ends
// with one already. The path lives in a buffer of `size` bytes: 0, or -1
// (path unchanged) when the backslash does not fit.
int addBackslash(char* path, size_t size);

// Removes one final backslash unless the path is "X:\" or "\".
void removeBackslash(char* path);

// True when exactly one entry matches: find first with attributes 21h
// (ordinary, read-only and archived files) succeeds and find next fails.
bool fileExists(const char* path);

// True when exactly one directory matches: of the entries that find first
// with attribute 10h gives, exactly one has the directory bit.
bool isOneDirectory(const char* path);

// True when the path ends with a backslash or a colon, contains any of
// * ? / " + ; , or contains more than one colon.
bool isBadPath(const char* path);

// True for a letter and a colon and nothing else.
bool isBareDrive(const char* path);

// Today from DOS (2Ah): the year, the month 0..11 and the day 0..30, as
// the calendar counts them.
void today(int* year, int* month, int* day);

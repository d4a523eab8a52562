// The finder's decisions: the pattern rules, the start directory, the
// root of a search and the count text.
#pragma once

#include <cstddef>

// Whether a file name matches a wildcard pattern, letters compared without
// regard to case. "*" skips to the next dot (or the end) in both pattern
// and name, so "*.*" matches only names with a dot; "?" matches any one
// character, and at the end of the name it matches nothing.
int MatchPattern(const char* pattern, const char* name);

// The start directory of a current directory: without its drive, with a
// backslash before and after ("C:\TOOLS\X" -> "\TOOLS\X\", "C:\" -> "\").
void StartFromCurrent(const char* currentDirectory, char* startFrom, size_t size);
// The start directory of the "Start From:" field: its directory part up to
// and including the last backslash; a drive part is ignored and a last
// part without a final backslash is a file name ("\tools\x" -> "\tools\").
void StartFromField(const char* text, char* startFrom, size_t size);
// Where a search starts: the start directory without its last character
// ("\tools\" -> "\tools", "\" -> "", the root of the current drive), or
// the drive itself ("c:") when the start directory is empty.
void SearchRoot(const char* startFrom, char driveLetter, char* root, size_t size);
// The text of the count field: "  %5d".
void FoundCountText(int found, char* text, size_t size);

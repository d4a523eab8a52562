// Where the installer copies to, where it copies from, and the directories
// it offers for zq.bat.
#pragma once

#include <cstddef>

constexpr int targetPathSize = 80;

// The installer's own directory (the source of the copy): the DOS path of
// the running program cut before its last backslash, at most 78
// characters. 0, or -1 when the program lies on no DOS drive.
int sourceDirectoryOf(const char* argv0, char* out, size_t outSize);

// The target as typed, made absolute and upper case: a directory that can
// be entered is taken whole; otherwise its parent is made absolute (or
// left as typed when it cannot be entered either) and the last component
// joined to it with one backslash.
void resolveTarget(const char* typed, char* out, size_t outSize);

// A directory and a name with one backslash between them, also after a
// root ("X:\"); cut to the buffer.
void joinDosPath(char* out, size_t outSize, const char* directory, const char* name);

// Whether two DOS directories are the same one, "A:" and "A:\" alike.
bool sameDirectory(const char* a, const char* b);

// The directories of PATH, one per line, in lower case, each line ended by
// a line feed: PATH's ';' list, or the host's ':' list with each entry by
// its DOS name (entries on no DOS drive left out). 0, or -1 without PATH.
int pathListText(const char* path, char* out, size_t outSize);

// What a path argument of COPY, MOVE, DEL, DIR, PRINT and EDIT names: an
// absolute directory and a name part (empty when the whole path is a
// directory). Resolving enters directories on the way; the caller changes
// back into the shell's working directory afterwards.
#pragma once

#include "platform/dos/dos.h"

struct ResolvedPath {
    char directory[dosMaxPath];  // absolute, or as written when it could not be entered
    char name[dosMaxPath];
};

// 0 when the directory is absolute, 1 when resolving stopped with the
// directory as written (a search in it then finds nothing).
int resolvePath(const char* argument, ResolvedPath* out);

// The directory, a backslash where it needs one, then the name ("*.*"
// for an empty name): the pattern a file loop searches.
void joinPath(const char* directory, const char* name, char* out, int size);

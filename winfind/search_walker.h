// The finder's search, one directory entry per step, so that the window
// stays responsive however large the tree. The hits come in the order of
// a depth-first search: for each directory its own files first (in the
// file system's order), then its subdirectories one after the other.
// Hidden and system entries are not searched.
#pragma once

#include "winshared/file_services.h"

#include <cstddef>

constexpr int SearchLevels = 64;
constexpr int PatternSize = 256;

struct SearchLevel {
    char directory[LongPathSize]; // lowercased, no trailing backslash
    int phase;                    // 0, 1: files; 2, 3: subdirectories
    int sawDirectory;
    EntryFind find;
};

struct SearchWalker {
    int depth; // -1 when the search has ended
    int subdirectories;
    char pattern[PatternSize];
    SearchLevel levels[SearchLevels];
};

// Starts a search of `root` ("" is the root of the current drive, "c:" a
// drive's root, "\tools" a directory of the current drive).
void SearchStart(SearchWalker* walker, const char* root, const char* pattern, int subdirectories);
// One step: 1 with a hit's line in `hit` (directory, backslash, name, all
// lowercased), 0 for a step without a hit, -1 when the search has ended.
int SearchStep(SearchWalker* walker, char* hit, size_t hitSize);
// Ends a search early, giving back its open searches.
void SearchStop(SearchWalker* walker);

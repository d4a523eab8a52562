// The stepwise walkers that copy and delete whole directory trees. Each
// step handles one directory entry; each level of the tree keeps its own
// open search, up to 32 levels (the start directory and 31 below it).
// Entries are reached by their own names, so that copies keep long names.
#pragma once

#include "winfiles/walk_report.h"
#include "winshared/file_services.h"

constexpr int WalkLevels = 32;
// Files are copied in blocks of this size.
constexpr size_t CopyBlockSize = (size_t)1 << 20;

struct FindRecord {
    EntryFind search;
    DirEntry entry;
};

struct DeleteWalker {
    int depth; // 0 at the start directory, -1 when finished
    int first; // set when a level was just entered
    FindRecord stack[WalkLevels];
    char directory[LongPathSize]; // the current directory, ending with a backslash
    WalkReport* report;
};

struct CopyWalker {
    int depth;
    int first;
    FindRecord stack[WalkLevels];
    char sourceRoot[LongPathSize];
    char targetRoot[LongPathSize];
    char relative[LongPathSize]; // begins and ends with a backslash
    WalkReport* report;
};

// One of each per program; one walk runs at a time.
extern DeleteWalker Deleter;
extern CopyWalker Copier;

// Returns 0 (and reports it) when the start directory is too long.
int DeleteWalkerStart(DeleteWalker* walker, const char* directory, WalkReport* report);
// 1 while there is more to do, 0 when the walk has finished.
int DeleteWalkerStep(DeleteWalker* walker);

// Creates the target root (it may exist already) and starts the walk.
int CopyWalkerStart(CopyWalker* walker, const char* sourceRoot, const char* targetRoot, WalkReport* report);
int CopyWalkerStep(CopyWalker* walker);
// Copies one file of the walk: its bytes, date and time, and attributes.
// Returns 0 (and reports it) when the file could not be copied whole; no
// incomplete copy is left.
int CopyOneFile(CopyWalker* walker, const FindRecord* record, const char* name);

// The name a walk uses for the entry just found: its own name, or its 8.3
// name when the own name cannot be spelt in the program's code page.
const char* WalkName(const FindRecord* record);

// Copies the bytes of an open file into another, through `buffer`. 1 when
// all went across, else 0 with `failedRead` telling which side failed.
int CopyContents(FileHandle source, FileHandle target, char* buffer, size_t bufferSize, int* failedRead);

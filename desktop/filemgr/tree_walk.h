// The resumable tree walk: one step at a time through a directory tree,
// with its own stack of DOS find records, so that a command can stop
// between any two steps. It deletes, counts, copies, moves or finds (the
// shell's FF) what lies below its top directory.
//
// Symbolic links on the host are never entered: a link to a directory is
// deleted as a name of its own, moved by rename on one drive, counted as
// a file, and left out of copies and finds. So a walk never leaves its
// tree and never loops.
#pragma once

#include "platform/dos/dos.h"

#include <cstdint>

enum WalkMode : int {
    walkDelete = 0,
    walkCount = 1,
    walkCopy = 2,
    walkMove = 3,
    walkFind = 4,
};

// The deepest nesting a DOS current directory allows.
constexpr int walkLevels = 32;
// Room for a DOS path and one more name; what DOS cannot reach fails there.
constexpr int walkPathSize = dosMaxPath + 16;
constexpr int walkSearchTextSize = 13;

struct TreeWalkState {
    DosFindData findStack[walkLevels];
    int16_t walkLevel;  // the record in use; -1 when the walk is finished
    int16_t newLevel;   // 1: the next step starts a directory with find first
    // The directory being walked, ending with a backslash while a level is
    // open. Delete, count and find: the full path ("C:\A\"). Copy and
    // move: the part below the source root ("\B\"), empty when the source
    // is a drive root.
    char relativePath[walkPathSize];
    // Copy and move: without a trailing backslash unless a drive root;
    // below a source that is a drive root the destination keeps one.
    char sourceRoot[dosMaxPath];
    char destinationRoot[dosMaxPath];
    bool sameDrive;  // move: source and destination on one drive
    // Count mode: what lies below the top directory, all levels.
    int32_t files;
    int32_t directories;
    int64_t bytes;
    // Find mode: the text a name must contain (empty: every file), paging
    // through the shell's pager, and the files printed.
    char searchText[walkSearchTextSize];
    bool paging;
    int32_t found;
};
extern TreeWalkState TreeWalk;

// Delete, count and find: the walk starts at a directory given with its
// trailing backslash ("C:\A\"); counters and the find count are cleared.
void startWalk(const char* directory);
// Copy and move: from the source directory into the destination
// directory (which the caller has created); trailing backslashes are
// dropped except a drive root's.
void startTreeCopy(const char* source, const char* destination);
// The shell's FF: every file below the directory whose name holds the
// text (cut to 12 characters; empty: any name).
void startFindWalk(const char* directory, const char* searchText, bool paging);

// One step. Non-zero when an operation failed (its message has been
// shown), a file to delete vanished, or in find mode the pager was told
// to stop. TreeWalk.walkLevel is -1 once the walk is done.
int walkStep(int mode);

enum WalkOutcome : int { walkCompleted = 0, walkFailed = 1, walkAborted = 2 };
// Runs a started walk to its end, checking for an abort key after every
// step.
int runWalk(int mode);

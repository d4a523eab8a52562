// The file manager's operations on one selected name, apart from the
// dialogs that ask for them: copy and move from the Source directory to
// the Destination directory, delete, create and rename.
#pragma once

#include "winfiles/walk_report.h"

// Copies (or moves) the entry `name` of `sourceDirectory` into
// `targetDirectory`, a directory as a whole tree. Returns 1 when the name
// is done (or there was nothing to do for it), 0 when the operation has to
// stop at this name: the source could not be read or the target not be
// written. The reason is in the report; no incomplete target is left, and
// a move keeps its source unless every part of it was copied.
int CopyName(const char* sourceDirectory, const char* targetDirectory, const char* name, int move,
             WalkReport* report);

// Deletes the entry `name` of `directory`, a directory with all it holds.
// What refuses to go (read-only files and the directories above them)
// stays.
void DeleteName(const char* directory, const char* name, WalkReport* report);

// Creates an empty file or a directory `name` in `directory` unless one of
// that name is there already. Returns 1 when it was created.
int CreateName(const char* directory, const char* name, int asDirectory);

// Renames `oldName` of `sourceDirectory` to `newName` in
// `targetDirectory` (on the same drive); never replaces an entry.
int RenameName(const char* sourceDirectory, const char* oldName, const char* targetDirectory, const char* newName);

// The bytes the count line of a dialog shows for a name: the size of a
// file, 0 for a directory or a name that is not there.
long long NameSize(const char* directory, const char* name);

// Reading a file into the editor's buffer and writing the buffer out.
#pragma once

#include <cstdint>

// The name shown for the file: what follows the last backslash of the
// editor's path, at most 15 characters; empty without a file.
extern char EditorShownName[16];
void setShownName(const char* path);

// How a load or a write is meant.
enum FileUse : int {
    fileRestore = 0,  // the buffer backup (or the file again) after a restart
    fileReal = 1,     // the user's open or save of the file itself
    fileLeaving = 2,  // the buffer backup as the desktop ends: no message, the desktop tells of a failure
};

// Loads the file (a missing one gives an empty buffer under its name).
// A real open makes the path the editor's, with its date, time and
// attributes, and enters it in the history; a restore keeps all of that
// and takes `modified` from the backup. 1 when loaded, 0 after message 5
// (a directory, a path too long) or 6 (larger than memory allows).
int loadFile(const char* path, int use);

// Writes the whole buffer to the file so that an interruption leaves the
// old content or the new. A real save puts the file's attributes back
// and clears `modified`. 1 when written, 0 after message 33 (or, for a
// backup, after a beep; before leaving, without a message) with the
// buffer as it was.
int writeBuffer(const char* path, int use);

// Date and time of the file as DOS finds it (mask 0x27): 1, or 0 when it
// is not there.
int findFileStamp(const char* path, int16_t* date, int16_t* time);

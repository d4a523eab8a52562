// The file loops of COPY, MOVE, DEL and PRINT: every directory entry of a
// pattern with the attribute mask read-only + archive (ordinary,
// read-only and archived files; no hidden, system or directory entries),
// in the order DOS returns them.
#pragma once

#include "platform/dos/dos.h"

struct FileLoop {
    DosFindData found;
    bool started;
};

// The next matching entry's name (found.name), false when none is left.
bool nextMatchingFile(FileLoop* loop, const char* pattern, uint8_t attributes);

constexpr uint8_t fileLoopAttributes = dosAttrReadOnly | dosAttrArchive;

/*
 * Turns a DOS find-first and find-next search into one repeated call, driven by a flag in the
 * caller's zeroed FileLoop.
 */
#include "desktop/shell/file_loop.h"

#include "console/guarded_files.h"

bool nextMatchingFile(FileLoop* loop, const char* pattern, uint8_t attributes) {
    if (!loop->started) {
        loop->started = true;
        return guardedFindFirst(pattern, &loop->found, attributes) == 0;
    }
    return guardedFindNext(&loop->found) == 0;
}

/*
 * Puts the path guard in front of DOS file calls and turns their error codes into -1 or false.
 * Opening for writing and opening a copy's destination each pair an open with a create that fails
 * on a taken name, and go round at most twice, so a name that appears or vanishes between the two
 * calls gets a second chance. Calls that take only a handle or a search result have no path to
 * check and go straight to DOS.
 */
#include "console/guarded_files.h"

#include "console/file_guard.h"

namespace {

uint8_t accessOf(int flags) {
    // The mask drops the create and truncate bits: 0x0301 leaves 1, which is fileWrite. A value
    // matching neither write mode opens for reading.
    int access = flags & fileAccessMask;
    return static_cast<uint8_t>(access == fileReadWrite ? dosOpenReadWrite
                                : access == fileWrite   ? dosOpenWrite
                                                        : dosOpenRead);
}

// Truncation is a write of no bytes at the start, as DOS does it; an
// existing file keeps its attributes, unlike a create over it.
bool prepareOpened(int handle, int flags) {
    int64_t position;
    if (flags & fileTruncate) {
        uint32_t done;
        if (dosSeek(handle, 0, dosSeekSet, &position) != dosOk || dosWrite(handle, "", 0, &done) != dosOk)
            return false;
    }
    // Comes after the cut, so with both flags the end is offset 0.
    if ((flags & fileAppend) && dosSeek(handle, 0, dosSeekEnd, &position) != dosOk) return false;
    return true;
}

}  // namespace

int guardedFindFirst(const char* path, DosFindData* result, uint8_t attributes) {
    if (guardRefuses(path, true)) return -1;
    return dosFindFirst(path, attributes, result) == dosOk ? 0 : -1;
}

int guardedFindNext(DosFindData* result) { return dosFindNext(result) == dosOk ? 0 : -1; }

int guardedFindFirstNames(const char* path, DosFindData* result, uint8_t attributes) {
    if (guardRefuses(path, true)) return -1;
    return dosFindFirstNames(path, attributes, result) == dosOk ? 0 : -1;
}

int guardedOpenRead(const char* path, int flags) {
    if (guardRefuses(path, true)) return -1;
    int handle;
    return dosOpen(path, accessOf(flags), &handle) == dosOk ? handle : -1;
}

int guardedOpenWrite(const char* path, int flags, int permissions) {
    if (guardRefuses(path, true)) return -1;
    // Only the write bit counts: 0x0100 gives read-only, 0x0180 gives 0. An existing file that is
    // merely opened keeps its own attributes.
    uint8_t attributes = (permissions & filePermitWrite) ? 0 : dosAttrReadOnly;
    int handle;
    if ((flags & fileCreate) && (flags & fileExclusive))
        return dosCreateNew(path, attributes, &handle) == dosOk ? handle : -1;
    // Open first, so that an existing file is never cut unless asked; a
    // create that finds the name taken meanwhile tries the open once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = dosOpen(path, accessOf(flags), &handle);
        if (rc == dosOk) {
            if (prepareOpened(handle, flags)) return handle;
            // prepareOpened leaves the handle open when it fails, and the caller sees only -1, so
            // it must be closed here.
            dosClose(handle);
            return -1;
        }
        // Only a missing file may lead to a create; any other error, or no fileCreate, ends the
        // call.
        if (rc != dosErrFileNotFound || !(flags & fileCreate)) return -1;
        rc = dosCreateNew(path, attributes, &handle);
        // A new file is empty, so there is nothing to cut and its start is also its end.
        if (rc == dosOk) return handle;
        if (rc != dosErrFileExists) return -1;
    }
    return -1;
}

int guardedOpenCopyDestination(const char* path, const char* source, bool* created) {
    *created = false;
    if (guardRefuses(path, true) || guardRefuses(source, true)) return -1;
    int handle;
    // Usually the name is new: create first, open only when it is taken.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = dosCreateCopyOf(path, source, 0, &handle);
        if (rc == dosOk) {
            *created = true;
            return handle;
        }
        if (rc != dosErrFileExists) return -1;
        rc = dosOpen(path, dosOpenWrite, &handle);
        if (rc == dosOk) return handle;
        // The name was taken at the create but gone at the open: only that case goes round again.
        if (rc != dosErrFileNotFound) return -1;
    }
    return -1;
}

int guardedDelete(const char* path) {
    if (guardRefuses(path, true)) return -1;
    return dosDelete(path) == dosOk ? 0 : -1;
}

int guardedGetAttributes(const char* path) {
    if (guardRefuses(path, true)) return -1;
    uint8_t attributes;
    // The unsigned byte widens to 0..255, so no attribute value can be mistaken for -1.
    return dosGetAttributes(path, &attributes) == dosOk ? attributes : -1;
}

int guardedSetAttributes(const char* path, uint8_t attributes) {
    if (guardRefuses(path, true)) return -1;
    return dosSetAttributes(path, attributes) == dosOk ? 0 : -1;
}

int guardedRename(const char* oldPath, const char* newPath) {
    if (guardRefuses(oldPath, true) || guardRefuses(newPath, true)) return -1;
    return dosRename(oldPath, newPath) == dosOk ? 0 : -1;
}

int guardedReplaceBegin(const char* path, uint32_t size) {
    if (guardRefuses(path, true)) return -1;
    int handle;
    return dosReplaceBegin(path, size, &handle) == dosOk ? handle : -1;
}

int guardedReplaceBeginQuick(const char* path, uint32_t size) {
    if (guardRefuses(path, true)) return -1;
    int handle;
    return dosReplaceBeginQuick(path, size, &handle) == dosOk ? handle : -1;
}

int guardedReplaceCommit(int handle) { return dosReplaceCommit(handle) == dosOk ? 0 : -1; }

void guardedReplaceAbandon(int handle) { dosReplaceAbandon(handle); }

bool guardedIsProgramFile(const char* path) {
    // Must be false rather than the usual -1, which would convert to true in a bool.
    if (guardRefuses(path, true)) return false;
    return dosIsExecutableFile(path);
}

#include "desktop/filemgr/file_ops.h"

#include "console/block_pool.h"
#include "console/guarded_files.h"
#include "console/input.h"
#include "console/messages.h"
#include "console/printer.h"
#include "desktop/filemgr/progress.h"
#include "platform/dos/dos.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t everyEntry = dosAttrReadOnly | dosAttrHidden | dosAttrSystem | dosAttrDirectory | dosAttrArchive;
constexpr uint8_t settableAttributes = dosAttrReadOnly | dosAttrHidden | dosAttrSystem | dosAttrArchive;
constexpr int32_t largestCopyBuffer = 8;

void failWith(int code) {
    redrawBehindForms();
    showMessage(code);
}

// The scratch region as the copy buffer: every free block, at most eight.
void growCopyBuffer() {
    int32_t blocks = poolFreeBlocks();
    if (blocks > largestCopyBuffer) blocks = largestCopyBuffer;
    if (blocks > Pool.size[regionScratch]) poolResize(regionScratch, blocks);
}

// The bytes the kernel could not move, through the buffer: 0, or the
// message code of the side that failed.
int copyThroughBuffer(int from, int to, uint64_t remaining) {
    uint8_t* buffer = poolRegionAddress(regionScratch);
    uint32_t bufferSize = static_cast<uint32_t>(poolRegionBytes(regionScratch));
    while (remaining > 0) {
        uint32_t piece = remaining < bufferSize ? static_cast<uint32_t>(remaining) : bufferSize;
        uint32_t got = 0;
        if (dosRead(from, buffer, piece, &got) != dosOk || got != piece) return messageCannotReadSource;
        uint32_t put = 0;
        if (dosWrite(to, buffer, piece, &put) != dosOk || put != piece) return messageCannotWriteDestination;
        remaining -= piece;
    }
    return 0;
}

// Every byte the source had when it was opened, the kernel's way where it
// can; the destination's size is checked at the end, so a copy that
// returns 0 is complete.
int copyContents(int from, int to) {
    int64_t size = 0;
    int64_t position = 0;
    if (dosSeek(from, 0, dosSeekEnd, &size) != dosOk || dosSeek(from, 0, dosSeekSet, &position) != dosOk)
        return messageCannotReadSource;
    uint64_t total = static_cast<uint64_t>(size);
    uint64_t moved = 0;
    int rc = dosCopyHandles(from, to, total, &moved);
    if (rc == dosErrDiskFull) return messageCannotWriteDestination;
    if (rc == dosOk && moved < total) return messageCannotReadSource;
    if (rc != dosOk) {
        int code = copyThroughBuffer(from, to, total - moved);
        if (code != 0) return code;
    }
    // Where the writing stands, not the end: a file written in place may
    // still hold its old, longer content beyond it until it is committed.
    int64_t written = 0;
    if (dosSeek(to, 0, dosSeekCurrent, &written) != dosOk || written != size) return messageCannotWriteDestination;
    return 0;
}

// The size of an open file, the handle left at its start; -1 when unknown.
int64_t openFileSize(int handle) {
    int64_t size = 0;
    int64_t start = 0;
    if (dosSeek(handle, 0, dosSeekEnd, &size) != dosOk || dosSeek(handle, 0, dosSeekSet, &start) != dosOk) return -1;
    return size;
}

// An existing destination keeps its content until the copy is whole: the
// copy goes to a replacement that takes its place only when it is
// complete, so a full disk or a failed read gives the old file back.
int beginReplacing(const char* destination, int from) {
    int64_t size = openFileSize(from);
    if (size < 0) return -1;
    uint32_t reserved = size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
    int to = guardedReplaceBegin(destination, reserved);
    if (to < 0) return -1;
    // Written anew from nothing, as a cut file is, so that a program
    // copied over a file stays a program.
    uint32_t none = 0;
    if (!dosReplaceIsInPlace(to)) dosWrite(to, "", 0, &none);
    return to;
}

int copyWithoutMessage(const char* source, const char* destination) {
    growCopyBuffer();
    DosFindData found;
    if (guardedFindFirst(source, &found, everyEntry) != 0) return messageCannotOpenSource;
    uint8_t attributes = found.attr;
    int from = guardedOpenRead(source, fileRead | fileBinary);
    if (from < 0) return messageCannotOpenSource;
    bool created = false;
    int to = guardedOpenCopyDestination(destination, source, &created);
    if (to < 0) {
        dosClose(from);
        // A read-only source reached under another name is no destination.
        return dosSameFile(source, destination) ? messageCopyOntoItself : messageCannotOpenDestination;
    }
    if (!created) {
        // Writing the destination would write the source when they are
        // one file (another drive letter, an alias, a link).
        bool itself = dosSameHandles(from, to);
        dosClose(to);
        to = itself ? -1 : beginReplacing(destination, from);
        if (to < 0) {
            dosClose(from);
            return itself ? messageCopyOntoItself : messageCannotOpenDestination;
        }
    }
    int code = copyContents(from, to);
    if (code == 0) {
        uint16_t date;
        uint16_t time;
        if (dosGetFileTime(from, &date, &time) == dosOk) dosSetFileTime(to, date, time);
    }
    dosClose(from);
    if (!created) {
        if (code != 0) {
            guardedReplaceAbandon(to);  // the old destination stays as it was
            return code;
        }
        if (guardedReplaceCommit(to) != 0) return messageCannotWriteDestination;
    } else {
        if (dosClose(to) != dosOk && code == 0) code = messageCannotWriteDestination;
        if (code != 0) {
            guardedDelete(destination);  // nothing half copied stays behind
            return code;
        }
    }
    // A new file already shows what most files have: archive alone.
    uint8_t wanted = attributes & settableAttributes;
    if (!created || wanted != dosAttrArchive) guardedSetAttributes(destination, wanted);
    return 0;
}

bool sameDrive(const char* a, const char* b) {
    char first[dosMaxPath];
    char second[dosMaxPath];
    if (dosTruename(a, first, sizeof first) != dosOk || dosTruename(b, second, sizeof second) != dosOk)
        return false;
    return first[0] == second[0];
}

// Read-only included; a link goes by itself, its target's attributes
// untouched. 0, or -1 when the file stays.
int removeQuietly(const char* path) {
    bool link = dosIsLink(path);
    int attributes = link ? -1 : guardedGetAttributes(path);
    if (!link) guardedSetAttributes(path, 0);
    if (guardedDelete(path) == 0) return 0;
    if (attributes >= 0) guardedSetAttributes(path, static_cast<uint8_t>(attributes) & settableAttributes);
    return -1;
}

// An existing destination of a move is set aside under a free name in its
// own directory until the move has succeeded, so a failed move gives it
// back. The name, or "" when there is none to keep.
struct KeptDestination {
    char path[dosMaxPath];
    char aside[dosMaxPath];
    uint8_t attributes;
};

void setAside(const char* destination, KeptDestination* kept) {
    kept->aside[0] = 0;
    DosFindData found;
    if (guardedFindFirst(destination, &found, everyEntry) != 0 || (found.attr & dosAttrDirectory)) return;
    kept->attributes = found.attr;
    std::snprintf(kept->path, sizeof kept->path, "%s", destination);
    char directory[dosMaxPath];
    std::snprintf(directory, sizeof directory, "%s", destination);
    char* cut = std::strrchr(directory, '\\');
    if (cut == nullptr) cut = std::strchr(directory, ':');
    if (cut != nullptr) cut[1] = 0;
    else directory[0] = 0;
    for (int n = 0; n < 100; ++n) {
        char candidate[dosMaxPath];
        int length = std::snprintf(candidate, sizeof candidate, "%s$VM%05d.$$$", directory, n);
        if (length >= static_cast<int>(sizeof candidate)) break;
        if (guardedFindFirst(candidate, &found, everyEntry) == 0) continue;
        if (guardedRename(destination, candidate) == 0) {
            std::memcpy(kept->aside, candidate, sizeof candidate);
            return;
        }
        break;
    }
    removeQuietly(destination);  // no room to keep it: overwritten as asked
}

void giveBack(const KeptDestination& kept) {
    if (!kept.aside[0]) return;
    guardedDelete(kept.path);
    if (guardedRename(kept.aside, kept.path) == 0) guardedSetAttributes(kept.path, kept.attributes & settableAttributes);
}

void dropKept(const KeptDestination& kept) {
    if (kept.aside[0]) removeQuietly(kept.aside);
}

constexpr int printerWaits = 20;
constexpr int byteAttempts = 3;
constexpr uint32_t printPiece = 256;
constexpr uint8_t formFeed = 0x0C;

enum PrintOutcome : int { printDone = 0, printAborted = 1, printStopped = -1 };

// Waits for the printer to answer: printDone when it is ready,
// printStopped on an abort key, or message 17 after 20 waits.
int waitForPrinter(int port) {
    showProgressText("Initializing printer");
    for (int waits = 0;; ++waits) {
        if (printerInitialise(port) == 0) return printDone;
        if (abortKeyPending()) return printStopped;
        if (waits == printerWaits) return messagePrinterTimeout;
        delayLong();
    }
}

// One byte, tried again after a failure: 0 sent, 1 an abort key came (the
// last attempt's success in *sent), or message 17 after three failures.
int sendByte(int port, uint8_t c, bool* sent) {
    for (int attempt = 0; attempt < byteAttempts; ++attempt) {
        *sent = printerWriteCharacter(port, c) == 0;
        if (abortKeyPending()) return 1;
        if (*sent) return 0;
    }
    return messagePrinterTimeout;
}

int printContents(const char* path, int port) {
    DosFindData found;
    if (guardedFindFirst(path, &found, everyEntry) != 0) return messageCannotOpenSource;
    int handle = guardedOpenRead(path, fileRead | fileBinary);
    if (handle < 0) return messageCannotOpenSource;
    const char* slash = std::strrchr(path, '\\');
    const char* shown = slash != nullptr ? slash + 1 : path;
    int64_t size = 0;
    int64_t position = 0;
    if (dosSeek(handle, 0, dosSeekEnd, &size) != dosOk || dosSeek(handle, 0, dosSeekSet, &position) != dosOk) {
        dosClose(handle);
        return messageCannotReadSource;
    }
    uint8_t* piece = poolRegionAddress(regionScratch);
    int64_t printed = 0;
    while (printed < size) {
        uint32_t want = size - printed < printPiece ? static_cast<uint32_t>(size - printed) : printPiece;
        uint32_t got = 0;
        if (dosRead(handle, piece, want, &got) != dosOk || got != want) {
            dosClose(handle);
            return messageCannotReadSource;
        }
        char text[80];
        std::snprintf(text, sizeof text, "Printed %lld bytes of %s", static_cast<long long>(printed), shown);
        showProgressText(text);
        for (uint32_t i = 0; i < got; ++i) {
            bool sent = false;
            int rc = sendByte(port, piece[i], &sent);
            if (rc == 1) {
                if (sent) printerWriteCharacter(port, formFeed);
                dosClose(handle);
                return printAborted;
            }
            if (rc != 0) {
                dosClose(handle);
                return rc;
            }
        }
        printed += got;
    }
    dosClose(handle);
    printerWriteCharacter(port, formFeed);
    return printDone;
}

}  // namespace

int copyFile(const char* source, const char* destination) {
    int code = copyWithoutMessage(source, destination);
    poolResize(regionScratch, 1);
    if (code == 0) return 0;
    failWith(code);
    return 1;
}

int moveFile(const char* source, const char* destination) {
    DosFindData found;
    bool across = !sameDrive(source, destination);
    if (guardedFindFirst(source, &found, everyEntry) != 0) {
        // Nothing to move: the destination stays as it is.
        if (across) return copyFile(source, destination);
        failWith(messageCannotRename);
        return 1;
    }
    if (dosSameFile(source, destination)) {
        failWith(messageRenameOntoItself);
        return 1;
    }
    KeptDestination kept;
    setAside(destination, &kept);
    if (across) {
        if (copyFile(source, destination) != 0) {
            giveBack(kept);
            return 1;
        }
        dropKept(kept);
        // The copy is complete and checked; only now may the source go
        // (one that someone else removed meanwhile is gone all the same).
        return deleteFile(source) == 1 ? 1 : 0;
    }
    if (guardedRename(source, destination) != 0) {
        giveBack(kept);
        failWith(messageCannotRename);
        return 1;
    }
    dropKept(kept);
    return 0;
}

int deleteFile(const char* path) {
    DosFindData found;
    if (guardedFindFirst(path, &found, everyEntry) != 0) return messageCannotDelete;
    if (removeQuietly(path) == 0) return 0;
    failWith(messageCannotDelete);
    return 1;
}

int printFile(const char* path, int port) {
    redrawBehindForms();
    int rc = waitForPrinter(port);
    if (rc == printStopped) return 1;
    if (rc == printDone) rc = printContents(path, port);
    // The job ends with the file, so a sink such as lp prints it now.
    printerRelease(port);
    if (rc == printDone || rc == printAborted) return 0;
    failWith(rc);
    return 1;
}

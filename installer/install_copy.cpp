/*
 * Copies one file at a time through a shared buffer, which reserveCopyBuffer must have obtained
 * first. The contents go over in chunks, then the date and time, and the attributes last, after
 * the close. Once the destination is open, a failed read, write or close deletes it, so no partial
 * file stays behind.
 */
#include "installer/install_copy.h"

#include "console/guarded_files.h"
#include "platform/pc/pc.h"

namespace {

uint8_t* Buffer = nullptr;

// Every attribute a file may carry: a source is found however it is marked.
constexpr uint8_t anyFile = dosAttrReadOnly | dosAttrHidden | dosAttrSystem | dosAttrArchive;

// Closes both handles before deleting, and hands the result back so that a failing step can leave
// in one return.
int failCopy(int source, int destination, const char* destinationPath, int result) {
    dosClose(source);
    dosClose(destination);
    guardedDelete(destinationPath);
    return result;
}

}  // namespace

int reserveCopyBuffer() {
    Buffer = static_cast<uint8_t*>(pcFarReserve(copyBufferSize));
    return Buffer != nullptr ? 0 : -1;
}

uint8_t* copyBuffer() { return Buffer; }

int copyFileContents(const char* sourcePath, const char* destinationPath) {
    DosFindData entry;
    if (guardedFindFirst(sourcePath, &entry, anyFile) != 0) return copyCannotAccessSource;
    int source = guardedOpenRead(sourcePath, fileRead | fileBinary);
    if (source < 0) return copyCannotAccessSource;
    int destination =
        guardedOpenWrite(destinationPath, fileWrite | fileCreate | fileTruncate | fileBinary, filePermitReadWrite);
    if (destination < 0) {
        dosClose(source);
        return copyCannotCreateDestination;
    }
    // The directory entry's size is clamped to 31 bits; the handle knows
    // the whole length, and every byte is copied.
    int64_t size = 0, start = 0;
    // The first seek yields the length and the second returns to the start for reading. An empty
    // file gives 0 and skips the loop.
    if (dosSeek(source, 0, dosSeekEnd, &size) != dosOk || dosSeek(source, 0, dosSeekSet, &start) != dosOk)
        return failCopy(source, destination, destinationPath, copyCannotReadSource);
    for (int64_t left = size; left > 0;) {
        uint32_t chunk = left > copyBufferSize ? copyBufferSize : static_cast<uint32_t>(left);
        uint32_t got = 0, put = 0;
        if (dosRead(source, Buffer, chunk, &got) != dosOk || got != chunk)
            return failCopy(source, destination, destinationPath, copyCannotReadSource);
        // A full disk can show as a short count without an error, so the count is compared too.
        if (dosWrite(destination, Buffer, chunk, &put) != dosOk || put != chunk)
            return failCopy(source, destination, destinationPath, copyCannotWriteDestination);
        left -= chunk;
    }
    uint16_t date = 0, time = 0;
    if (dosGetFileTime(source, &date, &time) == dosOk) dosSetFileTime(destination, date, time);
    dosClose(source);
    if (dosClose(destination) != dosOk) {
        guardedDelete(destinationPath);
        return copyCannotWriteDestination;
    }
    // The mask keeps only the four file attributes of the source's entry.
    guardedSetAttributes(destinationPath, entry.attr & anyFile);
    return copyDone;
}

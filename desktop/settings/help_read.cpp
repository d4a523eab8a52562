/*
 * Loads the index or one topic of vesk.hlp into the scratch region and reports a result code,
 * which helpTextFor turns into something to show. The index and the text use the same buffer one
 * after the other, so the entry is copied out before the text replaces it. Call helpTextFor before
 * anything else uses the scratch region, as it returns a pointer into it.
 */
#include "desktop/settings/help_read.h"

#include "console/block_pool.h"
#include "console/guarded_files.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_state.h"

#include <cstdio>
#include <cstring>

// helpTextFor indexes this by result code, so the order must follow the codes.
const char* const HelpResultTexts[helpResultCount] = {
    "",
    "Cannot allocate memory for help screen\r\n",
    "Cannot find help file vesk.hlp\r\n",
    "Error reading help file vesk.hlp\r\n",
    "Help for current topic is not defined\r\n",
};

namespace {

void helpFilePath(char* out, size_t size) {
    size_t n = std::strlen(HomeDirectory);
    const char* separator = (n > 0 && HomeDirectory[n - 1] == '\\') ? "" : "\\";
    std::snprintf(out, size, "%s%svesk.hlp", HomeDirectory, separator);
}

// Reads exactly `count` bytes at `offset`: 0, or -1.
int readAt(int handle, uint32_t offset, void* buffer, uint32_t count) {
    int64_t position = 0;
    if (dosSeek(handle, offset, dosSeekSet, &position) != 0 || position != offset) return -1;
    uint32_t done = 0;
    if (dosRead(handle, buffer, count, &done) != 0 || done != count) return -1;
    return 0;
}

}  // namespace

// Grows the region only when it is empty and looks up its address on each call. Null means there
// is no pool or no room.
char* helpBuffer() {
    if (Pool.base == nullptr) return nullptr;
    if (Pool.size[regionScratch] < 1 && poolResize(regionScratch, 1) != 0) return nullptr;
    return reinterpret_cast<char*>(poolRegionAddress(regionScratch));
}

const char* helpTextFor(int result) {
    if (result == helpTopicRead) {
        const char* buffer = helpBuffer();
        return buffer != nullptr ? buffer : "";
    }
    // A code outside the table is reported as a read error.
    return result > 0 && result < helpResultCount ? HelpResultTexts[result] : HelpResultTexts[helpShortRead];
}

int helpRead(int topic) {
    char* buffer = helpBuffer();
    if (buffer == nullptr) return helpNoBuffer;
    std::memset(buffer, 0, helpIndexSize);
    char path[96];
    helpFilePath(path, sizeof path);
    int handle = guardedOpenRead(path, fileRead | fileBinary);
    if (handle < 0) return helpNoFile;
    if (readAt(handle, 0, buffer, helpIndexSize) != 0) {
        dosClose(handle);
        std::memset(buffer, 0, helpIndexSize);
        return helpShortRead;
    }
    // Topic -1 asks for the index alone: the buffer then holds raw entries, not text, and
    // StatusText is untouched.
    if (topic == -1) {
        dosClose(handle);
        return helpTopicRead;
    }
    HelpIndexEntry entry;
    bool found = false;
    for (int i = 0; i < helpIndexEntries && !found; i++) {
        std::memcpy(&entry, buffer + i * sizeof entry, sizeof entry);
        // Number 0 marks an empty entry, so asking for topic 0 finds nothing. If a number occurs
        // twice, the first entry wins.
        found = entry.topic != 0 && entry.topic == topic;
    }
    if (!found) {
        dosClose(handle);
        return helpNotDefined;
    }
    // The title may fill its 32 bytes without a NUL in a damaged file.
    char title[helpTitleSize];
    std::memcpy(title, entry.title, helpTitleSize - 1);
    title[helpTitleSize - 1] = 0;
    // The title is set before the text is read, so it stays on the status line even when that read
    // fails.
    std::snprintf(StatusText, sizeof StatusText, "%s", title);
    // A text must lie past the index and fit the buffer with its NUL.
    std::memset(buffer, 0, helpIndexSize);
    int result = helpTopicRead;
    // The length is tested before the read so that the buffer cannot overflow: 3999 bytes fill
    // places 0 to 3998 and leave the last for the NUL.
    if (entry.offset < helpIndexSize || entry.length > helpMaxTextLength ||
        readAt(handle, entry.offset, buffer, entry.length) != 0) {
        std::memset(buffer, 0, helpIndexSize);
        result = helpShortRead;
    }
    dosClose(handle);
    buffer[entry.length <= helpMaxTextLength ? entry.length : 0] = 0;
    return result;
}

// One entry of the file manager's listing: a 60-byte record in the block
// pool's file-list region. The records of one listing lie back to back:
// the path entries (the root, then each directory down to the listed
// one), the subdirectories of the listed directory by name, then its
// files in the sort order.
#pragma once

#include "console/block_pool.h"
#include "desktop/filemgr/listing_line.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct FileEntry {
    int16_t marked;      // 1 when the file is selected (files only)
    // 0 a file; in the directory pane the depth: 1 the root, 2..depth the
    // path, depth + 1 a subdirectory of the listed directory.
    int16_t level;
    uint8_t attributes;  // files only, as the rest up to text
    uint16_t time;
    uint16_t date;
    int32_t size;
    // A file's listing line; a directory's bare name ("\" for the root).
    char text[listingLineLength + 1];
};
#pragma pack(pop)

static_assert(sizeof(FileEntry) == fileRecordSize);
static_assert(offsetof(FileEntry, marked) == 0);
static_assert(offsetof(FileEntry, level) == 2);
static_assert(offsetof(FileEntry, attributes) == 4);
static_assert(offsetof(FileEntry, time) == 5);
static_assert(offsetof(FileEntry, date) == 7);
static_assert(offsetof(FileEntry, size) == 9);
static_assert(offsetof(FileEntry, text) == 13);

// Entry i of the listing (no bounds check: i < listCount).
inline FileEntry* fileEntryAt(int32_t i) {
    return reinterpret_cast<FileEntry*>(poolRegionAddress(regionFileList)) + i;
}

// Blocks the region needs for n entries, as the listing grows and shrinks.
constexpr int32_t fileListBlocksFor(int32_t entries) { return entries * fileRecordSize / poolBlockSize + 1; }

/*
 * Keeps four regions back to back in one stretch of memory, so resizing one slides those after it.
 * poolInit comes first; the text and file-list operations size their region through poolResize and
 * shift bytes inside it. An address in a region goes stale once an earlier region is resized.
 */
#include "console/block_pool.h"

#include <cstring>

BlockPool Pool;

namespace {

// Leaves at least one spare byte: 0 to 3999 bytes take 1 block, 4000 take 2.
int32_t blocksFor(int32_t bytes) { return bytes / poolBlockSize + 1; }

}  // namespace

void poolInit(uint8_t* base, int32_t blockCount) {
    Pool.base = base;
    Pool.blockCount = blockCount;
    for (int r = 0; r < poolRegionCount; r++) {
        Pool.start[r] = r;
        Pool.size[r] = 1;
    }
}

// Scratch lies last, so its own blocks count as free: a pool of 100 blocks just initialised gives
// 100 - 3 = 97.
int32_t poolFreeBlocks() { return Pool.blockCount - Pool.start[regionScratch]; }

uint8_t* poolRegionAddress(int region) { return Pool.base + static_cast<int64_t>(Pool.start[region]) * poolBlockSize; }

uint8_t* poolBlockAddress(int32_t block) { return Pool.base + static_cast<int64_t>(block) * poolBlockSize; }

int32_t poolRegionBytes(int region) { return Pool.size[region] * poolBlockSize; }

int poolResize(int region, int32_t blocks) {
    if (region < 0 || region >= poolRegionCount || blocks < 0) return 1;
    int32_t used = Pool.start[regionScratch] + Pool.size[regionScratch];
    int32_t free = Pool.blockCount - used;
    // The region's own blocks count too: with 10 blocks and four regions of 1, free is 6 and one
    // region may reach 7.
    if (blocks > free + Pool.size[region]) return 1;
    int32_t delta = blocks - Pool.size[region];
    if (delta == 0) return 0;
    // The later regions move with their contents; memmove copies in the
    // safe direction whatever the overlap, so the last region moves first
    // when growing and the first when shrinking, as their order requires.
    if (delta > 0) {
        for (int i = poolRegionCount - 1; i > region; i--)
            std::memmove(poolBlockAddress(Pool.start[i] + delta), poolBlockAddress(Pool.start[i]),
                         static_cast<size_t>(Pool.size[i]) * poolBlockSize);
    } else {
        for (int i = region + 1; i < poolRegionCount; i++)
            std::memmove(poolBlockAddress(Pool.start[i] + delta), poolBlockAddress(Pool.start[i]),
                         static_cast<size_t>(Pool.size[i]) * poolBlockSize);
    }
    // The starts change only now because the moves above read the old ones.
    for (int i = region + 1; i < poolRegionCount; i++) Pool.start[i] += delta;
    Pool.size[region] = blocks;
    return 0;
}

// Success is 1 here, unlike poolResize's 0. The gap keeps its old bytes until the caller fills it.
int poolOpenGap(int32_t usedLength, int32_t offset, int32_t count) {
    int32_t want = blocksFor(usedLength + count);
    if (want != Pool.size[regionText] && poolResize(regionText, want) != 0) return 0;
    uint8_t* text = poolRegionAddress(regionText);
    std::memmove(text + offset + count, text + offset, static_cast<size_t>(usedLength - offset));
    return 1;
}

void poolCloseGap(int32_t usedLength, int32_t offset, int32_t count) {
    uint8_t* text = poolRegionAddress(regionText);
    // Close up before shrinking: the resize slides later regions over the blocks given up, which
    // may still hold the end of the text.
    std::memmove(text + offset, text + offset + count, static_cast<size_t>(usedLength - offset - count));
    poolResize(regionText, blocksFor(usedLength - count));
}

int poolInsertRecord(int32_t index, int32_t count, const void* record) {
    // count is the number before the insert: 66 records become 67 * 60 = 4020 bytes, so 2 blocks.
    int32_t want = blocksFor((count + 1) * fileRecordSize);
    if (want != Pool.size[regionFileList] && poolResize(regionFileList, want) != 0) return 1;
    poolInsertRecordInPlace(index, count, record);
    return 0;
}

// index may equal count, which shifts nothing and appends.
void poolInsertRecordInPlace(int32_t index, int32_t count, const void* record) {
    uint8_t* records = poolRegionAddress(regionFileList);
    std::memmove(records + (index + 1) * fileRecordSize, records + index * fileRecordSize,
                 static_cast<size_t>(count - index) * fileRecordSize);
    std::memcpy(records + index * fileRecordSize, record, fileRecordSize);
}

void poolDeleteRecord(int32_t index, int32_t count) {
    uint8_t* records = poolRegionAddress(regionFileList);
    std::memmove(records + index * fileRecordSize, records + (index + 1) * fileRecordSize,
                 static_cast<size_t>(count - index - 1) * fileRecordSize);
    poolResize(regionFileList, blocksFor((count - 1) * fileRecordSize));
}

// The block pool: far memory cut into 4000-byte blocks and shared by four
// regions that lie back to back from block 0 and grow and shrink with
// their contents kept.
//   region 0  text: the editor's buffer (gap operations below)
//   region 1  copy: the editor's copy buffer
//   region 2  file list: 60-byte file-manager records
//   region 3  scratch: pick lists, help text, copy and print buffers
#pragma once

#include <cstdint>

constexpr int32_t poolBlockSize = 4000;
constexpr int poolRegionCount = 4;
constexpr int32_t fileRecordSize = 60;

enum PoolRegion : int { regionText = 0, regionCopy = 1, regionFileList = 2, regionScratch = 3 };

struct BlockPool {
    uint8_t* base;
    int32_t blockCount;
    int32_t start[poolRegionCount];
    int32_t size[poolRegionCount];
};
extern BlockPool Pool;

void poolInit(uint8_t* base, int32_t blockCount);
// 0 when region r now has n blocks, 1 when refused (nothing changed).
int poolResize(int region, int32_t blocks);
// Blocks region 3 may grow to.
int32_t poolFreeBlocks();
uint8_t* poolRegionAddress(int region);
uint8_t* poolBlockAddress(int32_t block);
int32_t poolRegionBytes(int region);

// Region 0 as a text with a used length L: make room for c bytes at
// offset o (0 on failure, else 1), or take c bytes out at o.
int poolOpenGap(int32_t usedLength, int32_t offset, int32_t count);
void poolCloseGap(int32_t usedLength, int32_t offset, int32_t count);

// Region 2 as k records of 60 bytes: insert at index i (0 ok, 1 refused),
// insert where room is known to exist, delete at i.
int poolInsertRecord(int32_t index, int32_t count, const void* record);
void poolInsertRecordInPlace(int32_t index, int32_t count, const void* record);
void poolDeleteRecord(int32_t index, int32_t count);

/*
 * Checks a pool of equal blocks divided into regions that lie back to back: text, copy, file list
 * and, last, scratch. Resizing a region shifts those behind it, so an address must be fetched
 * again after a resize. The layout lives in the global Pool, which poolInit() sets up anew over
 * each test's own memory.
 */
#include "console/block_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class Pool10 : public testing::Test {
protected:
    std::vector<uint8_t> memory = std::vector<uint8_t>(10 * poolBlockSize);
    void SetUp() override { poolInit(memory.data(), 10); }
    void fillRegion(int r, uint8_t value) { std::memset(poolRegionAddress(r), value, poolRegionBytes(r)); }
};

TEST_F(Pool10, RegionZeroGrowsToSevenBlocksAndNoFurther) {
    EXPECT_EQ(poolFreeBlocks(), 7);
    // The three other regions keep one block each, so 10 - 3 = 7 is the most the text can have.
    // poolResize() returns 1 on failure, leaving the layout alone, and 0 on success.
    EXPECT_EQ(poolResize(regionText, 8), 1);
    EXPECT_EQ(Pool.size[regionText], 1);
    EXPECT_EQ(Pool.start[regionScratch], 3);
    EXPECT_EQ(poolResize(regionText, 7), 0);
    EXPECT_EQ(Pool.start[regionScratch], 9);
    EXPECT_EQ(poolFreeBlocks(), 1);
}

TEST_F(Pool10, GrowingMovesTheLaterRegionsWithTheirContents) {
    fillRegion(regionCopy, 0x11);
    fillRegion(regionFileList, 0x22);
    fillRegion(regionScratch, 0x33);
    uint8_t* before = poolRegionAddress(regionCopy);
    ASSERT_EQ(poolResize(regionText, 3), 0);
    // Two more blocks of 4000 bytes in front move it by 8000.
    EXPECT_EQ(poolRegionAddress(regionCopy), before + 8000);
    for (int r = 1; r <= 3; r++) {
        uint8_t* p = poolRegionAddress(r);
        // Region r was filled with 0x11 times r, so bytes from a neighbour would show.
        for (int i = 0; i < poolBlockSize; i++) ASSERT_EQ(p[i], 0x11 * r) << r << " " << i;
    }
    ASSERT_EQ(poolResize(regionText, 1), 0);
    for (int r = 1; r <= 3; r++) {
        EXPECT_EQ(Pool.start[r], r);
        uint8_t* p = poolRegionAddress(r);
        for (int i = 0; i < poolBlockSize; i++) ASSERT_EQ(p[i], 0x11 * r) << r << " " << i;
    }
}

TEST_F(Pool10, TheScratchRegionResizesInPlace) {
    uint8_t* scratch = poolRegionAddress(regionScratch);
    EXPECT_EQ(poolResize(regionScratch, 7), 0);
    EXPECT_EQ(poolRegionAddress(regionScratch), scratch);
    EXPECT_EQ(poolResize(regionScratch, 8), 1);
}

TEST_F(Pool10, GapsOpenAndCloseInTheText) {
    uint8_t* text = poolRegionAddress(regionText);
    std::memcpy(text, "hello world", 11);
    // Arguments are the text's length, the position and the gap's size. Unlike poolResize(), 1
    // means success here.
    ASSERT_EQ(poolOpenGap(11, 5, 6), 1);
    text = poolRegionAddress(regionText);
    std::memcpy(text + 5, ", dear", 6);
    EXPECT_EQ(std::memcmp(text, "hello, dear world", 17), 0);
    poolCloseGap(17, 5, 6);
    EXPECT_EQ(std::memcmp(text, "hello world", 11), 0);
    // A gap that needs more blocks than exist fails and changes nothing.
    EXPECT_EQ(poolOpenGap(11, 0, 8 * poolBlockSize), 0);
    EXPECT_EQ(Pool.size[regionText], 1);
}

TEST_F(Pool10, FileRecordsInsertAndDeleteWithResizing) {
    uint8_t record[fileRecordSize];
    int count = 0;
    for (int i = 0; i < 100; i++) {
        std::memset(record, i, sizeof record);
        // The count passed is the one before the insertion, and likewise before the deletion
        // below.
        ASSERT_EQ(poolInsertRecord(0, count++, record), 0) << i;  // newest first
    }
    // 100 * 60 / 4000 + 1 = 2 blocks.
    EXPECT_EQ(Pool.size[regionFileList], 100 * 60 / 4000 + 1);
    uint8_t* records = poolRegionAddress(regionFileList);
    EXPECT_EQ(records[0], 99);
    EXPECT_EQ(records[99 * fileRecordSize], 0);
    poolDeleteRecord(0, count--);
    EXPECT_EQ(poolRegionAddress(regionFileList)[0], 98);
    EXPECT_EQ(Pool.size[regionFileList], 98 * 60 / 4000 + 1);
}

}  // namespace

/*
 * Checks what the drive, directory and file lists hold, which line starts out selected, and how
 * far listing gets when memory is short. Tests build host directories and open the picker through
 * look(), which reads the lists in one step and cancels. Host directories have no fixed order, so
 * names are compared sorted, while special entries are checked by their place. The memory tests
 * squeeze the pool by growing the text region and must shrink it again afterwards.
 */
#include "picker_fixture.h"

#include "console/block_pool.h"
#include "desktop/filemgr/picker.h"
#include "platform/dos/dos.h"

#include <algorithm>
#include <cstring>

namespace {

class Lists : public PickerTest {
protected:
    // Leaves the scratch region room for `blocks` blocks at most, by
    // growing the text region over the rest.
    static void leaveFreeBlocks(int blocks) {
        // Leaves `blocks` + 2 blocks outside the text region: for 3 free blocks it takes
        // blockCount - 5. The second check confirms that the pool counts the same number free.
        ASSERT_EQ(poolResize(regionText, Pool.blockCount - 3 - (blocks - 1)), 0);
        ASSERT_EQ(poolFreeBlocks(), blocks);
    }
    void TearDown() override {
        // Shrinks the text region even after a test that failed half-way, and does so while the
        // desktop and its pool are still running.
        poolResize(regionText, 1);
        PickerTest::TearDown();
    }
};

using Lines = std::vector<std::string>;

Lines sorted(Lines v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Runs the picker in a mode from a path, looks at it once, cancels.
void look(int mode, const char* start, std::function<void()> check) {
    // The check is captured by value, so the queued step owns its copy. The step must be queued
    // before runPicker(), which does not return until the Esc.
    PickerTest::then([check] {
        check();
        PickerTest::key(keyEsc);
    });
    char path[pickerPathSize];
    std::strcpy(path, start);
    EXPECT_EQ(runPicker(mode, path, nullptr), 0);
}

TEST_F(Lists, TheDriveListNamesThePresentDrivesWithTheCurrentOneSelected) {
    look(pickDirectory, "", [] {
        // The fixture also names Z: but gives it no directory, and the list must leave it out.
        EXPECT_EQ(lines(4), (Lines{"c:", "d:"}));
        EXPECT_EQ(selectedLine(4), "c:");
    });
    look(pickDirectory, "D:\\", [] { EXPECT_EQ(selectedLine(4), "d:"); });
    // Drive 3 is D:, counted from 0 for A:. An empty start path then has to follow the current
    // drive.
    dosSetDrive(3);
    look(pickDrive, "", [] {
        EXPECT_EQ(lines(4), (Lines{"c:", "d:"}));
        EXPECT_EQ(selectedLine(4), "d:");
    });
}

TEST_F(Lists, TheDirectoryListOfARootStartsWithABackslash) {
    makeDirectory(driveC, "ONE");
    makeDirectory(driveC, "TWO");
    makeFile(driveC, "FILE.TXT");
    look(pickFile, "C:\\", [] {
        Lines dirs = lines(5);
        // The size is asserted first because the lines below index the vector and step past its
        // first element.
        ASSERT_EQ(dirs.size(), 3u);
        EXPECT_EQ(dirs[0], "\\");
        EXPECT_EQ(sorted(Lines(dirs.begin() + 1, dirs.end())), (Lines{"ONE", "TWO"}));
        EXPECT_EQ(selectedLine(5), "\\");
        EXPECT_EQ(lines(6), (Lines{"FILE.TXT"}));
    });
    // Hidden entries are listed too, as the file manager lists them.
    makeFile(driveC, ".hidden");
    makeDirectory(driveC, ".cache");
    look(pickFile, "C:\\", [] {
        // One more than before in both lists: the backslash and three directories, and two files.
        EXPECT_EQ(lines(5).size(), 4u);
        EXPECT_EQ(lines(6).size(), 2u);
    });
}

TEST_F(Lists, BelowARootTheDotEntriesComeFirstAndTheParentIsSelected) {
    makeDirectory(driveC, "SUB/INNER");
    makeFile(driveC, "SUB/A.TXT");
    makeFile(driveC, "SUB/B.DOC");
    look(pickFile, "C:\\SUB", [] {
        // One subdirectory is enough here, so the whole list can be compared in order without
        // sorting.
        EXPECT_EQ(lines(5), (Lines{".", "..", "INNER"}));
        EXPECT_EQ(selectedLine(5), "..");
        EXPECT_EQ(sorted(lines(6)), (Lines{"A.TXT", "B.DOC"}));
        EXPECT_EQ(selectedLine(6), lines(6)[0]);
    });
}

TEST_F(Lists, ADirectoryWithoutFilesListsOneEmptyItem) {
    makeDirectory(driveC, "EMPTY");
    look(pickFile, "C:\\EMPTY", [] { EXPECT_EQ(lines(6), (Lines{""})); });
}

TEST_F(Lists, TheProgramPickerListsProgramsOnly) {
    // EXEC.DOC begins like a program's extension but does not end in one, and the directory
    // TOOLS.EXE matches by name. Neither may appear among the programs.
    for (const char* name : {"SETUP.EXE", "README.TXT", "RUN.COM", "GO.BAT", "EXEC.DOC"}) makeFile(driveC, name);
    makeDirectory(driveC, "TOOLS.EXE");
    look(pickProgram, "C:\\", [] { EXPECT_EQ(sorted(lines(6)), (Lines{"GO.BAT", "RUN.COM", "SETUP.EXE"})); });
    look(pickFile, "C:\\", [] { EXPECT_EQ(lines(6).size(), 5u); });
}

TEST_F(Lists, ASearchSpecificationServesTheNextPickerOnly) {
    for (const char* name : {"A.TXT", "B.TXT", "C.DOC"}) makeFile(driveC, name);
    setPickerSearchSpec("*.TXT");
    look(pickFile, "C:\\", [] { EXPECT_EQ(sorted(lines(6)), (Lines{"A.TXT", "B.TXT"})); });
    // The second run gets no specification and lists three files again, so the first run used it
    // up.
    look(pickFile, "C:\\", [] { EXPECT_EQ(lines(6).size(), 3u); });
    setPickerSearchSpec("*.XYZ");
    look(pickFileHere, "C:\\", [] { EXPECT_EQ(lines(6), (Lines{""})); });
}

TEST_F(Lists, TheChooserOffersSubdirectoriesAndTheDirectoryItself) {
    makeDirectory(driveC, "SUB/ONE");
    makeDirectory(driveC, "SUB/TWO");
    makeDirectory(driveC, "OTHER");
    makeFile(driveC, "SUB/FILE.TXT");
    setPickerTitle("Wipe out dir?");
    // This mode shows directories in field 6, the files list. At a root the entry for the
    // directory itself comes last; below a root it comes first.
    look(pickDirectoryChooser, "C:\\", [] {
        Lines items = lines(6);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items.back(), "<root>");
        EXPECT_EQ(sorted(Lines(items.begin(), items.end() - 1)), (Lines{"OTHER", "SUB"}));
    });
    look(pickDirectoryChooser, "C:\\SUB", [] {
        Lines items = lines(6);
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0], "<current>");
        EXPECT_EQ(sorted(Lines(items.begin() + 1, items.end())), (Lines{"ONE", "TWO"}));
    });
    makeDirectory(driveD, "LEAF");
    look(pickDirectoryChooser, "D:\\LEAF", [] { EXPECT_EQ(lines(6), (Lines{"<current>"})); });
}

// The lists have a column of their own after them; the bar shows there
// when a list has more lines than rows.
TEST_F(Lists, AScrollBarAppearsWhenAListOutgrowsItsRows) {
    char name[16];
    // Twelve directories and the backslash make 13 lines, too many for 10 rows but not for the 20
    // rows of the fifty-line screen.
    for (int i = 0; i < 12; i++) {
        std::snprintf(name, sizeof name, "D%02d", i);
        makeDirectory(driveC, name);
    }
    then([] {
        EXPECT_TRUE(field(5)->data.list->scrollBar);
        EXPECT_FALSE(field(4)->data.list->scrollBar);
        EXPECT_FALSE(field(6)->data.list->scrollBar);
        EXPECT_EQ(selectedLine(5), "\\");
        // The directory list starts at column 9 and is 14 wide, so its bar is at column 23. Row 5
        // + 9 is the last of its ten rows.
        clickForm(9 + 14, 5 + 9);  // the bar's bottom arrow
    });
    then([] {
        EXPECT_EQ(field(5)->data.list->position.selected, 1);
        key(keyEsc);
    });
    char path[pickerPathSize] = "C:\\";
    runPicker(pickFile, path, nullptr);
    useFiftyLines();
    look(pickFile, "C:\\", [] { EXPECT_FALSE(field(5)->data.list->scrollBar); });
}

TEST_F(Lists, TheScratchRegionGrowsWhileThePickerIsOpen) {
    // The region takes what is free up to 8 blocks, so 3 gives 3 and 9 gives 8. A freeBlocks of 0
    // means that the pool is left as it is, not that it is full.
    struct Case {
        int freeBlocks;
        int whileOpen;
    } cases[] = {{0, 8}, {3, 3}, {1, 1}, {8, 8}, {9, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeBlocks);
        if (c.freeBlocks > 0) leaveFreeBlocks(c.freeBlocks);
        look(pickFile, "", [&] { EXPECT_EQ(Pool.size[regionScratch], c.whileOpen); });
        EXPECT_EQ(Pool.size[regionScratch], 1);
        poolResize(regionText, 1);
    }
}

// Where a list's text ends in the scratch region, and where it ended
// before its last line.
struct Extent {
    int32_t end, beforeLast;
};

// Offsets count from the region's start. A text ending at 2001 whose last line is "D0123" ended at
// 2001 - 5 - 1 = 1995 before that line and its separator. The list must have at least one line.
Extent extentOf(int value) {
    const char* text = PickerTest::field(value)->data.list->text;
    const char* region = reinterpret_cast<const char*>(poolRegionAddress(regionScratch));
    int32_t end = static_cast<int32_t>(text - region + std::strlen(text));
    Lines all = PickerTest::lines(value);
    return {end, end - static_cast<int32_t>(all.back().size()) - 1};
}

TEST_F(Lists, ListingStopsWhereTheScratchRegionRunsOut) {
    char name[16];
    // Directory names take 6 bytes with their separator, 2400 in all, and file names 10 bytes,
    // 4000 in all. Neither list fits its share of a single 4000-byte block.
    for (int i = 0; i < 400; i++) {
        std::snprintf(name, sizeof name, "D%04d", i);
        makeDirectory(driveC, name);
    }
    for (int i = 0; i < 400; i++) {
        std::snprintf(name, sizeof name, "F%04d.TXT", i);
        makeFile(driveC, name);
    }
    ASSERT_NO_FATAL_FAILURE(leaveFreeBlocks(1));
    look(pickFile, "C:\\", [] {
        ASSERT_EQ(poolRegionBytes(regionScratch), 4000);
        Extent dirs = extentOf(5);
        // The two checks pin the stop to one line: directories go on while more than 2000 bytes
        // are left, and the line that brings the rest to 2000 or less is the last. Files follow
        // the same rule with 20 bytes.
        EXPECT_LE(4000 - dirs.end, 2000);
        EXPECT_GT(4000 - dirs.beforeLast, 2000);
        Extent files = extentOf(6);
        EXPECT_LE(4000 - files.end, 20);
        EXPECT_GT(4000 - files.beforeLast, 20);
        EXPECT_LT(lines(5).size(), 401u);
        EXPECT_LT(lines(6).size(), 400u);
    });
    // With eight blocks everything fits.
    poolResize(regionText, 1);
    look(pickFile, "C:\\", [] {
        // 401 lines are the 400 directories and the root's backslash.
        EXPECT_EQ(lines(5).size(), 401u);
        EXPECT_EQ(lines(6).size(), 400u);
    });
}

}  // namespace

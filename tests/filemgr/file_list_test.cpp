// The listing of a directory: its order under every sort key and
// direction, the path entries, patches, and the status line.
#include "tests/filemgr/filemgr_fixture.h"

#include "console/block_pool.h"
#include "console/paths.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/filemgr/file_list.h"
#include "platform/dos/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

// Helpers for tests that keep their files in C:\LIST. The test must make that directory first,
// since opening an output file does not create its parent.
class FileList : public FileManagerTest {
protected:
    // A file of that size written at that local time.
    void makeTimedFile(const std::string& name, size_t size, int year, int month, int day, int hour, int minute) {
        makeFile(driveC, "list/" + name, std::string(size, 'x'));
        struct tm local = {};
        local.tm_year = year - 1900;
        // Months count from 0 here, so June, given as 6, is stored as 5. The negative tm_isdst
        // below makes mktime find out whether summer time held, so the file keeps the hour the
        // test asked for.
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_isdst = -1;
        // Only the modification time is set; UTIME_OMIT leaves the access time as it is.
        struct timespec times[2] = {{0, UTIME_OMIT}, {mktime(&local), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (driveC + "/list/" + name).c_str(), times, 0), 0);
    }
    static std::vector<std::string> fileNames() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < fileCount(); i++) {
            // Twelve characters for an 8.3 name with its dot, and one for the terminator.
            char name[13];
            shortName(fileAt(i)->text, name);
            out.push_back(name);
        }
        return out;
    }
    static std::vector<std::string> directoryTexts() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < dirCount(); i++) out.push_back(fileEntryAt(i)->text);
        return out;
    }
};

// The five files are chosen to collide: A and B share a size, A and D share a full time stamp, and
// B has their date but a later hour. Each key therefore has to fall back on the name somewhere,
// except the name itself.
TEST_F(FileList, EveryKeyAndDirection) {
    makeDirectory(driveC, "list");
    makeTimedFile("b.txt", 100, 1995, 6, 1, 23, 0);
    makeTimedFile("a.txt", 100, 1995, 6, 1, 1, 0);
    makeTimedFile("readme", 50, 1990, 1, 1, 12, 0);
    makeTimedFile("c.bat", 300, 2001, 1, 1, 0, 0);
    makeTimedFile("d.bat", 5, 1995, 6, 1, 1, 0);
    // A mode is a key plus, for descending, sortDescending. Each descending row is the exact
    // mirror of the row above it, ties included: by size 5, 50, 100 (A), 100 (B), 300 becomes 300,
    // 100 (B), 100 (A), 50, 5.
    struct Case {
        int mode;
        std::vector<std::string> order;
    } cases[] = {
        {sortByName, {"A.TXT", "B.TXT", "C.BAT", "D.BAT", "README"}},
        {sortByName + sortDescending, {"README", "D.BAT", "C.BAT", "B.TXT", "A.TXT"}},
        // No extension first; ties by name.
        {sortByExtension, {"README", "C.BAT", "D.BAT", "A.TXT", "B.TXT"}},
        {sortByExtension + sortDescending, {"B.TXT", "A.TXT", "D.BAT", "C.BAT", "README"}},
        // Equal sizes by name, reversed when descending.
        {sortBySize, {"D.BAT", "README", "A.TXT", "B.TXT", "C.BAT"}},
        {sortBySize + sortDescending, {"C.BAT", "B.TXT", "A.TXT", "README", "D.BAT"}},
        // 23:00 after 01:00 of the same day; equal stamps by name.
        {sortByTime, {"README", "A.TXT", "D.BAT", "B.TXT", "C.BAT"}},
        {sortByTime + sortDescending, {"C.BAT", "B.TXT", "D.BAT", "A.TXT", "README"}},
    };
    for (const Case& k : cases) {
        Settings->fileSortMode = static_cast<int16_t>(k.mode);
        listDirectory("C:\\LIST");
        EXPECT_EQ(fileNames(), k.order) << "listed, mode " << k.mode;
        // The same order when the listing is sorted again from another one.
        Settings->fileSortMode = static_cast<int16_t>((k.mode + 3) % 8);
        // The key is the mode modulo 4, so adding 3 gives another key whatever the mode: 6 becomes
        // 1, and 1 becomes 4. The second sort thus starts from an order made by a different key.
        resortFiles();
        Settings->fileSortMode = static_cast<int16_t>(k.mode);
        resortFiles();
        EXPECT_EQ(fileNames(), k.order) << "re-sorted, mode " << k.mode;
    }
}

// The order the insertion at arrival gives, written out as its rule says:
// each new entry goes before the first one that should come after it.
std::vector<std::string> insertionOrder(const std::vector<FileEntry>& arrivals, int mode) {
    std::vector<FileEntry> list;
    for (const FileEntry& entry : arrivals) {
        size_t at = 0;
        for (; at < list.size(); at++) {
            // Swapping the two sides for descending modes reverses the name tie as well as the
            // key. With A (100 bytes) listed and B (100 bytes) arriving, left is B and right is A;
            // the sizes tie, B's text is greater, and B goes in before A.
            const FileEntry& left = mode >= sortDescending ? entry : list[at];
            const FileEntry& right = mode >= sortDescending ? list[at] : entry;
            int order = 0;
            switch (mode % 4) {
            // The extension is read straight from the formatted line, where it starts at offset 9.
            case sortByExtension: order = std::memcmp(left.text + 9, right.text + 9, 4); break;
            case sortBySize: order = left.size < right.size ? -1 : left.size > right.size; break;
            case sortByTime:
                // A DOS date holds year, month and day from the high bits down, and a DOS time
                // holds hour, minute and second likewise, so plain number comparison is
                // chronological.
                order = left.date != right.date ? (left.date < right.date ? -1 : 1)
                                                : (left.time < right.time ? -1 : left.time > right.time);
                break;
            // Sorting by name leaves the order at 0, and the text comparison below decides alone.
            default: break;
            }
            if (order > 0) break;
            // The text begins with the name, so comparing the whole line breaks ties by name
            // first.
            if (order == 0 && std::memcmp(left.text, right.text, 46) > 0) break;
        }
        list.insert(list.begin() + static_cast<long>(at), entry);
    }
    std::vector<std::string> names;
    for (const FileEntry& entry : list) names.push_back(std::string(entry.text, 12));
    return names;
}

// Checks all eight modes against the model on a few hundred files. Sizes from 0 to 3, two years
// and three hours leave many files equal under each key but the name, which is where a wrong tie
// rule would show.
TEST_F(FileList, SameOrderAsInsertionAtArrival) {
    makeDirectory(driveC, "list");
    // The fixed seed lets a failure be repeated with the same build.
    std::mt19937 random(12);
    const char* extensions[] = {"", ".A", ".TXT", ".BAT", ".C"};
    for (int i = 0; i < 300; i++) {
        std::string name = "F" + std::to_string(random() % 100000) + extensions[random() % 5];
        // A name drawn twice is skipped, so 300 is the upper limit of the file count and not the
        // exact number.
        if (exists(driveC, "list/" + name)) continue;
        makeTimedFile(name, random() % 4, 2000 + static_cast<int>(random() % 2), 1, 1,
                      static_cast<int>(random() % 3), 0);
    }
    // Repeated numbers do no harm here, because the directory is made with mkdir -p.
    for (int i = 0; i < 20; i++) makeDirectory(driveC, "list/D" + std::to_string(random() % 1000));
    std::vector<FileEntry> arrivals;
    DosFindData found;
    for (int rc = dosFindFirst("C:\\LIST\\*.*", 0x37, &found); rc == dosOk; rc = dosFindNext(&found)) {
        // The search returns directories too, but the model orders files only.
        if (found.attr & dosAttrDirectory) continue;
        FileEntry entry{};
        entry.size = static_cast<int32_t>(found.size);
        entry.date = found.date;
        entry.time = found.time;
        char line[47];
        // The program's own formatter makes the text, so the model compares the same characters as
        // the listing does.
        formatListingLine(found, line);
        std::memcpy(entry.text, line, sizeof line);
        arrivals.push_back(entry);
    }
    for (int mode = 0; mode < 8; mode++) {
        Settings->fileSortMode = static_cast<int16_t>(mode);
        listDirectory("C:\\LIST");
        std::vector<std::string> shown;
        for (int32_t i = 0; i < fileCount(); i++) shown.push_back(std::string(fileAt(i)->text, 12));
        EXPECT_EQ(shown, insertionOrder(arrivals, mode)) << "mode " << mode;
        std::vector<std::string> directories = directoryTexts();
        // The first two entries are the root and LIST, which follow the path and not the alphabet.
        // The subdirectories after them stay in ascending name order even in the descending modes.
        EXPECT_TRUE(std::is_sorted(directories.begin() + 2, directories.end())) << "mode " << mode;
    }
}

// The list holds the path from the root down, then the subdirectories, then the files: four, two
// and one here, which makes the listCount of 7. Subdirectories are one level deeper than the
// directory listed.
TEST_F(FileList, PathEntriesThenSubdirectories) {
    makeDirectory(driveC, "a/b/c/zeta");
    makeDirectory(driveC, "a/b/c/alpha");
    makeFile(driveC, "a/b/c/file.txt");
    listDirectory("C:\\A\\B\\C");
    EXPECT_STREQ(Settings->fileManagerPath, "C:\\A\\B\\C");
    EXPECT_EQ(FileManager.depth, 4);
    EXPECT_EQ(directoryTexts(), (std::vector<std::string>{"\\", "A", "B", "C", "ALPHA", "ZETA"}));
    std::vector<int> levels;
    for (int32_t i = 0; i < dirCount(); i++) levels.push_back(fileEntryAt(i)->level);
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5, 5}));
    // The cursor rests on the directory being listed, C, the last of the four path entries.
    EXPECT_EQ(FileManager.views[paneDirectories].cursor, 3);
    EXPECT_EQ(FileManager.pane, paneDirectories);
    EXPECT_EQ(fileCount(), 1);
    EXPECT_EQ(FileManager.listCount, 7);

    listDirectory("C:\\");
    EXPECT_EQ(directoryTexts(), (std::vector<std::string>{"\\", "A"}));
    EXPECT_EQ(FileManager.depth, 1);

    // A path that cannot be entered, a directory removed while it was
    // listed among them, lists the nearest directory above it that can.
    listDirectory("C:\\A\\NOWHERE");
    EXPECT_STREQ(Settings->fileManagerPath, "C:\\A");
    // A drive without a path stands for the current directory of that drive, still the root on D:.
    listDirectory("D:");
    EXPECT_STREQ(Settings->fileManagerPath, "D:\\");
    // The cursor counts rows of the drive pane, where D: is second, while dosGetDrive counts from
    // A: as 0, so 2 is C:.
    EXPECT_EQ(FileManager.views[paneDrives].cursor, 1);
    EXPECT_EQ(dosGetDrive(), 2) << "the process stays on its drive";
}

// Another program removes the directory being listed (and more): listing
// it again, or its drive, lists the nearest directory still there, on the
// same drive.
TEST_F(FileList, ADirectoryThatVanishedGivesWayToTheNearestAbove) {
    // In the second row only the drive is named. Its current directory is C:\A\B\C\D, and with C
    // removed the climb passes D and C and ends at C:\A\B.
    struct Case {
        const char* removed;  // below drive C:
        const char* listed;
        const char* shown;
    } cases[] = {
        {"a/b/c", "C:\\A\\B\\C", "C:\\A\\B"},
        {"a/b/c", "C:", "C:\\A\\B"},
        {"a", "C:\\A\\B\\C", "C:\\"},
        {"a/b", "C:\\A\\B\\C\\D", "C:\\A"},
    };
    for (const Case& k : cases) {
        makeDirectory(driveC, "a/b/c/d");
        makeFile(driveC, "a/b/kept.txt");
        // Listed from D:, which is put back: C: keeps C:\A\B\C\D current.
        ASSERT_EQ(changeDriveAndDirectory("D:\\"), 0);
        listDirectory("C:\\A\\B\\C\\D");
        // The removal goes through the shell, so the program gets no word of it before the next
        // listing.
        ASSERT_EQ(std::system(("rm -rf '" + driveC + "/" + k.removed + "'").c_str()), 0);
        listDirectory(k.listed);
        EXPECT_STREQ(Settings->fileManagerPath, k.shown) << k.removed << " " << k.listed;
        EXPECT_EQ(FileManager.views[paneDrives].cursor, 0) << k.removed << " " << k.listed;
        ASSERT_EQ(std::system(("rm -rf '" + driveC + "/a'").c_str()), 0);
    }
}

// A full listing would need 202 entries: the root, MANY and 200 files. With room for 199 the last
// three files are left out, and what did fit stays usable.
TEST_F(FileList, ListingStopsWhereTheRegionCannotGrow) {
    makeDirectory(driveC, "many");
    for (int i = 0; i < 200; i++) makeFile(driveC, "many/f" + std::to_string(1000 + i) + ".txt");
    // Leave the file list three blocks: room for 199 entries.
    int32_t spare = Pool.blockCount - (Pool.start[regionScratch] + Pool.size[regionScratch]);
    // Text takes all the free blocks but two; those and the one the file list already has make
    // three.
    ASSERT_EQ(poolResize(regionText, Pool.size[regionText] + spare - 2), 0);
    listDirectory("C:\\MANY");
    EXPECT_EQ(Pool.size[regionFileList], 3);
    EXPECT_EQ(FileManager.listCount, 199);
    EXPECT_EQ(fileCount(), 197) << "the root and MANY come first";
    poolResize(regionText, 1);
}

// The sizes add up to 1000, and the two marked files to 100 + 250 = 350.
TEST_F(FileList, StatusLineAndSingleTarget) {
    makeDirectory(driveC, "list");
    const int sizes[] = {100, 250, 300, 150, 200};
    for (int i = 0; i < 5; i++) makeFile(driveC, "list/f" + std::to_string(i), std::string(sizes[i], 'x'));
    Settings->fileSortMode = sortByName;
    listDirectory("C:\\LIST");
    FileManager.views[paneFiles].cursor = 2;
    // The result counts files from 1, so cursor 2 gives 3. That leaves 0 free to mean that there
    // is no single target, as when two files are marked.
    EXPECT_EQ(singleTarget(), 3);
    fileAt(0)->marked = 1;
    fileAt(1)->marked = 1;
    EXPECT_EQ(singleTarget(), 0);
    updateStatusLine();
    EXPECT_STREQ(FileManager.statusLine, "Selected: 2 file(s) from 5    Size: 350 bytes out of 1000");
    Settings->fileSortMode = sortBySize + sortDescending;
    // By falling size the order is f2, f1, f4, f3, f0, so the marked files move from rows 0 and 1
    // to rows 4 and 1.
    resortFiles();
    updateStatusLine();
    EXPECT_STREQ(FileManager.statusLine, "Selected: 2 file(s) from 5    Size: 350 bytes out of 1000")
        << "marks stay with their files";
    EXPECT_EQ(FileManager.views[paneFiles].cursor, 0);
}

// The patches change the list in memory alone: Z and B are never made on disk, and M stays there
// after its entry is removed.
TEST_F(FileList, PatchesKeepTheListingWhole) {
    makeDirectory(driveC, "top/m");
    makeFile(driveC, "top/a.txt", "a");
    makeFile(driveC, "top/b.txt", "b");
    Settings->fileSortMode = sortByName;
    listDirectory("C:\\TOP");
    ASSERT_EQ(insertDirectoryEntry("Z"), 0);
    // B comes after Z but must land before M, so an insertion has to find its sorted place.
    ASSERT_EQ(insertDirectoryEntry("B"), 0);
    EXPECT_EQ(directoryTexts(), (std::vector<std::string>{"\\", "TOP", "B", "M", "Z"}));
    // The index counts the path entries as well: root, TOP, B, M.
    EXPECT_EQ(findSubdirectory("M"), 3);
    removeDirectoryEntry(findSubdirectory("M"));
    removeDirectoryEntry(1);  // a path entry never goes
    EXPECT_EQ(directoryTexts(), (std::vector<std::string>{"\\", "TOP", "B", "Z"}));
    removeFileEntry(0);
    EXPECT_EQ(fileCount(), 1);
    // Four directory entries and B.TXT, which is now file 0.
    EXPECT_EQ(FileManager.listCount, 5);
    makeFile(driveC, "top/b.txt", "grown");
    fileAt(0)->marked = 1;
    // A refresh reads the size again from disk, now the 5 bytes of "grown", and takes the mark
    // off.
    refreshEntry(0, "C:\\TOP\\B.TXT");
    int32_t size = fileAt(0)->size;  // the record is packed: read by value
    int16_t marked = fileAt(0)->marked;
    EXPECT_EQ(size, 5);
    EXPECT_EQ(marked, 0);
}

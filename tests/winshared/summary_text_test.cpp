/*
 * Checks the totals of a directory listing and the lines and dialog text made from them. Entry
 * builds a listing record and Summarize feeds a series of them through SummaryStart and
 * SummaryAddEntry, in that order. The formatting functions then read the finished summary. Free
 * and total disk bytes do not come from the entries, so the tests put them in by hand.
 */
#include "winshared/listing_logic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

static DirEntry Entry(const char* name, unsigned attrib, int32_t size)
{
    // Zeroing the record first matters because strncpy adds no terminator to a name that fills its
    // limit. The last byte is never written and so stays zero.
    DirEntry entry = {};
    strncpy(entry.name, name, sizeof entry.name - 1);
    entry.attrib = (uint8_t)attrib;
    entry.size = size;
    return entry;
}

static DirectorySummary Summarize(const std::vector<DirEntry>& entries)
{
    DirectorySummary summary;
    // The summary is uninitialised until this call, so it has to come before the first entry is
    // added.
    SummaryStart(&summary);
    for (const DirEntry& entry : entries)
        SummaryAddEntry(&summary, &entry);
    return summary;
}

TEST(Summary, CountsFilesAndSubdirectoriesWithoutDotEntries)
{
    // The dot entries are not counted, so the first case has 3 directories, and its bytes are 1000
    // + 234 = 1234. Two files of 2000000000 bytes stop at the 32-bit maximum, which fills the
    // seven-column field and runs up against the dash. That dash is a separator and not a sign.
    struct Case {
        const char* what;
        std::vector<DirEntry> entries;
        const char* line1;
    } cases[] = {
        {"subdirectory",
         {Entry(".", 0x10, 0), Entry("..", 0x10, 0), Entry("A.TXT", 0x20, 1000), Entry("B", 0x10, 0),
          Entry("C.EXE", 0x20, 234), Entry("D", 0x10, 0), Entry("E", 0x10, 0)},
         "2 File(s) 3 Dir(s) -   1234 Bytes"},
        {"drive root", {Entry("DOS", 0x10, 0), Entry("UTIL", 0x10, 0), Entry("WIN", 0x10, 0)},
         "0 File(s) 3 Dir(s) -      0 Bytes"},
        {"empty subdirectory", {Entry(".", 0x10, 0), Entry("..", 0x10, 0)}, "0 File(s) 0 Dir(s) -      0 Bytes"},
        {"many bytes", {Entry("A", 0x20, 2000000000), Entry("B", 0x20, 2000000000)},
         "2 File(s) 0 Dir(s) -2147483647 Bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectorySummary summary = Summarize(c.entries);
        char text[PaneLineSize];
        SummaryPaneLine1(&summary, text, sizeof text);
        EXPECT_STREQ(c.line1, text);
    }
}

TEST(Summary, FreeSpaceLineUsesThousandByteKilobytes)
{
    // The division is by 1000 and drops the rest: 1999999 gives 1999, and 999 gives 0. The last
    // case has a quotient that does not fit in 32 bits.
    struct Case {
        uint64_t free;
        const char* text;
    } cases[] = {
        {1999999, "1999 KB Free"}, {999, "0 KB Free"}, {1000, "1 KB Free"}, {5000000000000ull, "5000000000 KB Free"},
    };
    for (const Case& c : cases) {
        DirectorySummary summary;
        SummaryStart(&summary);
        // Set after SummaryStart so that the start cannot overwrite it.
        summary.freeBytes = c.free;
        char text[PaneLineSize];
        SummaryPaneLine2(&summary, text, sizeof text);
        EXPECT_STREQ(c.text, text);
    }
}

TEST(Summary, StatisticsTextCarriesAllFiveFigures)
{
    // The file sizes add up to 1512, and the directory counts as a subdirectory but not as a file.
    // Both disk figures use the same division by 1000 as the pane line.
    DirectorySummary summary = Summarize({Entry("A.TXT", 0x20, 1500), Entry("B.TXT", 0x20, 12), Entry("S", 0x10, 0)});
    summary.freeBytes = 1999999;
    summary.diskBytes = 4000000;
    char text[StatisticsSize];
    SummaryStatisticsText(&summary, text, sizeof text);
    EXPECT_STREQ("\n Number of Files in Directory     :\t2 File(s) \n\n Number of SubDirs in Directory:\t1 Subdir(s) "
                 "\n\n Number of Bytes in Directory   :\t1512 Bytes \n\n Number of KBs Free on Disk\t :\t1999 KB \n\n"
                 " Size of Disk in KBs (Total)\t :\t4000 KB",
                 text);
}

TEST(Summary, PatternAddsABackslashBelowTheRootOnly)
{
    char pattern[ListPathSize + 8];
    // The root brings its own backslash. Adding another would give c:\\*.*.
    SummaryPattern("c:\\", pattern, sizeof pattern);
    EXPECT_STREQ("c:\\*.*", pattern);
    SummaryPattern("c:\\dos", pattern, sizeof pattern);
    EXPECT_STREQ("c:\\dos\\*.*", pattern);
}

// The 46-character listing line and the short name rebuilt from it.
#include "desktop/filemgr/listing_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Builds find records by hand, formats each into a listing line and compares it with the exact
// text expected. The formatter and the name reader are tested apart first, on much the same lines,
// so a failure tells which of the two is wrong. A last test sends names through both and wants
// them back unchanged. The tests need no drive and no file manager state, just the two functions
// and buffers of their own.
DosFindData record(const char* name, uint8_t attributes, uint32_t size, uint16_t date, uint16_t time) {
    DosFindData found{};
    // At most one byte less than the field is copied. The record starts out zeroed, so the byte
    // left over ends the name even when it is too long.
    std::memcpy(found.name, name, std::strlen(name) < sizeof found.name ? std::strlen(name) : sizeof found.name - 1);
    found.attr = attributes;
    found.size = size;
    found.date = date;
    found.time = time;
    return found;
}

std::string lineOf(const DosFindData& found) {
    char line[listingLineLength + 1];
    // The filler makes a column that the formatter leaves unwritten show up as '#' in the
    // comparison, where a zeroed buffer could hide it.
    std::memset(line, '#', sizeof line);
    formatListingLine(found, line);
    return std::string(line, std::strlen(line));
}

}  // namespace

// The times cover both ends of the 12-hour clock: hour 0 gives 12:00a, hour 12 gives 12:59p and
// hour 14 gives 2:05p. The year keeps its last two digits, so 2107 shows as 07.
TEST(ListingLine, Columns) {
    struct Case {
        DosFindData found;
        const char* line;
    } cases[] = {
        {record("README.TXT", dosAttrArchive, 1234, dosPackDate(1994, 3, 7), dosPackTime(14, 5, 0)),
         "README   TXT      1234  03-07-94   2:05p  a   "},
        {record("CONFIG", dosAttrReadOnly | dosAttrHidden | dosAttrSystem | dosAttrArchive, 0,
                dosPackDate(2001, 12, 31), dosPackTime(0, 0, 0)),
         "CONFIG               0  12-31-01  12:00a  ashr"},
        {record("ABCDEFGH.EXE", 0, 7, dosPackDate(1980, 1, 1), dosPackTime(12, 59, 58)),
         "ABCDEFGH EXE         7  01-01-80  12:59p      "},
        {record("SUB", dosAttrDirectory, 0, dosPackDate(2024, 6, 15), dosPackTime(23, 0, 0)),
         "SUB          <DIR>      06-15-24  11:00p      "},
        {record(".", dosAttrDirectory, 0, dosPackDate(2000, 2, 29), dosPackTime(11, 30, 0)),
         ".            <DIR>      02-29-00  11:30a      "},
        {record("..", dosAttrDirectory | dosAttrHidden, 0, dosPackDate(2107, 12, 31), dosPackTime(1, 2, 0)),
         "..           <DIR>      12-31-07   1:02a    h "},
        // Nine digits fill the field; ten take one of its two blanks.
        {record("NINE.BIN", 0, 999999999, dosPackDate(1999, 9, 9), dosPackTime(9, 9, 0)),
         "NINE     BIN 999999999  09-09-99   9:09a      "},
        {record("BIG.ISO", dosAttrArchive, 0x7FFFFFFF, dosPackDate(2010, 10, 10), dosPackTime(10, 10, 0)),
         "BIG      ISO 2147483647 10-10-10  10:10a  a   "},
        {record("A.B", dosAttrSystem, 1, dosPackDate(1985, 5, 5), dosPackTime(5, 5, 0)),
         "A        B           1  05-05-85   5:05a   s  "},
    };
    for (const Case& k : cases) {
        std::string line = lineOf(k.found);
        EXPECT_EQ(line, k.line) << k.found.name;
        EXPECT_EQ(line.size(), static_cast<size_t>(listingLineLength)) << k.found.name;
    }
}

// The name is eight columns, a blank and three columns of extension, so thirteen bytes hold the
// longest result with its dot and the end. A line cut off after the extension still works, and an
// empty line gives an empty name. "." and ".." come back without a further dot.
TEST(ListingLine, ShortNameFromTheNameColumns) {
    struct Case {
        const char* line;
        const char* name;
    } cases[] = {
        {"README   TXT      1234  03-07-94   2:05p  a   ", "README.TXT"},
        {"CONFIG               0  12-31-01  12:00a  ashr", "CONFIG"},
        {"ABCDEFGH EXE         7  01-01-80  12:59p      ", "ABCDEFGH.EXE"},
        {"A        B           1  05-05-85   5:05a   s  ", "A.B"},
        {".            <DIR>      02-29-00  11:30a      ", "."},
        {"..           <DIR>      12-31-07   1:02a    h ", ".."},
        {"X~1      TXT", "X~1.TXT"},
        {"", ""},
    };
    for (const Case& k : cases) {
        char name[13];
        std::memset(name, '#', sizeof name);
        shortName(k.line, name);
        EXPECT_STREQ(name, k.name) << '"' << k.line << '"';
    }
}

TEST(ListingLine, ShortNameGivesBackTheFoundName) {
    const char* names[] = {"A", "A.B", "AB.CD", "ABCDEFGH", "ABCDEFGH.IJK", "LONGNA~1.TXT", "$ZQ.BAT", "_", "X.Y"};
    for (const char* n : names) {
        char line[listingLineLength + 1];
        formatListingLine(record(n, 0, 0, dosPackDate(1990, 1, 1), 0), line);
        char name[13];
        shortName(line, name);
        EXPECT_STREQ(name, n);
    }
}

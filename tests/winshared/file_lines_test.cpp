/*
 * Checks how a directory entry becomes a line of the file list: which entries are listed, with
 * which text and icon, in the short and the long form. Entries are made in memory by a helper that
 * packs their date and time the DOS way, so the expected texts also depend on PackDosDate and
 * PackDosTime. The packing of dates is then checked by itself at both ends of its range.
 */
#include "winshared/listing_logic.h"

#include <gtest/gtest.h>

#include <cstring>

static DirEntry Entry(const char* name, unsigned attrib, int32_t size, int year, int month, int day, int hour,
                      int minute)
{
    // Zeroing the entry first keeps the name terminated, since the copy below leaves the last byte
    // alone.
    DirEntry entry = {};
    strncpy(entry.name, name, sizeof entry.name - 1);
    entry.attrib = (uint8_t)attrib;
    entry.size = size;
    entry.date = PackDosDate(year, month, day);
    entry.time = PackDosTime(hour, minute, 0);
    return entry;
}

TEST(FormatFileLine, LongFormLaysOutNameSizeDateAndTime)
{
    struct Case {
        DirEntry entry;
        const char* text;
    } cases[] = {
        {Entry("README.TXT", 0x20, 1234, 1994, 5, 7, 15, 5), "readme.txt       1234  5-07-94  3:05pm"},
        {Entry("A.B", 0x20, 0, 1994, 5, 7, 0, 7), "a.b                 0  5-07-94 12:07am"},
        {Entry("NOON.DAT", 0x20, 7, 1999, 11, 30, 12, 30), "noon.dat            7 11-30-99 12:30pm"},
        {Entry("LATE.LOG", 0x21, 1234567, 2001, 12, 31, 23, 59), "late.log      1234567 12-31-101 11:59pm"},
        {Entry("TOOLS", 0x10, 0, 1980, 1, 1, 9, 0), "tools                  1-01-80  9:00am"},
        {Entry("OLD", 0x10, 0, 1993, 10, 15, 11, 45), "old                   10-15-93 11:45am"},
        {Entry("BIG.BIN", 0x20, 99999999, 2024, 2, 9, 13, 1), "big.bin       99999999  2-09-124  1:01pm"},
    };
    for (const Case& c : cases) {
        char text[LineTextSize];
        FormatFileLine(&c.entry, LongForm, text, sizeof text);
        // The year is printed as years since 1900, so 2001 shows as 101 and 2024 as 124. Hour 0
        // prints as 12am and hour 12 as 12pm. Directories leave the size blank but keep the date
        // in its column, while an eight-digit size pushes the rest of the line one place right.
        EXPECT_STREQ(c.text, text);
    }
}

TEST(FormatFileLine, ShortFormIsTheLowercaseName)
{
    DirEntry entry = Entry("README.TXT", 0x20, 1234, 1994, 5, 7, 15, 5);
    char text[LineTextSize];
    FormatFileLine(&entry, ShortForm, text, sizeof text);
    EXPECT_STREQ("readme.txt", text);
}

TEST(FileLineFromEntry, ChoosesLinesTextsAndCodesInBothForms)
{
    struct Case {
        DirEntry entry;
        int listed;
        const char* shortText;
        int icon;
    } cases[] = {
        {Entry(".", 0x10, 0, 1994, 1, 1, 0, 0), 0, nullptr, 0},
        {Entry("..", 0x10, 0, 1994, 1, 1, 0, 0), 1, "  ", IconParent},
        {Entry("SETUP.EXE", 0x20, 10, 1994, 1, 1, 0, 0), 1, "setup.exe", IconProgram},
        {Entry("RUN.BAT", 0x20, 10, 1994, 1, 1, 0, 0), 1, "run.bat", IconProgram},
        {Entry("COMMAND.COM", 0x20, 10, 1994, 1, 1, 0, 0), 1, "command.com", IconProgram},
        {Entry("README.TXT", 0x20, 10, 1994, 1, 1, 0, 0), 1, "readme.txt", IconFile},
        {Entry("COMICS.TXT", 0x20, 10, 1994, 1, 1, 0, 0), 1, "comics.txt", IconFile},
        {Entry("TOOLS", 0x10, 0, 1994, 1, 1, 0, 0), 1, "tools", IconSubdirectory},
        {Entry("APP.EXE", 0x10, 0, 1994, 1, 1, 0, 0), 1, "app.exe", IconSubdirectory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.name);
        for (int form : {ShortForm, LongForm}) {
            FileLine line = {};
            // The icon follows the extension and not letters elsewhere in the name, so COMICS.TXT
            // is a plain file. The directory attribute comes before the extension, so a directory
            // called APP.EXE gets the subdirectory icon.
            ASSERT_EQ(c.listed, FileLineFromEntry(&c.entry, form, &line));
            if (!c.listed)
                continue;
            EXPECT_EQ(c.icon, line.icon);
            EXPECT_EQ(1, line.level);
            // The parent entry has the same two blanks in both forms. Other long lines go on with
            // size and date, so only their beginning is compared.
            if (form == ShortForm || strcmp(c.shortText, "  ") == 0)
                EXPECT_STREQ(c.shortText, line.text);
            else
                EXPECT_EQ(0, strncmp(c.shortText, line.text, strlen(c.shortText)));
        }
    }
}

TEST(PackDosDate, ClampsToTheDosRange)
{
    // A year out of range moves the whole date to the end of the range: June 6, 1970 becomes
    // January 1, 1980, and not June 6 of that year.
    EXPECT_EQ(PackDosDate(1980, 1, 1), PackDosDate(1970, 6, 6));
    EXPECT_EQ(PackDosDate(2107, 12, 31), PackDosDate(2200, 1, 1));
    // Years since 1980 start at bit 9 and the month at bit 5: 14 * 512 + 5 * 32 + 7 is 0x1CA7.
    EXPECT_EQ(0x1CA7, PackDosDate(1994, 5, 7));
}

// DIR: options, the header, the wide form, paging and the totals.
#include "shell_fixture.h"

#include "desktop/shell/shell_output.h"

#include <algorithm>
#include <ctime>
#include <sys/time.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Dir = ShellTest;

// The name becomes part of the test's name, so it may hold letters, digits and underscores, but no
// spaces or hyphens.
struct DirMessageCase {
    const char* name;
    const char* line;
    Lines output;
};

class DirMessages : public ShellTest, public testing::WithParamInterface<DirMessageCase> {};

// Compares the complete output: a refused command may not print the listing header first, even
// though there is a file to list.
TEST_P(DirMessages, Print) {
    makeFile("a.txt");
    run(GetParam().line);
    EXPECT_EQ(output(), GetParam().output);
}

// Repeating an option, giving two paths and giving too many arguments all end in this one line.
const Lines aborting = {"Too many parameters - aborting"};

INSTANTIATE_TEST_SUITE_P(
    Options, DirMessages,
    testing::Values(DirMessageCase{"WideTwice", "dir /w /w", aborting}, DirMessageCase{"PagedTwice", "dir/p/p", aborting},
                    DirMessageCase{"TwoPaths", "dir a b", aborting}, DirMessageCase{"FourArguments", "dir /w /p a b", aborting},
                    DirMessageCase{"UnknownSwitch", "dir /x", {"Invalid switch - /X"}},
                    DirMessageCase{"UnknownSwitchAfterOptions", "dir /w /s", {"Invalid switch - /S"}}),
    [](const testing::TestParamInfo<DirMessageCase>& info) { return info.param.name; });

// The names of wide lines, five columns of 16.
Lines wideNames(const Lines& lines) {
    Lines names;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.size() % 16, 0u) << line;
        for (size_t at = 0; at < line.size(); at += 16) {
            std::string item = line.substr(at, 16);
            names.push_back(item.substr(0, item.find(' ')));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Dir, TheHeaderTheWideFormAndTheTotals) {
    // Six files of 10 bytes make the 60 bytes in the totals. The directory adds to the count,
    // giving 7, but not to the bytes.
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"}) makeFile(name, "1234567890");
    makeDirectory("sub");
    run("dir /w");
    Lines out = output();
    // Four header lines, two lines of names and two of totals. Seven names fill one line of 5 * 16
    // = 80 and leave 2 * 16 = 32 for the next.
    ASSERT_EQ(out.size(), 8u) << testing::PrintToString(out);
    EXPECT_EQ(out[0], "");
    EXPECT_EQ(out[1], " Volume in drive C is <Undefined>");
    EXPECT_EQ(out[2], " Directory of C:\\");
    EXPECT_EQ(out[3], "");
    EXPECT_EQ(out[4].size(), 80u) << "five names make a full line";
    EXPECT_EQ(out[5].size(), 32u) << "the rest";
    EXPECT_EQ(wideNames({out[4], out[5]}), (Lines{"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT", "F.TXT", "[SUB]"}));
    EXPECT_EQ(out[6], "        7 file(s)          60 bytes");
    // The free space depends on the host, so the length and the last 11 characters are checked,
    // not the number.
    ASSERT_EQ(out[7].size(), 40u) << out[7];
    EXPECT_EQ(out[7].substr(29), " bytes free");
}

TEST_F(Dir, ABareNameListsItsExtensions) {
    for (const char* name : {"foo.txt", "foo.bat", "foobar.txt", "foo"}) makeFile(name);
    // Without a dot the name stands for any extension, and for none, but it is not a prefix:
    // foobar.txt stays out.
    run("dir foo /w");
    Lines out = output();
    ASSERT_GE(out.size(), 5u);
    EXPECT_EQ(wideNames({out[4]}), (Lines{"FOO", "FOO.BAT", "FOO.TXT"}));
}

TEST_F(Dir, AnotherDriveAndItsLabel) {
    makeDirectory("data", driveD);
    makeFile("data/x.dat", "xx", driveD);
    run("dir d:\\data /w");
    Lines out = output();
    ASSERT_GE(out.size(), 6u) << testing::PrintToString(out);
    EXPECT_EQ(out[1], " Volume in drive D is DATADISK");
    EXPECT_EQ(out[2], " Directory of D:\\DATA");
    // Below the root the two dot entries are listed, and they count in the 3 file(s) of the
    // totals.
    EXPECT_EQ(wideNames({out[4]}), (Lines{"X.DAT", "[..]", "[.]"}));
    EXPECT_EQ(out[5], "        3 file(s)           2 bytes");
}

TEST_F(Dir, NothingFound) {
    run("dir d:");
    // The message takes the place of the entries, and no totals follow.
    EXPECT_EQ(output(), (Lines{"", " Volume in drive D is DATADISK", " Directory of D:\\", "", "File not found", ""}));
    run("dir *.xyz");
    EXPECT_EQ(output().at(4), "File not found");
}

TEST_F(Dir, HiddenFilesAreNotListed) {
    makeFile(".hidden");
    makeFile("shown");
    run("dir /w");
    EXPECT_EQ(wideNames({output().at(4)}), Lines{"SHOWN"});
}

TEST_F(Dir, PagedListingStopsAtMoreAndCtrlCEndsItWithoutTotals) {
    for (int i = 0; i < 20; i++) makeFile("f" + std::to_string(i) + ".txt");
    setWindowHeight(10);  // 6 text rows: a page of 4 lines and "-- More --"
    // Keys have to be queued before the command runs, since run is where they are read.
    key(keyCtrlC);
    run("dir /p");
    EXPECT_EQ(output().size(), 6u) << testing::PrintToString(output());
    EXPECT_EQ(output().at(1), " Volume in drive C is <Undefined>");
    EXPECT_EQ(output().back(), "-- More --");
    // The command found the queued key at its pause and did not ask for another.
    EXPECT_FALSE(starved);
}

TEST_F(Dir, PagedListingGoesOnAfterAKey) {
    for (int i = 0; i < 6; i++) makeFile("f" + std::to_string(i) + ".txt");
    setWindowHeight(10);
    keys({' ', ' ', ' '});
    run("dir /p /w");
    Lines out = output();
    // Header, two lines of names and totals make 8 lines, enough for one pause at this height. The
    // spare keys must not cause trouble.
    EXPECT_EQ(std::count(out.begin(), out.end(), "-- More --"), 1);
    EXPECT_EQ(out.at(out.size() - 2), "        6 file(s)           0 bytes");
}

TEST_F(Dir, CtrlCEndsAnUnpagedListing) {
    for (int i = 0; i < 20; i++) makeFile("f" + std::to_string(i) + ".txt");
    key(keyCtrlC);
    run("dir");
    Lines out = output();
    EXPECT_EQ(out.back(), "Ctrl-C pressed ... Aborting");
    // Four header lines, one entry and the message: the key is noticed between entries even
    // without paging.
    EXPECT_EQ(out.size(), 6u) << "the header and one entry";
}

}  // namespace

namespace {

// Takes the time as local time, with the full year and months from 1. It sets access and
// modification time alike.
void setTime(const std::string& path, int year, int month, int day, int hour, int minute) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    // Lets mktime find out whether daylight saving applies on that date; a fixed value could shift
    // the hour.
    t.tm_isdst = -1;
    struct timeval times[2];
    times[0].tv_sec = times[1].tv_sec = mktime(&t);
    times[0].tv_usec = times[1].tv_usec = 0;
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

TEST_F(Dir, TheNormalFormIsTheListingLineCutToForty) {
    makeDirectory("sub");
    makeFile("sub/report.txt", "1234567890");
    setTime(driveC + "/sub/report.txt", 2003, 1, 2, 16, 5);
    makeDirectory("sub/inner");
    // The time is set once the directory exists, and nothing is put into it afterwards, as that
    // would renew its modification time.
    setTime(driveC + "/sub/inner", 1999, 12, 31, 0, 30);
    run("dir sub");
    Lines out = output();
    ASSERT_EQ(out.size(), 10u) << testing::PrintToString(out);
    EXPECT_EQ(out[2], " Directory of C:\\SUB");
    Lines entries(out.begin() + 4, out.begin() + 8);
    // A space sorts before a dot and a dot before letters, so the order is ".", "..", INNER,
    // REPORT.
    std::sort(entries.begin(), entries.end());
    // The hour is shown on a twelve-hour clock: 0:30 becomes 12:30a, and 16:05 becomes 4:05p on
    // the next line.
    EXPECT_EQ(entries[2], "INNER        <DIR>      12-31-99  12:30a");
    EXPECT_EQ(entries[3], "REPORT   TXT        10  01-02-03   4:05p");
    // The dot entries carry times this test does not set, so the comparison ends before the date.
    EXPECT_EQ(entries[0].substr(0, 24), ".            <DIR>      ");
    EXPECT_EQ(entries[1].substr(0, 24), "..           <DIR>      ");
    EXPECT_EQ(out[8], "        4 file(s)          10 bytes");
}

}  // namespace

// The path utilities.
#include "tests/dos_services/services_fixture.h"

#include <cstring>

using ServicesPaths = Services;

TEST(PathText, AddBackslash) {
    const struct {
        const char* path;
        const char* result;
    } cases[] = {
        {"C:\\", "C:\\"}, {"", ""},           {"C:", "C:\\"},         {"\\", "\\"},
        {"c:\\", "c:\\"}, {"C:\\DIR", "C:\\DIR\\"}, {"C:\\DIR\\", "C:\\DIR\\"}, {"DIR", "DIR\\"},
        {"A:X", "A:X\\"},
    };
    for (const auto& t : cases) {
        char path[16];
        std::strcpy(path, t.path);
        EXPECT_EQ(addBackslash(path, sizeof path), 0) << t.path;
        EXPECT_STREQ(path, t.result) << t.path;
    }
    // Three characters and the terminator fill all 4 bytes, so there is no room for a backslash:
    // the call returns -1 and leaves the text as it was. One byte more and the same path just
    // fits.
    char full[4] = "C:D";
    EXPECT_EQ(addBackslash(full, sizeof full), -1);
    EXPECT_STREQ(full, "C:D");
    char fits[5] = "C:D";
    EXPECT_EQ(addBackslash(fits, sizeof fits), 0);
    EXPECT_STREQ(fits, "C:D\\");
}

// At most one backslash goes, so "C:\A\\" becomes "C:\A\". A root keeps its own, since "C:" alone
// means the drive's current directory.
TEST(PathText, RemoveBackslash) {
    const struct {
        const char* path;
        const char* result;
    } cases[] = {
        {"C:\\DIR\\", "C:\\DIR"}, {"C:\\", "C:\\"}, {"\\", "\\"},   {"C:\\DIR", "C:\\DIR"},
        {"", ""},                 {"DIR\\", "DIR"}, {"C:", "C:"},   {"C:\\A\\\\", "C:\\A\\"},
    };
    for (const auto& t : cases) {
        char path[16];
        std::strcpy(path, t.path);
        removeBackslash(path);
        EXPECT_STREQ(path, t.result) << t.path;
    }
}

// Bad covers wildcards, a forward slash, some punctuation, a colon beyond the drive's, and a path
// that ends at the drive or in a backslash and so names no file. An empty path is not reported as
// bad.
TEST(PathText, BadPath) {
    const struct {
        const char* path;
        bool bad;
    } cases[] = {
        {"C:\\DIR\\FILE.TXT", false}, {"FILE", false},  {"", false},         {"C:", true},
        {"C:\\DIR\\", true},          {"C:\\", true},   {"*.TXT", true},     {"FILE?.TXT", true},
        {"C:/DIR", true},             {"A\"B", true},   {"A+B", true},       {"A;B", true},
        {"A,B", true},                {"C:D:X", true},  {"C:\\A:B", true},   {"..\\UP", false},
    };
    for (const auto& t : cases) EXPECT_EQ(isBadPath(t.path), t.bad) << t.path;
}

// True needs exactly one letter, in either case, and a colon: "1:" fails on the digit, "C:X" and
// "C:\" on what follows.
TEST(PathText, BareDrive) {
    const struct {
        const char* path;
        bool bare;
    } cases[] = {
        {"C:", true}, {"z:", true}, {"C:\\", false}, {"C", false}, {"", false},
        {"1:", false}, {":", false}, {"CD:", false}, {"C:X", false},
    };
    for (const auto& t : cases) EXPECT_EQ(isBareDrive(t.path), t.bare) << t.path;
}

TEST_F(ServicesPaths, ChangeDriveAndDirectory) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/sub"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(d + "/x"));
    // The drive column counts from 0 (2 is C:, 3 is D:), while dosCurrentDir below counts from 1
    // (3 is C:, 4 is D:). Result 1 stands for an empty path or a drive that is not there; a
    // missing directory gives the DOS error.
    const struct {
        const char* path;
        int result;
        int drive;
        const char* onC;
        const char* onD;
    } cases[] = {
        {"", 1, 2, "", ""},
        {"SUB", 0, 2, "SUB", ""},
        {"\\NOPE", dosErrPathNotFound, 2, "", ""},
        {"D:", 0, 3, "", ""},
        {"d:\\x", 0, 3, "", "X"},
        {"D:X", 0, 3, "", "X"},
        {"D:\\NOPE", dosErrPathNotFound, 2, "", ""},  // back on the drive of before
        {"Q:", 1, 2, "", ""},
        {"Q:\\DIR", 1, 2, "", ""},
        {"C:\\SUB", 0, 2, "SUB", ""},
    };
    for (const auto& t : cases) {
        // Each drive has a current directory of its own, so both go back to the root before each
        // row; otherwise "D:X" would be resolved against wherever the last row left D:.
        ASSERT_EQ(dosChangeDir("C:\\"), dosOk);
        ASSERT_EQ(dosChangeDir("D:\\"), dosOk);
        dosSetDrive(2);
        EXPECT_EQ(changeDriveAndDirectory(t.path), t.result) << t.path;
        EXPECT_EQ(dosGetDrive(), t.drive) << t.path;
        EXPECT_EQ(dosCurrentDir(3), t.onC) << t.path;
        EXPECT_EQ(dosCurrentDir(4), t.onD) << t.path;
    }
}

// A pattern must match a single file: "T*.DAT" finds TWO and THREE and fails, "TH*.DAT" finds
// THREE alone. Directories and the NUL device do not count, but a read-only file does.
TEST_F(ServicesPaths, FileExistsWhenExactlyOneFileMatches) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/one.txt", "1"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/two.dat", "2"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/three.dat", "3"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/.secret", "hidden"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/dir"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/locked.txt", "ro"));
    ASSERT_EQ(guardedSetAttributes("C:\\LOCKED.TXT", dosAttrReadOnly), 0);
    const struct {
        const char* path;
        bool exists;
    } cases[] = {
        {"C:\\ONE.TXT", true}, {"one.txt", true},   {"*.TXT", false},  // ONE and LOCKED
        {"T*.DAT", false},     {"TH*.DAT", true},   {"C:\\LOCKED.TXT", true},
        {"C:\\DIR", false},    {"C:\\NONE", false}, {"C:\\NODIR\\ONE.TXT", false},
        {"NUL", false},
    };
    for (const auto& t : cases) EXPECT_EQ(fileExists(t.path), t.exists) << t.path;
    DosFindData found;
    ASSERT_EQ(guardedFindFirst("C:\\*.*", &found, dosAttrHidden), 0);  // the hidden file is there
    EXPECT_FALSE(fileExists(found.name));  // but is not a file that "exists" here
}

// Matching files are left out of the count, so "AL*.*" is true with ALPHA as its one directory,
// while "C:\*.*" fails because it finds both ALPHA and BETA.
TEST_F(ServicesPaths, IsOneDirectoryCountsOnlyDirectories) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/alpha"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/beta"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/alpha/inner"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/alfa.txt", "f"));
    const struct {
        const char* path;
        bool one;
    } cases[] = {
        {"C:\\ALPHA", true},   {"alpha", true},       {"C:\\AL*.*", true},  // ALPHA, and the file ALFA.TXT
        {"C:\\*.*", false},    {"C:\\ALFA.TXT", false}, {"C:\\NONE", false},
        {"C:\\ALPHA\\*", false},  // ".", ".." and INNER
        {"C:\\ALPHA\\IN*", true},
    };
    for (const auto& t : cases) EXPECT_EQ(isOneDirectory(t.path), t.one) << t.path;
}

TEST_F(ServicesPaths, TodayCountsMonthAndDayFromZero) {
    // The date is read on both sides of the call, since a change of day in between would spoil the
    // comparison.
    DosDate before;
    dosGetDate(&before);
    int year, month, day;
    today(&year, &month, &day);
    DosDate after;
    dosGetDate(&after);
    if (before.day != after.day) GTEST_SKIP() << "midnight passed";
    EXPECT_EQ(year, after.year);
    // DOS counts months and days from 1, so 31 December comes back as month 11 and day 30, the
    // upper limits below.
    EXPECT_EQ(month, after.month - 1);
    EXPECT_EQ(day, after.day - 1);
    EXPECT_GE(month, 0);
    EXPECT_LE(month, 11);
    EXPECT_GE(day, 0);
    EXPECT_LE(day, 30);
}

/*
 * Checks how directory paths are brought into one form, how a name is joined to them, and which
 * attribute bytes a listing mask lets through. Paths are rewritten in place while patterns and
 * joined names go to a separate sized buffer, so the tests look at both the result code and the
 * text. The attribute test needs no buffer and runs through a table of byte and mask pairs.
 */
#include "winshared/listing_logic.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(NormaliseListPath, DropsTrailingBackslashLowercasesAndKeepsRoots)
{
    struct Case {
        const char* given;
        const char* path;
        const char* pattern;
    } cases[] = {
        {"c:\\", "c:\\", "c:\\*.*"},
        {"C:\\DOS\\", "c:\\dos", "c:\\dos\\*.*"},
        {"c:", "c:\\", "c:\\*.*"},
        {"D:\\Util\\OLD", "d:\\util\\old", "d:\\util\\old\\*.*"},
        {"E:\\A_VE~2QM", "e:\\a_ve~2qm", "e:\\a_ve~2qm\\*.*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        char path[ListPathSize];
        char pattern[ListPathSize + 8];
        // The path is changed in place, so the literal goes into a writable array first. The
        // pattern array is larger because up to four characters, a backslash and *.*, are
        // appended.
        strcpy(path, c.given);
        EXPECT_EQ(1, NormaliseListPath(path, pattern, sizeof pattern));
        EXPECT_STREQ(c.path, path);
        EXPECT_STREQ(c.pattern, pattern);
    }
}

TEST(NormaliseListPath, RefusesMissingPaths)
{
    char empty[4] = "";
    // Refusal has to come before the pattern is written, since there is no buffer for it here.
    EXPECT_EQ(0, NormaliseListPath(nullptr, nullptr, 0));
    EXPECT_EQ(0, NormaliseListPath(empty, nullptr, 0));
}

TEST(JoinPath, PutsABackslashOnlyAfterLongerThanRoot)
{
    // A root already ends in a backslash and gets no second one. An empty name still gets the
    // separator, so d:\a\b becomes d:\a\b\.
    struct Case {
        const char* directory;
        const char* name;
        const char* joined;
    } cases[] = {
        {"c:\\", "readme.txt", "c:\\readme.txt"},
        {"c:\\dos", "util", "c:\\dos\\util"},
        {"d:\\a\\b", "", "d:\\a\\b\\"},
    };
    for (const Case& c : cases) {
        char out[ListPathSize];
        EXPECT_EQ(1, JoinPath(c.directory, c.name, out, sizeof out));
        EXPECT_STREQ(c.joined, out);
    }
    char small[8];
    EXPECT_EQ(0, JoinPath("c:\\dos", "util", small, sizeof small));
    // The array starts uninitialised, so the empty string is written by the failing call itself.
    EXPECT_STREQ("", small);
}

TEST(AttributeMatches, FollowsTheDosFindRules)
{
    // Hidden, system, directory and label bits must be asked for in the mask, while read-only and
    // archive bits do not keep an entry out. A mask of 0x08 turns this round: it accepts the label
    // and refuses an ordinary file.
    struct Case {
        unsigned attrib;
        unsigned mask;
        int matches;
    } cases[] = {
        {0x20, 0x10, 1}, // archive file
        {0x00, 0x10, 1}, // plain file
        {0x21, 0x10, 1}, // read-only file
        {0x10, 0x10, 1}, // directory
        {0x22, 0x10, 0}, // hidden file
        {0x24, 0x10, 0}, // system file
        {0x12, 0x10, 0}, // hidden directory
        {0x10, 0x00, 0}, // directory, files only
        {0x08, 0x10, 0}, // volume label
        {0x08, 0x08, 1},
        {0x20, 0x08, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.matches, AttributeMatches(c.attrib, c.mask)) << c.attrib << " / " << c.mask;
}

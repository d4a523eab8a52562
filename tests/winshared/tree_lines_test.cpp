/*
 * Checks the lines of the directory list: one for each level of the current path, then one for
 * each subdirectory taken from a bracketed scratch entry. DirectoryList joins the two steps, and
 * the number of path lines from the first becomes the level of the subdirectories in the second.
 * Each line is compared by text, level and icon number. A last test checks which line goes to the
 * top of the list.
 */
#include "winshared/listing_logic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Owns its text, so it outlives the local TreeLine records and compares by content.
struct Line {
    std::string text;
    int level;
    int icon;
    bool operator==(const Line& o) const { return text == o.text && level == o.level && icon == o.icon; }
};

// GoogleTest finds this through the argument's type and uses it to show the fields when a
// comparison fails.
static void PrintTo(const Line& line, std::ostream* os)
{
    *os << "{" << line.text << ", " << line.level << ", " << line.icon << "}";
}

// The directory list of a path with the given scratch entries (sorted, as
// the scratch list holds them).
static std::vector<Line> DirectoryList(const char* path, std::vector<const char*> scratch)
{
    TreeLine lines[40];
    int depth = BuildPathLines(path, lines, 40);
    std::vector<Line> out;
    for (int i = 0; i < depth; ++i)
        out.push_back({lines[i].text, lines[i].level, lines[i].icon});
    for (const char* entry : scratch) {
        TreeLine line;
        // A result of 0 drops the entry, and the uninitialised line is then not read.
        if (SubdirectoryLine(entry, depth, &line))
            out.push_back({line.text, line.level, line.icon});
    }
    return out;
}

TEST(DirectoryList, ShowsPathLinesThenSubdirectories)
{
    struct Case {
        const char* path;
        std::vector<const char*> scratch;
        std::vector<Line> lines;
    } cases[] = {
        {"c:\\dos\\util",
         {"[.]", "[..]", "[new]", "[old]"},
         {{"c:\\", 0, 11}, {"dos", 1, 11}, {"util", 2, 12}, {"new", 3, 10}, {"old", 3, 10}}},
        {"c:\\", {"[dos]", "[windows]"}, {{"c:\\", 0, 12}, {"dos", 1, 10}, {"windows", 1, 10}}},
        {"c:", {}, {{"c:\\", 0, 12}}},
        {"d:\\work", {"[.]", "[..]", "[.git]", "[src]"}, {{"d:\\", 0, 11}, {"work", 1, 12}, {"src", 2, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.lines, DirectoryList(c.path, c.scratch));
    }
}

TEST(SubdirectoryLine, RefusesDotNamesAndMalformedEntries)
{
    TreeLine line;
    EXPECT_EQ(0, SubdirectoryLine("[.]", 1, &line));
    EXPECT_EQ(0, SubdirectoryLine("[..]", 1, &line));
    EXPECT_EQ(0, SubdirectoryLine("[]", 1, &line));
    EXPECT_EQ(0, SubdirectoryLine("dos", 1, &line));
    EXPECT_EQ(0, SubdirectoryLine(nullptr, 1, &line));
}

TEST(TreeTopIndex, PutsTheParentOnTop)
{
    // The argument is the number of path lines. With 3 of them the current directory is at index 2
    // and its parent at 1, so the result is the number less 2, but not below 0.
    int expected[][2] = {{1, 0}, {2, 0}, {3, 1}, {6, 4}};
    for (auto& e : expected)
        EXPECT_EQ(e[1], TreeTopIndex(e[0])) << e[0];
}

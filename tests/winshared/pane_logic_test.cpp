/*
 * Checks text and number functions of the file manager: the table of selected names, the targets
 * reached from a listed path, the split of a command line, and the count and statistics texts.
 * Most tests pass literals with a local buffer and its size, then compare the return value and the
 * text left behind. The selection tests instead share one static table, which Rebuild refills from
 * list lines. Results of AddBytes also feed the count line, so its clamping shows up in the text.
 */
#include "winfiles/command_line.h"
#include "winfiles/pane_logic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Keeps its contents from one test to the next, so each selection test calls Rebuild before it
// reads a slot.
static SelectionTable table;

static int Rebuild(const std::vector<std::string>& texts)
{
    std::vector<const char*> pointers;
    // Must be a reference: c_str() of a per-iteration copy would dangle as soon as the iteration
    // ends.
    for (const std::string& t : texts)
        pointers.push_back(t.c_str());
    return SelectionRebuild(&table, pointers.data(), (int)pointers.size());
}

TEST(SelectionTable, HighestLineFirstAndNamesUpToTheFirstBlank)
{
    // Lines 2, 5 and 9 of a long-form list, in the order the list reports them.
    ASSERT_EQ(1, Rebuild({"a.txt              12  5-07-94  3:05pm", "tools                 1-01-80  9:00am",
                          "zz.exe            100 12-31-101 11:59pm"}));
    EXPECT_EQ(3, table.count);
    // The last line given lands in slot 0, and the name ends at the first blank, so size, date and
    // time fall away.
    EXPECT_STREQ("zz.exe", table.names[0]);
    EXPECT_STREQ("tools", table.names[1]);
    EXPECT_STREQ("a.txt", table.names[2]);

    // A line of blanks still takes a slot, with an empty name. It was given first, so it ends up
    // behind readme.txt.
    ASSERT_EQ(1, Rebuild({"  ", "readme.txt"}));
    EXPECT_STREQ("readme.txt", table.names[0]);
    EXPECT_STREQ("", table.names[1]);
}

TEST(SelectionTable, SlotZeroOutlivesAnEmptyCount)
{
    ASSERT_EQ(1, Rebuild({"setup.exe"}));
    // Emptying resets the count but leaves the name in slot 0 readable.
    SelectionEmpty(&table);
    EXPECT_EQ(0, table.count);
    EXPECT_STREQ("setup.exe", table.names[0]);
    // A rebuild from no lines succeeds and leaves slot 0 alone as well.
    ASSERT_EQ(1, Rebuild({}));
    EXPECT_EQ(0, table.count);
    EXPECT_STREQ("setup.exe", table.names[0]);
}

TEST(SelectionTable, TooManyLinesLeaveNothingToActOn)
{
    ASSERT_EQ(1, Rebuild({"keep.txt"}));
    // One line more than there are slots is refused as a whole. Unlike emptying, this also blanks
    // slot 0, so the earlier keep.txt cannot be acted on by mistake.
    std::vector<std::string> many(SelectionSlots + 1, "f.txt");
    EXPECT_EQ(0, Rebuild(many));
    EXPECT_EQ(0, table.count);
    EXPECT_STREQ("", table.names[0]);
    // Exactly as many lines as slots still fit.
    std::vector<std::string> full(SelectionSlots, "f.txt");
    EXPECT_EQ(1, Rebuild(full));
    EXPECT_EQ(SelectionSlots, table.count);
}

TEST(SelectionTable, NamesAreCutToTheSlot)
{
    ASSERT_EQ(1, Rebuild({"abcdefghijklmnopqrstuvwxyz"}));
    // Of the 26 letters the first 14 remain.
    EXPECT_STREQ("abcdefghijklmn", table.names[0]);
}

TEST(Navigation, AncestorTargetsCutTheListedPath)
{
    // Level 0 is the drive root and keeps its backslash. Level n keeps n directory names and has
    // no backslash at the end.
    struct Case {
        const char* path;
        int level;
        const char* target;
    } cases[] = {
        {"c:\\dos\\util", 0, "c:\\"},
        {"c:\\dos\\util", 1, "c:\\dos"},
        {"c:\\dos\\util", 2, "c:\\dos\\util"},
        {"d:\\a\\b\\c\\d", 3, "d:\\a\\b\\c"},
    };
    for (const Case& c : cases) {
        char out[80];
        ASSERT_EQ(1, AncestorTarget(c.path, c.level, out, sizeof out)) << c.path << " " << c.level;
        EXPECT_STREQ(c.target, out);
    }
    char out[80];
    // This path has levels 0 and 1, so level 2 is out of range. A bare drive without a backslash
    // is refused even at level 0.
    EXPECT_EQ(0, AncestorTarget("c:\\dos", 2, out, sizeof out));
    EXPECT_EQ(0, AncestorTarget("c:", 0, out, sizeof out));
}

TEST(Navigation, SubdirectoryTargetsJoinThePathLine)
{
    char out[80];
    ASSERT_EQ(1, SubdirectoryTarget("c:\\", "dos", out, sizeof out));
    EXPECT_STREQ("c:\\dos", out);
    ASSERT_EQ(1, SubdirectoryTarget("c:\\dos", "util", out, sizeof out));
    EXPECT_STREQ("c:\\dos\\util", out);
    EXPECT_EQ(0, SubdirectoryTarget("c:\\dos", "", out, sizeof out));
    // The joined path has 11 characters and needs 12 bytes, so 8 must be refused and not cut.
    char small[8];
    EXPECT_EQ(0, SubdirectoryTarget("c:\\dos", "util", small, sizeof small));
}

TEST(Statistics, SelectionTextAndSaturatingSum)
{
    char text[256];
    SelectionStatisticsText(3, 4567, text, sizeof text);
    EXPECT_STREQ("\n\n Number of Files Selected         :\t3 Files \n\n Number of Bytes Selected        :\t4567 Bytes",
                 text);
    EXPECT_EQ(30, AddBytes(10, 20));
    // The plain sum would overflow a signed 32-bit integer, so it stops at the maximum. A negative
    // addend, as on the next line, leaves the sum unchanged.
    EXPECT_EQ(INT32_MAX, AddBytes(INT32_MAX - 5, 10));
    EXPECT_EQ(10, AddBytes(10, -1));
}

TEST(Navigation, ParentOfAListedPath)
{
    struct Case {
        const char* listed;
        int found;
        const char* parent;
    } cases[] = {
        {"c:\\dos\\util", 1, "c:\\dos"},
        {"c:\\dos", 1, "c:\\"},
        {"c:\\", 0, ""},
        {"c:", 0, ""},
        {"d:\\a\\b\\c\\", 1, "d:\\a\\b"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        char out[80] = "";
        EXPECT_EQ(c.found, ParentTarget(c.listed, out, sizeof out)) << c.listed;
        if (c.found) {
            EXPECT_STREQ(c.parent, out) << c.listed;
        }
    }
    char small[4];
    EXPECT_EQ(0, ParentTarget("c:\\dos\\util", small, sizeof small));
}

TEST(CommandLine, FirstWordRunsWithTheSecondAsItsArgument)
{
    // Quotes hold blanks together and are stripped, a third word is dropped, and characters such
    // as & and $ pass through unchanged.
    const struct {
        const char* line;
        int found;
        const char* program;
        const char* argument;
    } cases[] = {
        {"edit readme.txt notes.txt", 1, "edit", "readme.txt"},
        {"notepad", 1, "notepad", ""},
        {"   calc    -x  ", 1, "calc", "-x"},
        {"", 0, "", ""},
        {"     ", 0, "", ""},
        {"\"c:\\my tools\\run.exe\" \"a b.txt\" c", 1, "c:\\my tools\\run.exe", "a b.txt"},
        {"a&b.exe $x", 1, "a&b.exe", "$x"},
    };
    for (const auto& c : cases) {
        // The question marks show that a missing second word is written as an empty argument and
        // not just left untouched.
        char program[64] = "?", argument[64] = "?";
        EXPECT_EQ(c.found, CommandWords(c.line, program, sizeof program, argument, sizeof argument)) << c.line;
        if (c.found) {
            EXPECT_STREQ(c.program, program) << c.line;
            EXPECT_STREQ(c.argument, argument) << c.line;
        }
    }
}

TEST(CountLine, FilesAndBytes)
{
    char text[64];
    CountLineText(3, 1234, text, sizeof text);
    EXPECT_STREQ("3 files -    1234 Bytes", text);
    // 2147483000 + 5000 passes the 32-bit maximum, so the line shows 2147483647. That number is
    // wider than the seven columns in which 1234 is right-aligned.
    CountLineText(1, AddBytes(AddBytes(0, 2147483000), 5000), text, sizeof text);
    EXPECT_STREQ("1 files - 2147483647 Bytes", text);
}

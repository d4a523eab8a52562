/*
 * Checks how command text becomes a DOS batch and how tokens in it are replaced, calling the
 * functions on local buffers with no desktop running. Composing is compared with whole expected
 * batches, then tried on a line past the 127-character limit. The search for lines that limit
 * would harm must agree with composing on the prefix each line gets, since the prefix counts
 * towards the length. Token replacement is tested mainly where it could fail to end or outgrow its
 * buffer.
 */
#include "desktop/menus/batch_text.h"

#include <gtest/gtest.h>

#include "tests/driver/case_names.h"

#include <string>
#include <vector>

namespace {

struct BatchCase {
    const char* name;
    // Commands separated by line feeds; one at the very end adds no empty command to the batch.
    const char* text;
    const char* directory;
    // When true, the batch has no cls, so what is on the screen stays.
    bool returnMode;
    // Null stands for no interpreter: a line with a pipe then gets "call " like the others.
    const char* comspec;
    const char* expected;
};

class CommandBatch : public testing::TestWithParam<BatchCase> {};

TEST_P(CommandBatch, IsWrittenLineByLine) {
    const BatchCase& c = GetParam();
    char out[8000];
    int n = composeCommandBatch(c.text, c.directory, c.returnMode, c.comspec, "C:\\VESK", out, sizeof out);
    // The string is built from the returned length, not up to a terminator, so a wrong count fails
    // as well as wrong text.
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.expected) << c.name;
}

// A batch normally ends with three lines that go back to C:\VESK and run $vesk.bat. A command
// whose first word is exactly "exit" puts an empty line in their place, so "dir\nexit" still calls
// both commands but does not restart the cycle.
INSTANTIATE_TEST_SUITE_P(
    Launch, CommandBatch,
    testing::Values(
        BatchCase{"drive line first", "doom", "D:\\GAMES", false, nullptr,
                  "@echo off\ncls\nD:\ncd \\GAMES\ncall doom\nC:\ncd C:\\VESK\n$vesk.bat\n"},
        BatchCase{"a bare drive is its root", "dir", "D:", false, nullptr,
                  "@echo off\ncls\nD:\ncd \\\ncall dir\nC:\ncd C:\\VESK\n$vesk.bat\n"},
        BatchCase{"no drive: a directory from the root", "dir", "TOOLS", false, nullptr,
                  "@echo off\ncls\ncd \\TOOLS\ncall dir\nC:\ncd C:\\VESK\n$vesk.bat\n"},
        BatchCase{"no directory", "dir", "", false, nullptr, "@echo off\ncls\ncall dir\nC:\ncd C:\\VESK\n$vesk.bat\n"},
        BatchCase{"a pipe goes through the interpreter", "dir\ndir | more", "C:\\", false, "Z:\\VCOM.EXE",
                  "@echo off\ncls\nC:\ncd \\\ncall dir\nZ:\\VCOM.EXE /c dir | more\nC:\ncd C:\\VESK\n$vesk.bat\n"},
        BatchCase{"without COMSPEC a pipe is called too", "dir | more\n", "", false, nullptr,
                  "@echo off\ncls\ncall dir | more\nC:\ncd C:\\VESK\n$vesk.bat\n"},
        BatchCase{"exit ends the cycle", "exit now", "", false, nullptr, "@echo off\ncls\ncall exit now\n\n"},
        BatchCase{"exit on a later line", "dir\nexit", "", false, nullptr, "@echo off\ncls\ncall dir\ncall exit\n\n"},
        BatchCase{"exiting is not exit", "exiting", "", false, nullptr,
                  "@echo off\ncls\ncall exiting\nC:\ncd C:\\VESK\n$vesk.bat\n"},
        BatchCase{"Exit is compared with case", "Exit", "", false, nullptr,
                  "@echo off\ncls\ncall Exit\nC:\ncd C:\\VESK\n$vesk.bat\n"},
        BatchCase{"no cls in return mode", "ls", "", true, nullptr, "@echo off\ncall ls\nC:\ncd C:\\VESK\n$vesk.bat\n"}),
    vesk::caseName<BatchCase>);

TEST(CommandBatch, LongLinesAreCut) {
    std::string command(200, 'x');
    char out[8000];
    composeCommandBatch(command.c_str(), "", false, nullptr, "C:\\VESK", out, sizeof out);
    std::string batch(out);
    // "call " takes 5 of the 127 characters, so 122 of the 200 remain. The line feed right after
    // them proves the cut; without it a longer line would match too.
    std::string line = "call " + std::string(122, 'x') + "\n";
    EXPECT_NE(batch.find("\n" + line), std::string::npos) << "127 characters a line";
}

// A command the batch would cut short is found, whatever line it is on; a
// line that only echoes or changes directory may be cut as DOS cuts it.
TEST(CommandBatch, LinesThatWouldBeCutAreFound) {
    struct TooLongCase {
        std::string text;
        const char* comspec;
        bool found;
        // The line as the user wrote it, without the "call " or interpreter prefix that was
        // counted.
        std::string line;
    };
    std::string fits(122, 'x');          // "call " + 122 = 127
    std::string oneTooMany(123, 'x');    // 128 with "call "
    std::string piped = "a |" + std::string(110, 'b');  // 113: with "Z:\VCOM.EXE /c " 128
    // 19 + 105 + 4 = 128 characters, 133 with "call ". Cut at 127, the command keeps 122: the
    // first 19 and 103 spaces, which would remove all of CLIENTS instead of CLIENTS\OLD.
    std::string removal = "rm -rf C:\\W\\CLIENTS" + std::string(105, ' ') + "\\OLD";
    const TooLongCase cases[] = {
        {fits, nullptr, false, ""},
        {oneTooMany, nullptr, true, oneTooMany},
        {"dir\n" + oneTooMany + "\nver", nullptr, true, oneTooMany},
        {std::string(140, 'y'), nullptr, true, std::string(140, 'y')},
        {piped, "Z:\\VCOM.EXE", true, piped},
        {piped, nullptr, false, ""},  // without COMSPEC it is called: 118
        {removal, nullptr, true, removal},
        {"echo " + std::string(200, 'e'), nullptr, false, ""},
        {"@ECHO." + std::string(200, 'e'), nullptr, false, ""},
        {"cd \\" + std::string(200, 'd'), nullptr, false, ""},
        {"echoes " + std::string(200, 'e'), nullptr, true, "echoes " + std::string(200, 'e')},
        {"", nullptr, false, ""},
    };
    for (const TooLongCase& c : cases) {
        // Emptied for each case, so a line reported earlier cannot satisfy a case that expects
        // none.
        char line[commandBufferSize] = "";
        EXPECT_EQ(findLineTooLong(c.text.c_str(), c.comspec, line, sizeof line), c.found) << c.text;
        EXPECT_EQ(std::string(line), c.line) << c.text;
    }
}

TEST(ReplaceToken, EveryOccurrenceIsReplaced) {
    char text[commandBufferSize] = "copy %1 %1.bak";
    replaceToken(text, sizeof text, "%1", "notes.txt");
    EXPECT_STREQ(text, "copy notes.txt notes.txt.bak");
}

TEST(ReplaceToken, AValueEqualToTheTokenIsNotSubstituted) {
    char text[commandBufferSize] = "echo %2";
    replaceToken(text, sizeof text, "%2", "%2");
    EXPECT_STREQ(text, "echo %2");
}

// Each pass turns "%1" into "ab%1", 2 characters longer and still holding the token, so only the
// limit ends the replacing.
TEST(ReplaceToken, AValueHoldingTheTokenGrowsOnlyToTheLimit) {
    char text[commandBufferSize] = "%1";
    replaceToken(text, sizeof text, "%1", "ab%1");
    size_t n = std::string(text).size();
    EXPECT_GT(n, static_cast<size_t>(substitutionLimit));
    EXPECT_LT(n, sizeof text);
}

TEST(ReplaceToken, ATextBeyondTheLimitIsLeftAlone) {
    std::vector<char> text(commandBufferSize, 'y');
    // The text is commandBufferSize - 1 characters long, over the limit before anything is
    // replaced; even a value shorter than the token is then not put in.
    text[commandBufferSize - 1] = 0;
    text[0] = '%';
    text[1] = '1';
    replaceToken(text.data(), commandBufferSize, "%1", "z");
    EXPECT_EQ(text[0], '%');
}

TEST(ReplaceToken, ALongValueNeverRunsPastTheBuffer) {
    // 14 characters; each 40-character value adds 38. One gives 52, which fits in 64 with the
    // terminator, while two would give 90. The first value must be there whole.
    char text[64] = "a %1 b %1 c %1";
    std::string big(40, 'v');
    replaceToken(text, sizeof text, "%1", big.c_str());
    EXPECT_LT(std::string(text).size(), sizeof text);
    EXPECT_NE(std::string(text).find(big), std::string::npos);
}

}  // namespace

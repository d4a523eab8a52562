/*
 * Splits a table of command lines with tokeniseCommandLine and compares the tokens, the returned
 * count and the null entry after the last token, then upper-cases a line that is already split.
 * Every table row runs as a test of its own, named after the row.
 */
#include "desktop/shell/tokenise.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TokenCase {
    // Becomes part of the test's name, so GoogleTest wants letters, digits or underscores only,
    // and no name twice.
    const char* name;
    std::string line;
    std::vector<std::string> tokens;
};

class TokeniseTest : public testing::TestWithParam<TokenCase> {};

TEST_P(TokeniseTest, SplitsTheLine) {
    ShellTokens t;
    int n = tokeniseCommandLine(GetParam().line.c_str(), &t);
    std::vector<std::string> got(t.token, t.token + n);
    EXPECT_EQ(got, GetParam().tokens);
    EXPECT_EQ(t.count, n);
    EXPECT_EQ(t.token[n], nullptr) << "the array ends with an empty entry";
}

// A dot, backslash or slash ends the first token, but only a slash or a blank ends a later one. So
// ..\X gives "." as the command, cut before the second dot, and .\X whole after it. The 126
// slashes need 127 entries, the null one included.
INSTANTIATE_TEST_SUITE_P(
    Lines, TokeniseTest,
    testing::Values(TokenCase{"Empty", "", {}}, TokenCase{"Blanks", "   \t ", {}},
                    TokenCase{"DotsEndTheCommand", "CD..", {"CD", ".."}},
                    TokenCase{"BackslashEndsTheCommand", "CD\\DOS", {"CD", "\\DOS"}},
                    TokenCase{"SlashEndsLaterTokens", "DIR *.*/W", {"DIR", "*.*", "/W"}},
                    TokenCase{"LowerCaseKept", "cd ..", {"cd", ".."}},
                    TokenCase{"RunsOfBlanks", "  dir   a \t b  ", {"dir", "a", "b"}},
                    TokenCase{"SwitchesGlued", "DIR/W/P", {"DIR", "/W", "/P"}},
                    TokenCase{"DotsInLaterTokens", "copy a.txt b.txt", {"copy", "a.txt", "b.txt"}},
                    TokenCase{"BackslashInLaterTokens", "type sub\\a.txt", {"type", "sub\\a.txt"}},
                    TokenCase{"LeadingDot", "..\\X", {".", ".\\X"}},
                    TokenCase{"SlashInsideAWord", "echo a/b", {"echo", "a", "/b"}},
                    TokenCase{"OnlySlashes", "///", {"/", "/", "/"}},
                    TokenCase{"BareDrive", "A:", {"A:"}},
                    TokenCase{"ProgramByFullPath", "C:\\BIN\\X.EXE /Q", {"C:", "\\BIN\\X.EXE", "/Q"}},
                    TokenCase{"EverySlashAToken", std::string(126, '/'), std::vector<std::string>(126, "/")}),
    [](const testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

TEST(UpperCaseTokens, ConvertsEveryToken) {
    ShellTokens t;
    tokeniseCommandLine("dir c:\\sub/w", &t);
    upperCaseTokens(&t);
    EXPECT_STREQ(t.token[0], "DIR");
    EXPECT_STREQ(t.token[1], "C:\\SUB");
    EXPECT_STREQ(t.token[2], "/W");
}

}  // namespace

/*
 * Checks the prompt text that expandPrompt builds from a PROMPT string and a set of fixed facts.
 * The table covers the single codes, the fallback to the default prompt and the cut at sixty
 * characters. The separate tests cover long directories and dates.
 */
#include "desktop/shell/prompt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const std::string longDirectory = "C:\\" + std::string(64, 'D');  // 67 characters

// Fixed values keep the expected texts independent of the clock and the current drive; a test that
// needs other facts changes the returned copy.
PromptFacts facts(const char* directory = "C:\\WORK") {
    PromptFacts f;
    f.workingDirectory = directory;
    f.time = {9, 5, 7, 0};
    f.date = {2024, 3, 5, 2};
    f.dosMajor = 6;
    f.dosMinor = 22;
    f.drive = 'C';
    return f;
}

struct PromptCase {
    const char* name;
    const char* variable;  // null: PROMPT not set
    std::string prompt;
};

class PromptTest : public testing::TestWithParam<PromptCase> {};

TEST_P(PromptTest, Expands) {
    char out[shellPromptSize];
    // Filling the buffer first means the row with an empty PROMPT passes only if expandPrompt
    // writes the terminating NUL itself.
    std::memset(out, 'x', sizeof out);
    expandPrompt(GetParam().variable, facts(), out);
    EXPECT_EQ(std::string(out), GetParam().prompt);
}

// An unknown code or a trailing dollar discards what was already built: abc$ gives the whole
// default prompt, not abc. The default ends in a space, which $p$g does not add.
INSTANTIATE_TEST_SUITE_P(
    Codes, PromptTest,
    testing::Values(PromptCase{"NotSet", nullptr, "C:\\WORK> "}, PromptCase{"DirectoryAndGreater", "$p$g", "C:\\WORK>"},
                    PromptCase{"CodesIgnoreCase", "$P$G", "C:\\WORK>"}, PromptCase{"Dollar", "$$", "$"},
                    PromptCase{"Time", "$t", "9:05:07.00"}, PromptCase{"Date", "$d", "Tue 03-05-2024"},
                    PromptCase{"Version", "$v", "DOS version 6.22"}, PromptCase{"Drive", "$n$g", "C>"},
                    PromptCase{"Symbols", "$l$b$q", "<|="}, PromptCase{"BackspaceRemovesOne", "ab$hc", "ac"},
                    PromptCase{"BackspaceOnNothing", "$h$hx", "x"}, PromptCase{"Empty", "", ""},
                    PromptCase{"PlainText", "Ready: ", "Ready: "},
                    PromptCase{"UnknownCodeGivesDefault", "$p$e[1m", "C:\\WORK> "},
                    PromptCase{"TrailingDollarGivesDefault", "abc$", "C:\\WORK> "},
                    PromptCase{"CutAtSixty", "0123456789012345678901234567890123456789012345678901234567890123456789",
                               "012345678901234567890123456789012345678901234567890123456789"}),
    [](const testing::TestParamInfo<PromptCase>& info) { return info.param.name; });

TEST(Prompt, ALongDirectoryIsCutAtSixtyAndBuildingStops) {
    char out[shellPromptSize];
    // Two letters and 67 directory characters make 69, so the directory is cut after its 58th
    // character and $g adds nothing.
    expandPrompt("ab$p$g", facts(longDirectory.c_str()), out);
    EXPECT_EQ(std::string(out), ("ab" + longDirectory).substr(0, 60));
}

TEST(Prompt, TheDefaultKeepsALongDirectoryWhole) {
    char out[shellPromptSize];
    // The default prompt is not held to sixty: 67 characters and the two that follow give 69.
    expandPrompt(nullptr, facts(longDirectory.c_str()), out);
    EXPECT_EQ(std::string(out), longDirectory + "> ");
}

TEST(Prompt, SundayAndSaturdayDates) {
    PromptFacts f = facts();
    f.date = {1999, 12, 31, 5};
    char out[shellPromptSize];
    expandPrompt("$d", f, out);
    EXPECT_STREQ(out, "Fri 12-31-1999");
    // The last date field is the weekday counted from Sunday as 0, and month and day are padded to
    // two digits.
    f.date = {2000, 1, 2, 0};
    expandPrompt("$d", f, out);
    EXPECT_STREQ(out, "Sun 01-02-2000");
}

}  // namespace

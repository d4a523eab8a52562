/*
 * Checks the command history, a fixed buffer of lines with the newest first, each ended by a line
 * feed. Each case passes a list and a text through add, which calls historyAdd on a real buffer
 * and returns the resulting list. The list holds at most 510 characters; room is made by dropping
 * whole lines from the old end.
 */
#include "desktop/shell/command_history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string add(const std::string& before, const char* text) {
    char list[commandHistorySize] = {};
    // Copies no terminating zero: the buffer is zeroed above, and the list given must be shorter
    // than it.
    std::memcpy(list, before.data(), before.size());
    historyAdd(list, text);
    // Shortening the list must also clear the bytes behind it, so no rest of a dropped line may
    // remain.
    for (int i = static_cast<int>(std::strlen(list)); i < commandHistorySize; i++)
        EXPECT_EQ(list[i], 0) << "byte " << i << " after the list";
    return list;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct HistoryCase {
    const char* name;
    std::string before;
    const char* text;
    std::string after;
};

class HistoryAddTest : public testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryAddTest, GivesTheList) {
    EXPECT_EQ(add(GetParam().before, GetParam().text), GetParam().after);
}

// Exactly full. Adding "ab" needs 3 more characters, so one line of 10 goes and 503 remain; adding
// a line already present removes one copy first and drops nothing else.
const std::string fullOfTens = [] {
    std::string s;
    for (int i = 0; i < 51; i++) s += "123456789\n";  // 510 characters
    return s;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryAddTest,
    testing::Values(
        HistoryCase{"IntoEmpty", "", "dir", "dir\n"},
        HistoryCase{"NewestFirst", "cls\n", "dir", "dir\ncls\n"},
        HistoryCase{"EmptyTextChangesNothing", "cls\n", "", "cls\n"},
        HistoryCase{"EqualLineMovesToFront", "a\nb\nc\n", "b", "b\na\nc\n"},
        HistoryCase{"OnlyWholeLinesMatch", "xb\nb2\n", "b", "b\nxb\nb2\n"},
        HistoryCase{"PrefixOfALineIsNotEqual", "dir /w\n", "dir", "dir\ndir /w\n"},
        HistoryCase{"DropsWholeLinesFromTheEnd", fullOfTens, "ab", "ab\n" + fullOfTens.substr(0, 500)},
        HistoryCase{"EqualLineFreesItsRoom", fullOfTens, "123456789", fullOfTens}),
    [](const testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

TEST(HistoryAdd, TextThatCanNeverFitChangesNothing) {
    // With its line feed this is 511 characters, one too many, so the list stays as it is. The 509
    // below just fit, at the price of every older line.
    std::string longText(510, 'x');
    EXPECT_EQ(add("cls\n", longText.c_str()), "cls\n");
    std::string longest(509, 'y');
    EXPECT_EQ(add("cls\n", longest.c_str()), longest + "\n");
}

}  // namespace

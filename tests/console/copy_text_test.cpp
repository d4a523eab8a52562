/*
 * Checks that copyText cuts a text to the room in the destination or to a limit, whichever is
 * smaller, ends it with a zero and returns the number of characters before that zero. The
 * destination's size is not passed, so it comes from the array's own type.
 */
#include "console/copy_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CopyText, CutsToTheBufferOrTheLimitAndAlwaysEnds) {
    struct Case {
        const char* name;
        const char* text;
        size_t limit;
        const char* expected;
    } cases[] = {
        {"a text that fits", "dir", static_cast<size_t>(-1), "dir"},
        {"exactly the buffer less its end", "1234567", static_cast<size_t>(-1), "1234567"},
        {"longer than the buffer", "123456789", static_cast<size_t>(-1), "1234567"},
        {"cut at a limit", "123456", 3, "123"},
        {"a limit beyond the buffer", "123456789", 20, "1234567"},
        {"no text", nullptr, static_cast<size_t>(-1), ""},
        {"an empty text", "", static_cast<size_t>(-1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight bytes hold seven characters and the zero. The fill with 'X' makes a missing zero
        // show up in the comparison.
        char out[8];
        std::memset(out, 'X', sizeof out);
        int n = copyText(out, c.text, c.limit);
        EXPECT_STREQ(out, c.expected);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
    }
}

TEST(CopyText, NeverReadsPastWhatItCopies) {
    // A field without its terminating zero, followed by other data.
    struct {
        char field[4];
        char next[4];
    } record = {{'a', 'b', 'c', 'd'}, {'e', 'f', 'g', 0}};
    char out[16];
    // The destination has room for more, so only the limit of 4 stops the copy. Reading on to the
    // next zero would give "abcdefg".
    EXPECT_EQ(copyText(out, record.field, sizeof record.field), 4);
    EXPECT_STREQ(out, "abcd");
}

}  // namespace

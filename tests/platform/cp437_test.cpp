#include "platform/pc/cp437.h"

#include <gtest/gtest.h>

TEST(Cp437, EveryVisibleCodeRoundTripsThroughUnicode) {
    for (int code = 1; code < 255; code++) {
        if (code == 0x20) continue;
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode[code]), code) << code;
    }
    EXPECT_EQ(unicodeToCp437(0x4E2D), 0) << "a character the PC cannot show";
}

TEST(Cp437, Utf8EncodingLengths) {
    char out[4];
    EXPECT_EQ(utf8Encode('A', out), 1);
    EXPECT_EQ(utf8Encode(0xE9, out), 2);
    EXPECT_EQ(utf8Encode(0x2592, out), 3);
    EXPECT_EQ(std::string(out, 3), "\xe2\x96\x92");
    EXPECT_EQ(utf8Encode(0x1F600, out), 4);
}

// What an ASCII terminal shows for the desktop's own characters: frames
// keep their shape, the background fills stay light, the bar's marks read.
TEST(Cp437, AsciiLookAlikesOfTheDesktopsCharacters) {
    struct Case {
        uint8_t code;
        char shown;
    } cases[] = {{0xC4, '-'}, {0xCD, '-'}, {0xB3, '|'}, {0xBA, '|'}, {0xDA, '+'}, {0xBC, '+'}, {0xB0, '.'},
                 {0xB1, ':'}, {0xB2, '#'}, {0xDB, '#'}, {0xDF, '#'}, {0xF0, '='}, {0x12, '|'}, {0x18, '^'},
                 {0x19, 'v'}, {0x10, '>'}, {0x11, '<'}, {'a', 'a'}, {0x82, '?'}};
    for (const Case& c : cases) EXPECT_EQ(asciiLookAlike(cp437ToUnicode[c.code]), c.shown) << int(c.code);
}

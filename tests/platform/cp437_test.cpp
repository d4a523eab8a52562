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

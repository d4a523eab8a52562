// The DOS screen image: what libvterm holds, as code page 437, saved for
// the desktop and seeded again.
#include "platform/pc/pc.h"
#include "platform/vcom/vcom.h"
#include "tests/vcom/vcom_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Reads back one image row as its 80 code page 437 bytes. Trailing spaces are dropped, so
// expectations list just the visible text, and a blank row gives an empty string.
std::string row(int r) {
    uint8_t text[80];
    imageRowText(r, text);
    std::string s(reinterpret_cast<char*>(text), 80);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Each case starts from a fresh 25 by 80 image and looks at row 0 alone. The wide character takes
// two cells, so it reads as a question mark and a blank before the exclamation mark. In the cursor
// case, x lands on the o of one, giving xne.
TEST(VcomScreenImage, TextAsCodePage437) {
    struct RowCase {
        const char* fed;
        std::string row0;
    };
    const RowCase cases[] = {
        {"plain text", "plain text"},
        {"\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97", "\xc9\xcd\xbb"},  // box drawing
        {"caf\xc3\xa9 \xe2\x96\x88", "caf\x82 \xdb"},
        {"\xe4\xb8\xad!", "? !"},  // a wide character the PC cannot show
        {"one\r\ntwo\x1b[1;1Hx", "xne"},
        {"\x1b[?1049halternate\x1b[?1049lnormal", "normal"},
    };
    for (const RowCase& c : cases) {
        ASSERT_EQ(imageInit(25, 80), 0);
        imageFeed(c.fed, std::strlen(c.fed));
        EXPECT_EQ(row(0), c.row0) << c.fed;
    }
}

// Turning on mouse mode 1000 alone must also yield resets for 1002, 1003 and 1006. The last case
// undoes its own modes, so nothing is left to reset.
TEST(VcomScreenImage, ModesLeftOnAreSwitchedOff) {
    struct ResetCase {
        const char* fed;
        const char* resets;
    };
    const ResetCase cases[] = {
        {"nothing special", ""},
        {"\x1b[?1049h", "\x1b[?1049l"},
        {"\x1b[?25l", "\x1b[?25h"},
        {"\x1b[?1000h\x1b[?1049h\x1b[?25l", "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l\x1b[?1049l\x1b[?25h"},
        {"\x1b[?1049h\x1b[?25l\x1b[?25h\x1b[?1049l", ""},
    };
    for (const ResetCase& c : cases) {
        ASSERT_EQ(imageInit(25, 80), 0);
        imageFeed(c.fed, std::strlen(c.fed));
        char resets[128];
        imageLeftoverResets(resets, sizeof resets);
        EXPECT_STREQ(resets, c.resets) << c.fed;
    }
}

TEST(VcomScreenImage, SavedAndSeededThroughThePcState) {
    VcomTree tree;
    pcPowerOff();
    setenv("VESK_PC", tree.pc.c_str(), 1);
    char error[256];
    ASSERT_EQ(pcPowerOn(error, sizeof error), 0) << error;

    ASSERT_EQ(imageInit(30, 100), 0);
    const char text[] = "first line\r\n\xe2\x95\x90 second\r\nthird";
    imageFeed(text, std::strlen(text));
    imageSaveIfChanged();
    SavedScreen s = readSavedScreen(tree.pc + "/screen");
    EXPECT_EQ(s.rows, 30);
    // The image is 100 columns wide, yet 80 are expected in the saved header.
    EXPECT_EQ(s.columns, 80);
    ASSERT_GE(s.lines.size(), 3u);
    EXPECT_EQ(s.lines[0], "first line");
    EXPECT_EQ(s.lines[1], "\xcd second");
    EXPECT_EQ(s.lines[2], "third");
    EXPECT_EQ(s.cursorRow, 2);
    EXPECT_EQ(s.cursorColumn, 5);

    // A new interpreter starts from it, cursor at the start of its row.
    ASSERT_EQ(imageInit(25, 80), 0);
    ASSERT_TRUE(imageSeedFromSaved());
    EXPECT_EQ(row(0), "first line");
    EXPECT_EQ(row(1), "\xcd second");
    // The saved cursor stood at column 5 of row 2, so overwriting the t proves that the row is
    // kept and the column is not.
    imageFeed("!", 1);
    EXPECT_EQ(row(2), "!hird");

    unsetenv("VESK_PC");
    pcPowerOff();
}

}  // namespace

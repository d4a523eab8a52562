/*
 * Checks what a mode set does for each adapter and scheme: the number of rows, one palette
 * register, the glyph patches and the viewport. The adapter is taken from VESK_ADAPTER, so a test
 * sets it before start, and the fixture removes it afterwards. Glyphs are read back as the Unicode
 * character that looks like the loaded shape.
 */
#include "console/glyphs.h"

#include "console_fixture.h"

#include <cstdlib>

namespace {

class VideoMode : public ConsoleTest {};

TEST_F(VideoMode, ExtendedLinesDependOnTheAdapter) {
    struct Case {
        const char* adapter;
        bool extended;
        int rows;
    } cases[] = {{"vga", true, 50}, {"vga", false, 25}, {"ega", true, 43}, {"cga", true, 25}, {"mono", true, 50}};
    for (const Case& c : cases) {
        // The next adapter takes effect only on a PC that is started anew. Extended mode gives 43
        // rows on ega and 50 on vga and mono, while cga stays at 25.
        pcPowerOff();
        setenv("VESK_ADAPTER", c.adapter, 1);
        start(desktopConsole, 13, c.extended);
        EXPECT_EQ(ScreenRows, c.rows) << c.adapter;
        EXPECT_EQ(pcVideoRows(), c.rows) << c.adapter;
        stopConsole();
    }
}

TEST_F(VideoMode, SchemesLoadTheirGlyphsAndPalette) {
    setenv("VESK_ADAPTER", "vga", 1);
    start(desktopConsole, 1);
    EXPECT_EQ(pcVideoPaletteRegister(6), 8);
    EXPECT_EQ(pcVideoGlyph(0xBE), 0x259B);
    EXPECT_EQ(pcVideoGlyph(0xCD), 0x2501);
    // Changes the scheme on the running console, so anything scheme 1 loaded and scheme 0 does not
    // use must be undone here.
    setVideoMode(0, false);
    EXPECT_EQ(pcVideoPaletteRegister(6), 0x14) << "a mode set restores the palette";
    EXPECT_EQ(pcVideoGlyph(0xB8), 0x25E4);
    EXPECT_EQ(pcVideoGlyph(0xBE), 0x25E3);
    setVideoMode(13, true);
    EXPECT_EQ(pcVideoGlyph(0xBE), 0x255B) << "standard glyphs again";
    setVideoMode(2, true);
    EXPECT_EQ(pcVideoPaletteRegister(6), 24);
    EXPECT_EQ(pcVideoGlyph(0xDC), 0x2586) << "the 50-line variant";
}

TEST_F(VideoMode, PlainAdaptersGetNoGlyphPatches) {
    setenv("VESK_ADAPTER", "cga", 1);
    start(desktopConsole, 1);
    EXPECT_EQ(pcVideoGlyph(0xBE), 0x255B);
    EXPECT_EQ(pcVideoPaletteRegister(6), 0x14);
}

TEST_F(VideoMode, TheViewportStaysOnTheDesktopWhenRowsGrow) {
    setenv("VESK_ADAPTER", "vga", 1);
    start(desktopConsole, 13, false);
    // Fits 25 rows, as 120 + 24 is 144, but 50 rows would reach row 169 of a shadow that ends at
    // 149. The mode set pulls it up to 99, which shows rows 99 to 148.
    ViewportTop = 120;
    setVideoMode(13, true);
    EXPECT_EQ(ViewportTop, 99);
}

TEST_F(VideoMode, EveryPatchSetHasItsLookAlikes) {
    for (int fontMode : {1, 8}) {
        for (int rows : {25, 50}) {
            GlyphSet set = glyphPatchesFor(static_cast<uint8_t>(fontMode), rows);
            // An empty set would pass the loop below without checking anything.
            ASSERT_GT(set.count, 0);
            for (int i = 0; i < set.count; i++) EXPECT_GE(set.patches[i].lookAlike, 0x2500);
        }
    }
    EXPECT_EQ(glyphPatchesFor(0, 25).count, 0);
}

}  // namespace

/*
 * Checks the drawing routines by the characters and attributes they leave in the shadow screen;
 * nothing is copied to video memory here. Frames, boxes and outlines take a column, a row, a width
 * and a height, while text goes to the shared Output position with the Output attribute. Writes
 * also widen the shared Dirty rectangle, which the last test follows. Scheme numbers choose the
 * colours and decide whether a shape casts a shadow.
 */
#include "console_fixture.h"

namespace {

class Draw : public ConsoleTest {};

// Scheme 13: single-line frames in 17h, shadows in 08h.
TEST_F(Draw, WindowFrameWithTitleRowAndShadow) {
    start(desktopConsole, 13);
    // Columns 2 to 11 and rows 3 to 8 are covered, so the shadow falls on row 9 and column 12. The
    // third line of the frame is the rule that parts the title from the content.
    drawWindowFrame(2, 3, 10, 6, false);
    const char* rows[6] = {"\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF", "\xB3        \xB3",
                           "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4", "\xB3        \xB3",
                           "\xB3        \xB3", "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"};
    for (int r = 0; r < 6; r++) {
        EXPECT_EQ(shadowText(3 + r, 2, 10), rows[r]) << r;
        for (int c = 2; c < 12; c++) EXPECT_EQ(shadowCell(3 + r, c).attr, 0x17);
    }
    // Shadow: the row below from x + 1 and the column right from y + 1.
    EXPECT_NE(shadowCell(9, 2).attr, 0x08);
    for (int c = 3; c <= 12; c++) EXPECT_EQ(shadowCell(9, c).attr, 0x08) << c;
    EXPECT_NE(shadowCell(3, 12).attr, 0x08);
    for (int r = 4; r <= 9; r++) EXPECT_EQ(shadowCell(r, 12).attr, 0x08) << r;
    // Drawing moves the output position: it ends one column and one row past the shadow's corner
    // at column 12, row 9. Callers must set it again before writing text.
    EXPECT_EQ(Output.column, 13);
    EXPECT_EQ(Output.row, 10);
}

TEST_F(Draw, IconFrameHasNoTitleRow) {
    start(desktopConsole, 13);
    // The same call with the last argument true: three rows hold the top, one line of content and
    // the bottom, with no rule between.
    drawWindowFrame(0, 1, 12, 3, true);
    EXPECT_EQ(shadowText(1, 0, 12), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(shadowText(2, 0, 12), "\xB3          \xB3");
    EXPECT_EQ(shadowText(3, 0, 12), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
}

TEST_F(Draw, ShadowStopsAtTheRightEdgeAndAboveRow149) {
    start(desktopConsole, 13);
    // The box ends at column 79, so its bottom shadow on row 14 is cut there instead of running on
    // to column 80.
    drawBox(70, 10, 10, 4);  // x + w = 80: no shadow column
    for (int c = 71; c <= 79; c++) EXPECT_EQ(shadowCell(14, c).attr, 0x08) << c;
    for (int r = 11; r <= 13; r++) EXPECT_EQ(shadowCell(r, 79).attr, 0x7F) << "box side, not shadow";
    // Clears the first box, so that attribute 0 below means nothing was drawn in that cell.
    std::memset(ShadowScreen, 0, sizeof ShadowScreen);
    drawBox(10, 140, 10, 9);  // the row below would be 149
    for (int c = 11; c <= 20; c++) EXPECT_EQ(shadowCell(149, c).attr, 0) << c;
    for (int r = 141; r <= 148; r++) EXPECT_EQ(shadowCell(r, 20).attr, 0x08) << r;
}

TEST_F(Draw, FontModeDecidesWhichShapesCastShadows) {
    // No console is started here: choosing a scheme is enough for drawing into the shadow. Scheme
    // 13 shades both shapes, 0 neither, and 1 and 4 only boxes.
    struct Case {
        int scheme;
        bool frameShadow, boxShadow;
    } cases[] = {{13, true, true}, {0, false, false}, {1, false, true}, {4, false, true}};
    for (const Case& c : cases) {
        // A background no scheme uses as its shadow shows where one fell.
        for (ScreenCell& cell : ShadowScreen) cell = ScreenCell{0, 0x55};
        selectColourScheme(c.scheme);
        uint8_t shadow = currentScheme().shadowAttr;
        drawWindowFrame(5, 5, 10, 6, false);
        drawBox(40, 5, 10, 6);
        // Both shapes cover rows 5 to 10, so a shadow would fall on row 11. Columns 10 and 45 lie
        // well inside it, away from its ends.
        EXPECT_EQ(shadowCell(11, 10).attr == shadow, c.frameShadow) << c.scheme;
        EXPECT_EQ(shadowCell(11, 45).attr == shadow, c.boxShadow) << c.scheme;
        EXPECT_EQ(shadowCell(11, 10).ch, 0) << "a shadow keeps the characters";
    }
}

TEST_F(Draw, OutlineOnlyOnVisibleDesktopRows) {
    start(desktopConsole, 13);
    // With the viewport at 0 the desktop is rows 1 to 23, so the outline loses its bottom edge and
    // keeps its top and sides.
    ViewportTop = 0;
    drawOutline(10, 20, 8, 6);  // rows 20..25; rows 24 and 25 are not desktop rows
    EXPECT_EQ(shadowText(20, 10, 8), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(shadowCell(21, 10).ch, 0xBA);
    EXPECT_EQ(shadowCell(21, 17).ch, 0xBA);
    EXPECT_EQ(shadowCell(21, 11).ch, 0) << "the inside is left alone";
    EXPECT_EQ(shadowCell(24, 10).ch, 0);
    EXPECT_EQ(shadowCell(25, 10).ch, 0);
    EXPECT_EQ(shadowCell(20, 10).attr, 0x1F);
}

TEST_F(Draw, OutputPositionWrapsAndStopsAtTheLastCell) {
    start(desktopConsole, 13);
    setOutputAttribute(0x4E);
    moveOutput(79, 10);
    putText("xy");
    EXPECT_EQ(shadowCell(10, 79).ch, 'x');
    EXPECT_EQ(shadowCell(11, 0).ch, 'y');
    // At the last cell the position stays put instead of wrapping, so 'b' lands on top of 'a'.
    moveOutput(79, 149);
    putText("ab");
    EXPECT_EQ(shadowCell(149, 79).ch, 'b');
    EXPECT_EQ(Output.column, 79);
    EXPECT_EQ(Output.row, 149);
    moveOutput(80, 0);  // ignored
    moveOutput(5, 150);  // ignored
    EXPECT_EQ(Output.column, 79);
    EXPECT_EQ(Output.row, 149);
}

TEST_F(Draw, TextInWidthCutsAndPads) {
    start(desktopConsole, 13);
    moveOutput(0, 30);
    // The three characters "hel" and then "hi" padded to five fill columns 0 to 7. Widths and
    // counts of zero or less write nothing, so the bar lands in column 8.
    putTextInWidth("hello", 3);
    putTextInWidth("hi", 5);
    putTextInWidth("never", 0);
    putTextInWidth("never", -4);
    repeatCharacter('*', -1);
    putCharacter('|');
    EXPECT_EQ(shadowText(30, 0, 9), "helhi   |");
}

TEST_F(Draw, ClearDesktopFillsTheViewportRowsAndMarksEverythingDirty) {
    start(desktopConsole, 13);
    // The desktop is then rows 41 to 63. Rows 40 and 64 belong to the menu bar and the status row
    // and must stay as they were.
    ViewportTop = 40;
    clearDesktop(false);
    EXPECT_EQ(shadowCell(40, 0).ch, 0);
    EXPECT_EQ(shadowCell(41, 0).ch, 0xB1);
    EXPECT_EQ(shadowCell(41, 0).attr, 0x03);
    EXPECT_EQ(shadowCell(63, 79).ch, 0xB1);
    EXPECT_EQ(shadowCell(64, 0).ch, 0);
    // All 150 rows are marked although only 23 were filled.
    EXPECT_TRUE(Dirty.dirty);
    EXPECT_EQ(Dirty.top, 0);
    EXPECT_EQ(Dirty.bottom, 149);
    EXPECT_EQ(Dirty.left, 0);
    EXPECT_EQ(Dirty.right, 79);
    clearDesktop(true);
    EXPECT_EQ(shadowCell(41, 0).ch, ' ');
    EXPECT_EQ(shadowCell(41, 0).attr, 0x17);
}

TEST_F(Draw, TextRolesComeFromTheScheme) {
    start(desktopConsole, 5);
    setTextRole(roleWindowText);
    EXPECT_EQ(Output.attr, 0x17);
    setTextRole(roleFocusedButton);
    EXPECT_EQ(Output.attr, 0x4F);
    // An unknown number selects scheme 13. Starting from scheme 5 shows that the old scheme is not
    // simply kept.
    selectColourScheme(99);
    EXPECT_EQ(CurrentSchemeNumber, 13);
}

TEST_F(Draw, DirtyRectangleGrowsFromTheFirstWrite) {
    start(desktopConsole, 13);
    // With the flag off the old limits no longer count, and the first write sets all four to its
    // own cell. Later writes only widen them: columns 3 to 10 and rows 5 to 9 also take in cells
    // that nobody wrote.
    Dirty.dirty = false;
    moveOutput(10, 5);
    putCharacter('a');
    EXPECT_EQ(Dirty.left, 10);
    EXPECT_EQ(Dirty.right, 10);
    moveOutput(3, 9);
    putText("bc");
    EXPECT_EQ(Dirty.left, 3);
    EXPECT_EQ(Dirty.right, 10);
    EXPECT_EQ(Dirty.top, 5);
    EXPECT_EQ(Dirty.bottom, 9);
}

}  // namespace

/*
 * Checks which cells each copy routine moves from the shadow screen to video memory, and how the
 * visible rows are parked and brought back. The tests fill the 150-row shadow with a letter per
 * row, set ViewportTop or Dirty, run one copy, and tell from the letters which shadow row reached
 * which screen row. Cells that keep their earlier content prove what a copy leaves alone.
 */
#include "console_fixture.h"

#include "console/clock.h"

namespace {

class Copy : public ConsoleTest {
protected:
    // Row r gets the letter 'A' + r % 26 and the attribute r. Row 30 gives 'E' and row 54 gives
    // 'C', so a letter names its row within a group of 26.
    void fillShadow() {
        for (int r = 0; r < shadowRows; r++)
            for (int c = 0; c < screenColumns; c++)
                shadowCell(r, c) = ScreenCell{static_cast<uint8_t>('A' + r % 26), static_cast<uint8_t>(r)};
    }
};

TEST_F(Copy, FullCopyLeavesTheClockCharactersAndColoursThemLikeColumn53) {
    start(desktopConsole, 13);
    ViewportTop = 30;
    fillShadow();
    // Must follow fillShadow, which gives row 54 the attribute 54. The different value shows that
    // the clock's colour comes from this one cell.
    shadowCell(54, 53).attr = 0x71;
    copyFullScreen();
    EXPECT_EQ(videoText(0, 0, 3), "EEE");  // row 30
    EXPECT_EQ(videoText(24, 0, 53), std::string(53, 'C'));  // row 54
    EXPECT_EQ(videoText(24, dateColumn, 11), std::string(Clock.dateText));
    EXPECT_EQ(videoText(24, clockColumn, 11), std::string(Clock.clockText));
    for (int c = 53; c < 80; c++) EXPECT_EQ(videoAttr(24, c), 0x71) << c;
    EXPECT_FALSE(Dirty.dirty);
}

TEST_F(Copy, InstallerCopiesTheWholeLastRow) {
    start(installerConsole, 13);
    fillShadow();
    copyFullScreen();
    EXPECT_EQ(videoText(24, 0, 80), std::string(80, 'Y'));
}

TEST_F(Copy, ChangedRectangleCopiesOnlyItsVisibleDesktopRows) {
    start(desktopConsole, 13);
    // Copies the still empty shadow first, so that untouched video cells hold zero characters when
    // the rectangle is checked.
    copyFullScreen();
    fillShadow();
    // Columns 5 to 9 and rows 0 to 40 are marked, more than the screen shows. Only rows 1 to 23
    // may arrive.
    Dirty = {true, 5, 9, 0, 40};
    copyChangedRectangle();
    const std::string untouched(5, '\0');
    EXPECT_EQ(videoText(0, 5, 5), untouched) << "the menu bar row is not copied";
    EXPECT_EQ(videoText(1, 5, 5), "BBBBB");
    EXPECT_EQ(videoText(23, 5, 5), "XXXXX");
    EXPECT_EQ(videoText(1, 4, 1), untouched.substr(0, 1));
    EXPECT_EQ(videoText(1, 10, 1), untouched.substr(0, 1));
    EXPECT_EQ(videoText(24, 5, 1), untouched.substr(0, 1)) << "nor the status row";
}

TEST_F(Copy, BarsAndStatusCopies) {
    start(desktopConsole, 13);
    fillShadow();
    copyBars();
    EXPECT_EQ(videoText(0, 0, 80), std::string(80, 'A'));
    // The bars copy ends after column 39 of the last row, and the status copy below after column
    // 51. The blank that follows is what the mode set left there.
    EXPECT_EQ(videoText(24, 0, 41), std::string(40, 'Y') + " ");
    fillShadow();
    for (int c = 0; c < 80; c++) shadowCell(24, c).ch = 'z';
    copyStatus();
    EXPECT_EQ(videoText(24, 0, 53), std::string(52, 'z') + " ");
    EXPECT_EQ(videoText(1, 0, 1), " ");
}

TEST_F(Copy, SaveAreaIsNeverOnScreen) {
    start(desktopConsole, 13);
    fillShadow();
    ViewportTop = 10;
    saveVisible();
    EXPECT_EQ(shadowCell(100, 0).ch, 'K') << "row 10 parked at row 100";
    EXPECT_EQ(shadowCell(124, 0).ch, 'A' + 34 % 26);
    // Overwrites the visible row so that the 'K' found after the restore can only come from the
    // parked copy.
    for (int c = 0; c < 80; c++) shadowCell(10, c).ch = '#';
    restoreVisible();
    EXPECT_EQ(shadowCell(10, 0).ch, 'K');
    ViewportTop = 60;
    saveVisible();
    EXPECT_EQ(shadowCell(0, 0).ch, 'A' + 60 % 26) << "row 60 parked at row 0";
}

}  // namespace

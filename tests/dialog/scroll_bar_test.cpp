#include "dialog_fixture.h"

#include <cstring>

namespace {

class ScrollBar : public DialogTest {};

TEST_F(ScrollBar, ArrowsTrackAndOneThumb) {
    start();
    struct Case {
        int height, position, total;
        std::vector<uint8_t> cells;
    } cases[] = {
        {5, 0, 10, {24, 219, 177, 177, 25}},
        {5, 5, 10, {24, 177, 219, 177, 25}},
        {5, 9, 10, {24, 177, 177, 219, 25}},  // the last line: the last track row
        {5, 0, 1, {24, 219, 177, 177, 25}},
        {3, 4, 5, {24, 219, 25}},
        {8, 3, 4, {24, 177, 177, 177, 177, 177, 219, 25}},
        {8, 1, 4, {24, 177, 219, 177, 177, 177, 177, 25}},
        {2, 1, 5, {24, 25}},
        {1, 0, 5, {24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height * 100 + c.position * 10 + c.total);
        std::memset(ShadowScreen, 0, sizeof ShadowScreen);
        drawScrollBar(40, 60, c.height, c.position, c.total, roleWindowScrollBar);
        for (int i = 0; i < c.height; i++) {
            EXPECT_EQ(shadowCell(60 + i, 40).ch, c.cells[i]) << i;
            EXPECT_EQ(shadowAttr(60 + i, 40), role(roleWindowScrollBar));
        }
        EXPECT_EQ(shadowCell(60 + c.height, 40).ch, 0) << "no further";
    }
    drawScrollBar(3, 4, 4, 0, 2, roleDialogScrollBar);
    EXPECT_EQ(shadowAttr(5, 3), role(roleDialogScrollBar));
}

TEST_F(ScrollBar, AClickOnTheTrackMapsBackToALine) {
    struct Case {
        int count, selected, row, height, line;
    } cases[] = {
        {20, 0, 2, 3, 19},     // the last track row: the last line
        {20, 0, 1, 3, 7},      // first line whose thumb row 7 * 3 / 20 reaches row 1
        {20, 10, 0, 3, 0},     // above the thumb: one back, but not before the first
        {100, 0, 5, 10, 50},
        {100, 90, 5, 10, 49},  // above the thumb at row 9: one line back
        {100, 99, 5, 10, 49},  // the last line's thumb counts as row 10
        {5, 3, 0, 1, 0},       // a one-row track has no last-row rule
        {0, 0, 0, 3, 0},
        {3, 0, 1, 8, 1},
        {3, 2, 1, 8, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrollBarPosition(c.count, c.selected, c.row, c.height), c.line)
            << c.count << " " << c.selected << " " << c.row << " " << c.height;
}

TEST_F(ScrollBar, MappingAClickOnTheThumbKeepsTheLineNear) {
    // A click on the row where the thumb of a line is drawn comes back to
    // a line whose thumb is drawn on that same row.
    for (int count = 2; count < 60; count++)
        for (int height = 1; height < 20; height++)
            for (int selected = 0; selected < count - 1; selected++) {
                int row = selected * height / count;
                if (height > 1 && row == height - 1) continue;
                int line = scrollBarPosition(count, selected, row, height);
                ASSERT_GE(line, 0);
                ASSERT_LT(line, count);
                ASSERT_EQ(scrollBarThumbRow(height + 2, line, count) - 1, row)
                    << count << " " << height << " " << selected;
            }
}

}  // namespace

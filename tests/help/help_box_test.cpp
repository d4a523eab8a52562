/*
 * Checks how the help box is sized and centred for a text, and how it is then drawn. The size is
 * tested on its own, with texts and row counts in a table and no console behind it. The drawing
 * test needs the console started first, then shows a box and compares single cells of the shadow
 * and the screen.
 */
#include "console/screen.h"
#include "desktop/settings/help_box.h"
#include "tests/console/console_fixture.h"

#include <string>

namespace {

TEST(HelpBox, SizeFollowsTheText) {
    struct Case {
        const char* name;
        std::string text;
        int rows;
        int left, top, width, height;
    };
    std::string longLine = std::string(76, 'x') + "\r\n";
    std::string tall;
    for (int i = 0; i < 30; i++) tall += "line\r\n";
    // Width is the longest ended line with its CR plus 3, held between 10 and 80: 16 characters
    // and a CR give 20, so left is (80 - 20) / 2 = 30. Height is the lines plus 2, of at most 20
    // lines: 30 lines give 22, and on 50 rows top is 14.
    const Case cases[] = {
        {"ShortLine", "Hi\r\n", 25, 35, 11, 10, 3},
        {"NoText", "", 25, 35, 11, 10, 2},
        {"LongestLineWithItsCr", "ab\r\nsixteen chars...\r\n", 25, 30, 10, 20, 4},
        {"LoneLineFeeds", "sixteen chars...\nx\n", 25, 30, 10, 19, 4},
        {"FullWidth", longLine, 25, 0, 11, 80, 3},
        {"TooWideIsCut", std::string(90, 'x') + "\r\n", 25, 0, 11, 80, 3},
        {"TextAfterTheLastLineEnd", "abc\r\nnever shown at all", 25, 35, 11, 10, 3},
        {"TallOn25Rows", tall, 25, 35, 1, 10, 22},
        {"TallOn24Rows", tall, 24, 35, 1, 10, 22},
        {"TallOn50Rows", tall, 50, 35, 14, 10, 22},
    };
    for (const Case& c : cases) {
        HelpBoxSize box = measureHelpBox(c.text.c_str(), c.rows);
        EXPECT_EQ(box.left, c.left) << c.name;
        EXPECT_EQ(box.top, c.top) << c.name;
        EXPECT_EQ(box.width, c.width) << c.name;
        EXPECT_EQ(box.height, c.height) << c.name;
    }
}

class HelpBoxDraw : public ConsoleTest {};

TEST_F(HelpBoxDraw, TextSitsInsideTheFrameWithoutCarriageReturns) {
    start();
    ViewportTop = 30;
    showHelpBox("First line\r\nSecond\r\n");
    // 3 + 11 = 14 wide, 4 high: left 33, top (25 - 4) / 2 = 10 on the screen.
    int top = 30 + 10;
    EXPECT_EQ(shadowText(top + 1, 35, 10), "First line");
    // A carriage return left in would show in the seventh cell, where a blank is expected.
    EXPECT_EQ(shadowText(top + 2, 35, 11), "Second     ");
    EXPECT_EQ(shadowCell(top + 1, 35).attr, currentScheme().textAttrs[21]);
    EXPECT_EQ(shadowCell(top, 33).ch, currentScheme().boxChars[0]) << "the frame's corner";
    EXPECT_EQ(shadowCell(top + 3, 46).ch, currentScheme().boxChars[5]);
    EXPECT_EQ(videoText(11, 35, 10), "First line") << "copied to the screen";
}

}  // namespace

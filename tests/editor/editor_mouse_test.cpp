// The editor's mouse: a press in the text places the cursor and marks from
// there; dragged below the text area, the cursor follows the mouse's
// movement, two mickeys a line in the 25-line mode (also when a 24-row
// terminal shows it) and four in the taller modes.
#include "editor_fixture.h"

#include "console/screen.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/editor_keys.h"
#include "desktop/editor/editor_view.h"
#include "desktop/editor/text_buffer.h"
#include "platform/pc/pc.h"

#include <cstring>
#include <string>

namespace {

constexpr uint8_t terminalLeftDown = 1;
constexpr uint8_t terminalLeftUp = 2;
constexpr uint8_t terminalMove = 5;

class EditorMouse : public EditorTest {
protected:
    // An editor window in front at (10, 1), 40 x 8: text rows 4..7 on the
    // screen, from column 12.
    void SetUp() override {
        EditorTest::SetUp();
        WindowRecord& w = WindowTable[0];
        std::strcpy(w.title, "Editor");
        w.inUse = 1;
        w.kind = kindEditor;
        w.x = 10;
        w.y = 1;
        w.width = 40;
        w.height = 8;
        std::string lines;
        for (int i = 0; i < 100; i++) lines += "line " + std::to_string(i) + "\r\n";
        setText(lines, 4, 35);
        setEditorView(0);
    }
    void TearDown() override {
        ScreenRows = rowsBefore;
        EditorTest::TearDown();
    }
    // The press the main loop read, then the rest of the gesture.
    static void press(int column, int row) {
        pcHeadlessPushMouse(terminalLeftDown, column, row);
        ASSERT_EQ(readKey(), keyMouseLeftPressed);
    }
    int rowsBefore = ScreenRows;
};

struct DragCase {
    const char* name;
    int screenRows;
    int32_t line;  // the cursor line after five rows (40 mickeys) down
};

class DragBelowTheText : public EditorMouse, public testing::WithParamInterface<DragCase> {};

TEST_P(DragBelowTheText, MovesByTheModesDivisor) {
    ScreenRows = GetParam().screenRows;
    ASSERT_NO_FATAL_FAILURE(press(14, 4));  // line 0, column 2
    pcHeadlessPushWait(5);                  // the hand moves after the press
    pcHeadlessPushMouse(terminalMove, 14, 9);
    pcHeadlessPushMouse(terminalLeftUp, 14, 9);
    editorClick(0, 0);
    EXPECT_EQ(Editor.cursorLine, GetParam().line);
    EXPECT_TRUE(Editor.blockMarked) << "the drag marked from the press";
    EXPECT_EQ(Editor.markOffset, 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, DragBelowTheText,
                         testing::Values(DragCase{"TwentyFiveLines", 25, 20}, DragCase{"TwentyFourRowTerminal", 24, 20},
                                         DragCase{"FiftyLines", 50, 10}),
                         [](const testing::TestParamInfo<DragCase>& info) { return info.param.name; });

TEST_F(EditorMouse, APressPlacesTheCursorUnderTheMouse) {
    ASSERT_NO_FATAL_FAILURE(press(15, 6));  // line 2, column 3
    pcHeadlessPushMouse(terminalLeftUp, 15, 6);
    editorClick(0, 0);
    EXPECT_EQ(Editor.cursorLine, 2);
    EXPECT_EQ(Editor.cursorColumn, 3);
    EXPECT_EQ(statusText().rfind("Line = ", 0), 0u) << "the status line is the desktop's again";
}

}  // namespace

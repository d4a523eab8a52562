#include "console/input.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_manager.h"
#include "desktop/editor/editor_blocks.h"
#include "desktop/editor/editor_status.h"
#include "desktop/editor/editor_view.h"
#include "desktop/editor/text_buffer.h"

#include <cstdio>

namespace {

// Mouse motion per line when dragging beyond the text area: the 25-line
// mode's (a 24-row terminal shows that mode) and the taller modes'.
int motionDivisor() { return ScreenRows <= 25 ? 2 : 4; }

void showLine() {
    std::snprintf(StatusText, sizeof StatusText, "Editor buffer at line %ld", static_cast<long>(Editor.cursorLine));
    RedrawLevel = redrawFocusedWindow;
    redraw();
    drawStatusLine();
    copyStatus();
}

// The cursor on the line and column under the mouse, inside the area.
void followInside(int32_t line, int column, const ClientArea& area, int32_t dragScroll) {
    gotoLine(line);
    measureLine(measureWidth, 0);
    if (column >= area.column && column < area.column + area.width) {
        int32_t target = column - area.column + dragScroll;
        if (target == 0) {
            Editor.cursorColumn = 0;
            Editor.cursorIndex = 0;
        } else {
            measureLine(measureAtLeast, target);
        }
    }
    // The view stays where the drag began while the cursor can be seen.
    int32_t x = Editor.cursorColumn - dragScroll;
    if (x >= 0 && x < Editor.scrollWidth) {
        Editor.hScroll = dragScroll;
    } else {
        hScrollToCursor();
    }
}

}  // namespace

void editorClick(int, int) {
    if (!Editor.loaded) return;
    setEditorView(0);
    ClientArea area = clientArea(0);
    int32_t dragScroll = Editor.hScroll;
    int divisor = motionDivisor();
    int motion = 0;
    mouseMotion();
    bool released = false;
    for (bool first = true;; first = false) {
        // The first round is where the button went down and the last where
        // it came up; the mouse may have moved on from either already.
        if (!first && !released) mouseFollow();
        int column;
        int row;
        mousePosition(&column, &row);
        int textRow = row + ViewportTop - area.row;
        int32_t line = Editor.cursorLine;
        int32_t cursorColumn = Editor.cursorColumn;
        int32_t top = Editor.topLine;
        // The first round stands at the press: motion that arrived since
        // is left for the next round, which reads where it took the mouse.
        if (!first) motion += mouseMotion();
        if (textRow >= 0 && textRow < area.height) {
            motion = 0;
            int32_t under = Editor.topLine + textRow;
            followInside(under < Editor.lineCount ? under : Editor.lineCount - 1, column, area, dragScroll);
        } else {
            int32_t lines = motion / divisor;
            motion -= lines * divisor;
            bool below = textRow >= area.height;
            if ((below && lines > 0) || (!below && lines < 0)) {
                gotoLine(Editor.cursorLine + lines);
                measureLine(measureWidth, 0);
                scrollToCursor();
                hScrollToCursor();
            }
        }
        if (first) {
            Editor.blockMarked = false;
            markBlock();
        }
        if (first || line != Editor.cursorLine || cursorColumn != Editor.cursorColumn || top != Editor.topLine) showLine();
        if (released) break;
        if (inputPending()) {
            released = readKey() == keyMouseLeftReleased;
            continue;
        }
        idle(1);
    }
    refreshEditorStatus();
    RedrawLevel = redrawFocusedWindow;
}

#include "desktop/editor/editor_edits.h"

#include "desktop/editor/editor_moves.h"
#include "desktop/editor/editor_status.h"
#include "desktop/editor/text_buffer.h"

#include <cstring>

void noteTextChanged() {
    bool first = !Editor.modified;
    Editor.modified = true;
    Editor.editState = 2;
    Editor.blockMarked = false;
    if (first) refreshEditorStatus();
}

void typeCharacter(uint8_t c) {
    snapCursor();
    int32_t at = Editor.cursorLineStart + Editor.cursorIndex;
    if (!insertBytes(at, 1)) return;
    textBytes()[at] = c;
    Editor.length += 1;
    noteTextChanged();
    measureLine(measureWidth, 0);
    moveRight();
}

void insertLineBreak() {
    snapCursor();
    int32_t at = Editor.cursorLineStart + Editor.cursorIndex;
    if (!insertBytes(at, 2)) return;
    std::memcpy(textBytes() + at, "\r\n", 2);
    Editor.length += 2;
    Editor.lineCount += 1;
    noteTextChanged();
    measureLine(measureAtMost, 0);
    moveDown();
}

void deleteAtCursor() {
    snapCursor();
    int32_t at = Editor.cursorLineStart + Editor.cursorIndex;
    if (at >= Editor.length) return;
    const uint8_t* text = textBytes();
    if (at < cursorLineEnd()) {
        deleteBytes(at, 1);
    } else {
        // The line end: CR LF or a lone LF joins the next line; a lone CR
        // only hid the rest of the line.
        int32_t n = text[at] == '\r' && at + 1 < Editor.length && text[at + 1] == '\n' ? 2 : 1;
        bool joins = text[at + n - 1] == '\n';
        deleteBytes(at, n);
        if (joins) {
            Editor.lineCount -= 1;
            pullUpView();
        }
    }
    noteTextChanged();
    measureLine(measureWidth, 0);
    hScrollToCursor();
}

void deleteBackward() {
    int32_t line = Editor.cursorLine;
    int32_t column = Editor.cursorColumn;
    moveLeft();
    if (Editor.cursorLine != line || Editor.cursorColumn != column) deleteAtCursor();
}

void deleteCursorLine() {
    measureLine(measureAtMost, 0);
    int32_t start = Editor.cursorLineStart;
    const uint8_t* text = textBytes();
    const void* lf = std::memchr(text + start, '\n', static_cast<size_t>(Editor.length - start));
    // Deleting byte after byte until a line end went gives the same: the
    // line through its LF, or on the last line the rest of the text.
    int32_t end = lf ? static_cast<int32_t>(static_cast<const uint8_t*>(lf) - text) + 1 : Editor.length;
    if (end > start) {
        deleteBytes(start, end - start);
        if (lf) {
            Editor.lineCount -= 1;
            pullUpView();
        }
        noteTextChanged();
    }
    measureLine(measureAtMost, 0);
    hScrollToCursor();
}

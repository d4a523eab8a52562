/*
 * Keeps a marked stretch of text between a stored offset and the cursor, and carries it through
 * the copy region of the block pool. Copy and cut both go through fillCopyBuffer, which gets its
 * range from blockBounds, and paste reads the same region back. The region's bytes count only
 * while Copy.copyFull is set, and Copy.copyLength says how many. Cut and paste report a change
 * through noteTextChanged, which also drops the mark.
 */
#include "desktop/editor/editor_blocks.h"

#include "console/block_pool.h"
#include "console/messages.h"
#include "desktop/core/desktop_state.h"
#include "desktop/editor/editor_edits.h"
#include "desktop/editor/text_buffer.h"
#include "desktop/editor/text_scan.h"

#include <cstring>

CopyBuffer Copy;

namespace {

constexpr int32_t largestCopy = 64000;
constexpr int32_t copyRegionBlocks = 8;

// Copies the block into the copy buffer: 1, or 0 after message 25 with
// the copy buffer empty.
int fillCopyBuffer() {
    int32_t from;
    int32_t to;
    blockBounds(&from, &to);
    int32_t n = to - from;
    // Tested before emptyCopyBuffer, so a block of 64000 bytes or more is refused with the
    // previous copy still held.
    if (n >= largestCopy) {
        showMessage(messageNoMemoryToCopy);
        return 0;
    }
    emptyCopyBuffer();
    // Leaves room to spare: an empty block still takes one pool block, and a length of exactly two
    // takes three.
    int32_t blocks = n / poolBlockSize + 1;
    int32_t room = poolFreeBlocks() < copyRegionBlocks ? poolFreeBlocks() : copyRegionBlocks;
    if (blocks > room || poolResize(regionCopy, blocks) != 0) {
        showMessage(messageNoMemoryToCopy);
        return 0;
    }
    Copy.copyFull = true;
    Copy.copyLength = n;
    std::memcpy(poolRegionAddress(regionCopy), textBytes() + from, static_cast<size_t>(n));
    return 1;
}

}  // namespace

void emptyCopyBuffer() {
    Copy.copyFull = false;
    Copy.copyLength = 0;
    poolResize(regionCopy, 1);
}

void blockBounds(int32_t* from, int32_t* to) {
    int32_t cursor = cursorOffset();
    // A mark beyond the end of the text counts as the end.
    int32_t mark = Editor.markOffset < Editor.length ? Editor.markOffset : Editor.length;
    *from = cursor < mark ? cursor : mark;
    *to = cursor < mark ? mark : cursor;
}

void markBlock() {
    if (Editor.blockMarked) {
        Editor.blockMarked = false;
    } else {
        snapCursor();
        Editor.markOffset = Editor.cursorLineStart + Editor.cursorIndex;
        Editor.blockMarked = true;
    }
    RedrawLevel = redrawFocusedWindow;
}

void exchangeMark() {
    if (!Editor.blockMarked) return;
    int32_t cursor = cursorOffset();
    moveToOffset(Editor.markOffset);
    Editor.markOffset = cursor;
    RedrawLevel = redrawFocusedWindow;
}

void copyBlock() {
    if (!Editor.blockMarked) return;
    if (fillCopyBuffer()) Editor.blockMarked = false;
    RedrawLevel = redrawAll;
}

void cutBlock() {
    if (!Editor.blockMarked) return;
    snapCursor();
    // The deletion runs upwards from the cursor, so the cursor must be at the lower end. With the
    // mark at 10 and the cursor at 25 the two swap, and bytes 10 to 24 go.
    if (Editor.cursorLineStart + Editor.cursorIndex > Editor.markOffset) exchangeMark();
    if (fillCopyBuffer() && Copy.copyLength > 0) {
        int32_t at = Editor.cursorLineStart + Editor.cursorIndex;
        // Counted while the bytes are still there; after deleteBytes the range holds other text.
        int32_t lines = countLineFeeds(textBytes(), at, at + Copy.copyLength);
        deleteBytes(at, Copy.copyLength);
        Editor.lineCount -= lines;
        measureLine(measureWidth, 0);
        scrollToCursor();
        hScrollToCursor();
        noteTextChanged();
    }
    RedrawLevel = redrawAll;
}

void pasteBlock() {
    if (!Copy.copyFull) return;
    snapCursor();
    if (Copy.copyLength > 0) {
        int32_t at = Editor.cursorLineStart + Editor.cursorIndex;
        if (!insertBytes(at, Copy.copyLength)) {
            showMessage(messageNoMemoryToInsert);
            RedrawLevel = redrawAll;
            return;
        }
        // The copy region moved up with the text region: its address now.
        std::memcpy(textBytes() + at, poolRegionAddress(regionCopy), static_cast<size_t>(Copy.copyLength));
        // insertBytes only makes the gap; adding to Editor.length is left to its callers.
        Editor.length += Copy.copyLength;
        Editor.lineCount += countLineFeeds(textBytes(), at, at + Copy.copyLength);
        noteTextChanged();
    }
    measureLine(measureWidth, 0);
    hScrollToCursor();
    RedrawLevel = redrawAll;
}

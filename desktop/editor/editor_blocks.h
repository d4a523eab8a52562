// Marking a block of the editor's text and the copy buffer: copy, cut and
// paste. The block is the bytes between the mark and the cursor.
#pragma once

#include <cstdint>

// The copy buffer; its bytes live in the copy region of the block pool.
struct CopyBuffer {
    bool copyFull;       // holds a block
    int32_t copyLength;  // at most 31999
};
extern CopyBuffer Copy;

void markBlock();     // Ctrl-J: marks at the cursor, or unmarks
void exchangeMark();  // Ctrl-X
void copyBlock();     // Ctrl-C
void cutBlock();      // Ctrl-Del
void pasteBlock();    // Ctrl-Ins
// Empties the copy buffer, the region back to one block.
void emptyCopyBuffer();

// The block's bounds as offsets, lower first.
void blockBounds(int32_t* from, int32_t* to);

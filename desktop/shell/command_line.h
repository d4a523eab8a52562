// Editing the command line: inserting and deleting characters, moving the
// cursor by character and by word, and loading lines of the history. The
// first visible position follows the cursor so that it stays on view.
#pragma once

#include <cstdint>

// Ignored for key codes of 256 and more, characters outside 32..126, and
// when 125 characters are typed already.
void commandInsert(uint16_t key);
void commandDeleteAtCursor();
void commandBackspace();
void commandCursorLeft();
void commandCursorRight();
void commandHome();
void commandEnd();
void commandWordLeft();
void commandWordRight();
// Text empty, cursor and first visible position at 0.
void commandReset();
// Loads a text (cut to 126 characters) with the cursor at its end and its
// tail on view.
void commandLoad(const char* text);
// Re-places the cursor after the visible width changed.
void commandReplaceCursor();

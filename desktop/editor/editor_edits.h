// The editor's editing keys. Each change marks the buffer modified and
// unmarks the block; a key that cannot change anything changes nothing.
#pragma once

#include <cstdint>

// A printable character or a Tab at the cursor; nothing when the text
// region cannot grow.
void typeCharacter(uint8_t c);
// CR LF at the cursor; the cursor goes to the start of the new line.
void insertLineBreak();
// The byte at the cursor, or at the end of a line its line end (CR LF or
// a lone LF), joining the next line.
void deleteAtCursor();
// Left, then Delete when the cursor moved.
void deleteBackward();
// Ctrl-Y: the cursor line and its line end; the last line is emptied.
void deleteCursorLine();

// What every change of the text does to the buffer's state: modified,
// edit state 2, no block; the status line follows the first change.
void noteTextChanged();

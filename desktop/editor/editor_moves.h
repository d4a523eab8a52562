// The editor's movement keys. Each keeps the cursor inside the text and
// its line in view; the key handler redraws the window afterwards.
#pragma once

void moveUp();
void moveDown();
void moveRight();
void moveLeft();
void moveLineStart();  // Home
void moveLineEnd();    // End
void movePageUp();
void movePageDown();
void moveTextStart();  // Ctrl-PgUp
void moveTextEnd();    // Ctrl-PgDn
void moveWordRight();  // Ctrl-Right: just after the next word
void moveWordLeft();   // Ctrl-Left: to the first character of the word before
void centreCursorLine();  // Ctrl-L

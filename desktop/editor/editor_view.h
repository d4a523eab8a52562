// What the editor window shows: its text area's size, the drawing of the
// text with the marked block and the cursor, and the mouse in it.
#pragma once

// Takes the text area's rows and scroll width from the window in the slot.
void setEditorView(int slot);
// The window's size or state changed: the view follows the cursor.
void relayoutEditor(int slot);
// Draws the text into the client area (screen coordinates of the shadow).
void drawEditorContent(int slot, int column, int row, int width, int height);
// Left button pressed in the text area (client coordinates): the cursor
// follows the mouse until the release, marking a block from the press.
void editorClick(int column, int row);

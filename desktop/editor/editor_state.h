// What the rest of the desktop asks about the editor.
#pragma once

bool editorHasFile();
bool editorBlockMarked();
bool editorCopyBufferFull();
bool editorModified();
const char* editorFileName();
// Tab goes to the editor as a key (the buffer changed since it got the
// focus) instead of moving to the next window.
bool editorWantsTab();

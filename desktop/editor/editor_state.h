// What the editor's kind record tells the rest of the desktop.
#pragma once

bool editorHasFile();
bool editorModified();
const char* editorFileName();

#include "desktop/editor/editor_state.h"

// The editor window is not built yet: no file is ever open.
bool editorHasFile() { return false; }
bool editorBlockMarked() { return false; }
bool editorCopyBufferFull() { return false; }
bool editorModified() { return false; }
const char* editorFileName() { return ""; }
bool editorWantsTab() { return false; }

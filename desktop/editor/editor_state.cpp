#include "desktop/editor/editor_state.h"

#include "desktop/editor/editor_blocks.h"
#include "desktop/editor/editor_files.h"
#include "desktop/editor/text_buffer.h"

bool editorHasFile() { return Editor.loaded; }
bool editorBlockMarked() { return Editor.loaded && Editor.blockMarked; }
bool editorCopyBufferFull() { return Editor.loaded && Copy.copyFull; }
bool editorModified() { return Editor.modified; }
const char* editorFileName() { return EditorShownName; }
bool editorWantsTab() { return Editor.editState == 2 && Editor.modified; }

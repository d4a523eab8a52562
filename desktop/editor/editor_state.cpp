/*
 * Passes on the live buffer state, so each answer is current when asked.
 */
#include "desktop/editor/editor_state.h"

#include "desktop/editor/editor_files.h"
#include "desktop/editor/text_buffer.h"

bool editorHasFile() { return Editor.loaded; }
bool editorModified() { return Editor.modified; }
const char* editorFileName() { return EditorShownName; }

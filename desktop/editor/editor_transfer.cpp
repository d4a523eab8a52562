#include "desktop/editor/editor_transfer.h"

// Placeholder until the editor lands: nothing is transferred.
int transferToEditor(const char*) { return 1; }

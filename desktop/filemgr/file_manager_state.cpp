/*
 * Lets callers read the focused pane without touching FileManager themselves.
 */
#include "desktop/filemgr/file_manager_state.h"

#include "desktop/filemgr/file_list.h"

int fileManagerPane() { return FileManager.pane; }

#include "desktop/filemgr/file_manager_state.h"

// The file manager starts with its file column focused.
int fileManagerPane() { return 2; }

#include "desktop/filemgr/file_ops.h"

// Placeholders until the file commands land: every operation fails.
int copyFile(const char*, const char*) { return 1; }
int moveFile(const char*, const char*) { return 1; }
int deleteFile(const char*) { return 1; }
int printFile(const char*, int) { return 1; }

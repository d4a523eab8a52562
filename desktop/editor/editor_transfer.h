// Loading a file into the editor from elsewhere: the file manager's Edit
// file, the shell's EDIT and the sample configuration.
#pragma once

// 0 when the file is now the editor's (the editor window comes to the
// front after the current command), 1 when it is not.
int transferToEditor(const char* path);

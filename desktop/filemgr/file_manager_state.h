// What the rest of the desktop asks about the file manager.
#pragma once

// The focused column: 0 drives, 1 directories, 2 files.
int fileManagerPane();

// One-file operations of the file manager, also used by the shell's
// COPY, MOVE, DEL and PRINT and by the tree walk. Each shows its own
// message on failure.
#pragma once

// 0 copied, 1 failed.
int copyFile(const char* source, const char* destination);
// 0 moved (a rename on one drive, copy and delete across drives), 1 failed.
int moveFile(const char* source, const char* destination);
// 0 deleted (read-only included), 1 failed, 14 not found (no message).
int deleteFile(const char* path);
// 0 printed, 1 the command should stop. port 0..2 is LPT1..LPT3.
int printFile(const char* path, int port);

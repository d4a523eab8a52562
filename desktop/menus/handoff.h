// The batch files that carry the desktop through a program launch.
#pragma once

// Creates $vesk.bat in the home directory unless it exists.
void writeRestartBatch();
// Writes the $zq.bat that only returns to the shell's working directory.
void writeClosingBatch();
// Writes a batch file (line ends become CR LF): 0, or -1.
int writeBatchFile(const char* path, const char* text);

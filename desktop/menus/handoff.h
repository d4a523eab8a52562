// The batch files that carry the desktop through a program launch, every
// write and the close checked. The restart batch, which the interpreter
// is inside while the desktop runs, is written whole under a temporary
// name and put in place in one step: a full disk or a failed write leaves
// the old file as it was. The command batch is written over in place: it
// runs only when the desktop says so after writing it.
#pragma once

// Makes sure $vesk.bat in the home directory is "@echo off", "vesk -",
// "$zq.bat", at every launch: read back, and written anew when it is
// missing or not exactly that, so a damaged one is mended: 0, or -1.
int writeRestartBatch();
// Writes the $zq.bat that only returns to the shell's working directory:
// 0, or -1.
int writeClosingBatch();
// Writes $zq.bat in the current directory (line ends become CR LF): 0,
// or -1.
int writeCommandBatch(const char* text);

// Lets the command interpreter know that this process ends for the batch
// it just wrote ($zq.bat runs only then; never a second time after a
// crash). Blocks Ctrl-C first: from here on it may end nothing. 0; -1
// when the word could not be written.
int announceLaunchExit(bool runBatch);
// Blocks Ctrl-C (and Ctrl-\) for the rest of the hand-over.
void holdInterruptsForHandOver();

// The end of the cycle when leaving from a restart: the closing $zq.bat
// and the word to run it; when it cannot be written, says so and asks
// the interpreter to end the cycle instead. Call after stopConsole.
void handOffClosingBatch();

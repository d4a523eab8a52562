// The installer from start to end: the questions, the copy from the
// diskettes, the batch files, Windows, and the closing lines.
#pragma once

// Runs the whole installation; the process's exit code.
int runInstaller(int argc, char** argv);

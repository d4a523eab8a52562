// Start-up of the desktop: the restart flag, the home directory, the
// memory blocks and the console, then the main loop.
#pragma once

#include <cstddef>

// 1 when the command line is exactly the one argument "-".
int returnModeFrom(int argc, const char* const* argv);

// The home directory text: the VESK setting when given (its first 68
// characters; a host path is turned into its DOS name), else the
// program's own DOS path (its first 78 characters) cut at the last
// backslash. 0, or -1 when a host path in VESK has no DOS name.
int homeDirectoryFrom(const char* veskSetting, const char* programPath, char* out, size_t outSize);

// The VESK setting as a home directory: 0 when it is unset or names a
// directory (or nothing yet); -1 with a one-line message when it is too
// long, on no drive, or a file or device.
int checkHomeDirectory(const char* veskSetting, char* error, size_t errorSize);

// The whole program; returns the process exit code.
int desktopMain(int argc, const char* const* argv);

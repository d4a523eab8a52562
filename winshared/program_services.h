// The services that starting programs and keeping associations rely on:
// the Windows profile (WIN.INI) and the start of a program. The Windows
// build implements them with GetProfileString, WriteProfileString and
// WinExec; the native unit tests link a stand-in that records them.
#pragma once

#include <cstddef>

// A key of a profile section. Returns 1 with its value when the key is
// there (the value may be empty), 0 when it is not.
int ProfileLookup(const char* section, const char* key, char* value, size_t valueSize);
int ProfileWrite(const char* section, const char* key, const char* value);

// Show modes of a started program, as the platform numbers them.
enum { ShowNormal = 1, ShowPlain = 5 };
// Starts a program from a command line; the platform's result code: 32 or
// more when it started, 2 (file) or 3 (path) when it was not found, any
// other value below 32 when it failed otherwise.
unsigned StartProgram(const char* commandLine, int show);

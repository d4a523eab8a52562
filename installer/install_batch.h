// The batch files the installer writes: the user's start batch zq.bat, and
// the line that starts it from autoexec.bat.
#pragma once

// Writes TARGET\zq.bat: "@echo off", then the full path of vesk.exe in
// the target, without a final line end (text mode: CR LF between). 0 or -1.
// In both batch files a percent sign of the path goes doubled, so that the
// interpreter reads the path as it is.
int writeStartBatch(const char* target);

// The start-up batch: the boot drive's root (the first three characters
// of COMSPEC, else C:\) and "autoexec.bat".
void autoexecPath(char* out, int outSize);

enum AutoexecResult : int {
    autoexecAdded = 0,
    autoexecAlreadyThere = 1,  // it names \ZQ.BAT already
    autoexecNotWritten = 2,
};
// Appends "TARGET\zq.bat" as a line of its own, unless the file names
// \ZQ.BAT already. `scratch` holds 15001 bytes or more.
int addToAutoexec(const char* target, char* scratch);

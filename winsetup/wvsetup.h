// wvsetup: creates the Program Manager group of the Windows programs
// through DDE execute commands, reports the outcome and ends Windows.
#pragma once

#include <windows.h>

// The window class of the DDE conversation with the Program Manager. Its
// one extra window word holds the server window (0 for none).
extern const char DdeClientClass[];
LRESULT CALLBACK DDECLIENTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int RegisterDdeClient(HINSTANCE instance);

// Copies `command` into a shareable block and has the client window send
// it to its server. 1 when the server acknowledged it, else 0.
int SendCommand(HWND client, const char* command);

struct SetupDescription;
// Sends CreateGroup and one AddItem per item while the server acknowledges
// them. `programDirectory` ends in a backslash. 1 when the last command
// was acknowledged.
int SetUpProgramManager(HINSTANCE instance, const SetupDescription* description, const char* programDirectory);

// The desktop in-process on the headless PC, as the in-process tests of
// several areas set it up: temporary host directories for the drives,
// the PC, DOS, the desktop's memory and console started with the drives
// a test names, and everything stopped again afterwards.
#pragma once

#include <string>

// A fresh directory /tmp/<prefix>-XXXXXX, its real path; "" when none
// could be made.
std::string makeTemporaryDirectory(const char* prefix);
// Removes a directory made above with all in it, read-only parts too.
// Returns 0, or -1 when something was left.
int removeTemporaryDirectory(const std::string& dir);

struct HeadlessDesktopSettings {
    std::string drives;             // VESK_DRIVES
    bool menusAndKinds = false;     // the fixed menus, the window kinds, an empty entry table
    bool scriptedSteps = false;     // the shared step queue feeds the PC when it starves
    // The picker's Backspace in lists, C:\ the current directory and the
    // drives detected, as the file pickers want them.
    bool pickerDrives = false;
};

// Stops whatever ran before, then powers on and starts the desktop's
// console on vga in colour scheme 13 with 25 rows, C:\ the home
// directory. Fails the test (fatally) when a part does not start: call
// it inside ASSERT_NO_FATAL_FAILURE.
void startHeadlessDesktop(const HeadlessDesktopSettings& settings);
// Stops the console and the PC and unsets VESK_DRIVES and VESK_ADAPTER.
void stopHeadlessDesktop();

// The commands behind the pull-down menu items. Each takes the number of
// the menu it was chosen from and returns 1 to close every menu (or, for
// a submenu opener, what the submenu returned).
#pragma once

// File menu, every window
int commandShutDown(int menu);
int commandExit(int menu);
// Window menu
int commandMove(int menu);
int commandSize(int menu);
int commandFocus(int menu);
int commandNext(int menu);
int commandPrevious(int menu);
int commandIcon(int menu);
int commandRestore(int menu);
int commandZoom(int menu);
// Layout menu
int commandSetupWindows(int menu);
int commandMenuEntries(int menu);
int commandConfiguration(int menu);
int commandDesign(int menu);
int commandAddWindowList(int menu);
// Add window list
int commandAddCalculator(int menu);
int commandAddCalendar(int menu);
int commandAddDosShell(int menu);
int commandAddEditor(int menu);
int commandAddFileManager(int menu);
int commandAddMenuWindow(int menu);
int commandChangeWindow(int menu);
int commandRemoveWindow(int menu);
// Menu entries
int commandAddProgram(int menu);
int commandChangeProgram(int menu);
int commandDuplicateProgram(int menu);
int commandRemoveProgram(int menu);

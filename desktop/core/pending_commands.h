// Menu commands of windows and features still being built. Each closes the
// menus and does nothing yet; they move to their own files as they land.
#pragma once

// Declares handlers that take a menu number and return an int, the MenuCommand shape, so the item
// tables in pulldown_items.cpp can hold them directly. Control reaches them through runItem, which
// first stores the chosen index in the menu's selection and then passes the menu's number. The
// result steers the menu loop: 0 keeps the menu open, any other value closes it and is handed to
// its opener. Locking and unlocking the desktop share one handler.
int commandHelp(int menu);
int commandHelpIndex(int menu);
int commandLockDesktop(int menu);
int commandPassword(int menu);
int commandCalculatorClear(int menu);
int commandCalendarToday(int menu);
int commandCalendarForward(int menu);
int commandCalendarBack(int menu);
int commandCalendarNextYear(int menu);
int commandCalendarPreviousYear(int menu);
int commandShellClearHistory(int menu);
int commandShellRunHistory(int menu);
int commandEditorOpen(int menu);
int commandEditorHistory(int menu);
int commandEditorSave(int menu);
int commandEditorSaveAs(int menu);
int commandEditorKill(int menu);
int commandEditorFind(int menu);
int commandEditorRepeatFind(int menu);
int commandEditorMark(int menu);
int commandEditorCut(int menu);
int commandEditorCopy(int menu);
int commandEditorPaste(int menu);
int commandDeleteDrive(int menu);
int commandRoom(int menu);
int commandCopyDirectory(int menu);
int commandDeleteDirectory(int menu);
int commandMakeDirectory(int menu);
int commandMoveDirectory(int menu);
int commandRemoveDirectory(int menu);
int commandUsage(int menu);
int commandAttribute(int menu);
int commandCopyFiles(int menu);
int commandCloneFiles(int menu);
int commandDeleteFiles(int menu);
int commandEditFile(int menu);
int commandMenuProgram(int menu);
int commandMoveFiles(int menu);
int commandPrintFiles(int menu);
int commandRenameFile(int menu);
int commandRunProgram(int menu);

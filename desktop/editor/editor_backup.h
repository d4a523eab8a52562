// The buffer backup: the text in vesk.sak in the home directory and the
// editing state in the settings, so that unsaved changes, the view and
// the cursor survive program launches, restarts and a killed desktop.
#pragma once

// Writes vesk.sak (when the buffer holds unsaved changes) and records the
// editing state: every 251st editor key and when the editor window is
// deleted. 1, or 0 when vesk.sak could not be written whole (the last
// complete backup and its state stay in force).
int backupBuffer();
// As backupBuffer before the desktop ends or hands over to a program,
// without a message: the desktop tells of a failure and stays.
int backupBufferBeforeLeaving();
// As backupBuffer, and the settings go to vesk.cfg at once, so that a
// desktop killed later still finds the state that matches vesk.sak.
void backupBufferAndSettings();
// Loads the editor's file again (from vesk.sak when it held unsaved
// changes) with the view and cursor of the last backup.
void restoreBuffer();
// The path of vesk.sak.
void backupPath(char* out, int size);

// The editor window's life: created, restored at start-up, deleted, and
// what it keeps before the desktop ends or hands over to a program.
#pragma once

// An editor window exists at start-up, or has just been created: its
// last file comes back.
void editorWindowOpened(int slot);
// The editor window is being deleted: the buffer is backed up, then
// emptied; the file and the backup stay for a new editor window.
void editorWindowDeleted();
// Before the desktop ends (exit, shut-down, a launch): the backup. 1, or
// 0 when unsaved text could not be kept (the desktop must not end).
int editorBeforeLeaving();
// The editor window came to the front: no key has reached it since.
void editorBroughtToFront();

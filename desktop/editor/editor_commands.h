// The editor's file commands: open, history, save, save as, kill.
#pragma once

// The answers of the Save-or-Lose question.
enum SaveOrLoseAnswer : int { answerCancel = 0, answerLose = 1, answerSave = 2 };
// Asks "Save or Lose changes to current buffer?".
int askSaveOrLose();
// Before the buffer is replaced: asks when a modified file is loaded and
// saves when told to. 1 to go on, 0 to stop (cancelled, or the save failed).
int saveOrLoseBeforeReplacing();

void openFile();     // F4
void listHistory();  // F3
// F2: 1 when saved or declined (also without a file), 2 when it failed.
int saveFile();
void saveAs();       // Ctrl-A
void killBuffer();   // Ctrl-K
// After a load that failed: the editor is left empty, without asking
// again about changes the user already chose to save or lose.
void emptyAfterFailedLoad();

// Where the pickers start: the directory of the editor's file, or the
// root of the home directory's drive.
void pickerStartDirectory(char* out, int size);

// The installer's dialogs (a question, a list, a line of text) and its
// numbered messages, on the dialog toolkit with the installer's profile.
#pragma once

enum InstallerMessage : int {
    noteCopying = 0,
    noteCannotAccessSource = 1,
    noteCannotCreateDestination = 2,
    noteCannotReadSource = 3,
    noteCannotWriteDestination = 4,
    noteCannotCreateTarget = 5,
    noteAutoexecFailed = 6,
    noteDosComplete = 7,
    noteExitWindowsFirst = 8,
    noteInsertDisk1 = 9,
    noteInsertDisk2 = 10,
    noteInsertDisk3 = 11,
};
constexpr int installerMessageCount = 12;
extern const char* const InstallerMessageTexts[installerMessageCount];

// Shows a message and waits for a key, which it returns.
int showInstallerMessage(int message);
// Shows "Copying NAME" (just "Copying" without a backslash in the path)
// and returns at once; closeProgress takes it away again.
void showProgress(const char* sourcePath);
void closeProgress();

enum QuestionAnswer : int { answerAbort = 0, answerNo = 1, answerYes = 2 };
// The question dialog with two lines; Esc counts as Abort.
int askQuestion(const char* line1, const char* line2);

// The text dialog: edits `text` (a buffer of 45 bytes or more) under the
// title. 1 for Run or Enter, 0 for Cancel or Esc.
int askText(const char* title, char* text);

// The list dialog over line-feed separated lines: the chosen line's
// index, or -1 for Cancel or Esc.
int pickLine(const char* title, char* lines);

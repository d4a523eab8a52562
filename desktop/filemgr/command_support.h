// What the file manager's commands share: paths of listed files, the
// answers of the per-file questions and the progress of each file.
#pragma once

#include "desktop/filemgr/file_entry.h"
#include "platform/dos/dos.h"

#include <cstddef>

// A path buffer for the commands: a DOS path and a name more.
constexpr int commandPathSize = dosMaxPath + 16;

// The answer to a per-file question (the confirm and attribute forms).
enum ConfirmAnswer : int { answerCancel = 0, answerSkip = 1, answerNoAsk = 2, answerAction = 3, answerAsk = 4 };

// directory + a backslash (unless it ends with one) + name; false (and
// an empty path) when it does not fit.
bool joinPath(char* out, size_t size, const char* directory, const char* name);
// The full path of a listed file: fileManagerPath and its short name.
bool listedFilePath(const FileEntry& entry, char* out, size_t size);

// The text verb + short name: in NoAsk mode in the progress box, 1 when
// an abort key was waiting; otherwise with " ..." on the bottom line, 0.
int showProgress(const FileEntry& entry, int mode, const char* verb);

// Copies text into the buffer, cut to size - 1 characters.
void copyCut(char* out, size_t size, const char* text);

// Upper-cases a name typed into a picker.
void upperCase(char* text);

// The process's current drive and directory, "X:\DIR"; empty when DOS
// cannot say or it does not fit.
void currentDirectory(char* out, size_t size);

// The desktop's numbered messages and the box that shows one.
#pragma once

// A message number, 0..33.
enum MessageCode : int {
    messageTooManyWindows = 0,
    messageTooManyFields = 1,
    messageIncorrectPassword = 2,
    messageMismatchedPasswords = 3,
    messageNullPassword = 4,
    messageBadFileName = 5,
    messageNoMemoryToLoad = 6,
    messageNoMemory = 7,
    messageReadError = 8,
    messageCopyOntoItself = 9,
    messageCannotOpenSource = 10,
    messageCannotOpenDestination = 11,
    messageCannotReadSource = 12,
    messageCannotWriteDestination = 13,
    messageCannotDelete = 14,
    messageRenameOntoItself = 15,
    messageCannotRename = 16,
    messagePrinterTimeout = 17,
    messageNotExecutable = 18,
    messageCopyDirIntoItself = 19,
    messageCannotMakeDir = 20,
    messageCannotRemoveDir = 21,
    messageMoveDirIntoItself = 22,
    messageDriveError = 23,
    messageNoMenuDirectory = 24,
    messageNoMemoryToCopy = 25,
    messageNoMemoryToInsert = 26,
    messageNoMenuWindow = 27,
    messageEditorNotOpen = 28,
    messageEditorLocked = 29,
    messageNoEntries = 30,
    messageShutdown = 31,
    messageConfigRepaired = 32,
    messageSaveError = 33,
};

constexpr int messageCount = 34;
extern const char* const MessageTexts[messageCount];

// A centred box of 5 rows: the message, a blank line and "Press any key to
// continue"; waits for one key. An unknown code shows nothing.
void showMessage(int code);
// The same box for any text (at most 76 characters are shown).
void showMessageText(const char* text);
// A numbered message with a second line under it that says more (one row
// taller).
void showMessageWithNote(int code, const char* note);

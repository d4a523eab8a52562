// The newest-first lists of lines kept in the settings record: the shell's
// commands and the editor's files. Each line ends with a line feed; the
// list holds at most 510 characters and is NUL-terminated.
#pragma once

constexpr int commandHistorySize = 512;

// Puts the text at the front of the list, removing an equal line first and
// dropping whole lines from the end that no longer fit. An empty text, or
// one that could never fit, changes nothing.
void historyAdd(char (&list)[commandHistorySize], const char* text);

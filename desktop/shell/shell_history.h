// The shell's command history in the settings record: adding a command,
// walking it with Up and Down, running a line of it (F3) and clearing it.
#pragma once

// historyAdd on the shell's list, then the lines counted again and the
// position back on the empty line.
void shellHistoryAdd(const char* text);
void recountHistory();
// Line k (1 = newest) without its line feed, cut to the buffer: 1, or 0
// with an empty buffer when there is no such line.
int historyLine(int k, char* out, int size);
// Up and Down: the next older or newer line (round through the empty
// line); nothing when the history is empty.
void historyOlder();
void historyNewer();
// F3 and "Run history   F3": the list picker over the history; the
// chosen line is loaded and run.
void shellRunHistory();
// "Clear history": asks the password of a locked shell window first.
void shellClearHistory();

// Adding, changing, duplicating and removing program entries, with the
// definition of their arguments.
#pragma once

// The file manager's "meNu program" presets the directory and program.
void addEntry(const char* presetDirectory, const char* presetProgram);
void changeEntry();
void duplicateEntry();
void deleteEntry();

// Asks how each argument %1..%9 the commands use is to be defined, into
// `d` (the commands are already at the start of its text area). With
// `old`, the earlier definition's answers are offered. 1 done, 0 cancelled.
int defineArguments(struct EntryDefinition* d, const struct EntryDefinition* old);

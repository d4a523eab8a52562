// vesk.cfg: the settings, the window table, the entry table and the entry
// definitions, each an exact image at a fixed offset of one file in the
// home directory. The file is written block by block and never shortened.
#pragma once

#include "desktop/core/entry_records.h"

#include <cstdint>

constexpr int32_t settingsOffset = 0;
constexpr int32_t windowTableOffset = 1508;
constexpr int32_t entryTableOffset = 2756;
constexpr int32_t definitionsOffset = 24260;

// Reads the three blocks (with the fallbacks for a missing or short file)
// and sets ConfigState and ViewportTop.
void loadConfiguration();

void saveSettingsAndWindows();  // with ViewportTop stored first
void saveSettings();
void saveWindows();
void saveEntries();
// Reads `length` bytes at `offset`. A length or offset outside a
// definition's limits, or past the end of the file, fails as a short read.
void readDefinition(uint8_t* buffer, int length, int32_t offset);
// Reads a program entry's definition and checks it: its used length, its
// directory and every text it points to lie inside it. A damaged one is
// fatal (before the configuration is loaded: an empty definition).
void readEntryDefinition(EntryDefinition* definition, int length, int32_t offset);
void writeDefinition(const uint8_t* buffer, int length, int32_t offset);
// The lowest offset from 24260 in steps of 256 whose `length` bytes
// overlap no definition of an entry in use.
int32_t freeDefinitionSpace(int length);

// The home directory's vesk.cfg as a DOS path.
void configurationPath(char* out, int size);

// Copies vesk.cfg as it is to vesk.bak in the home directory, replacing
// an older one (before a repair changes the file). 0, or -1 when the copy
// could not be made whole.
int backupConfiguration();

// One desktop per home directory: holds a lock on vesk.cfg (created empty
// when missing, which loads as no file) for the rest of the run. 0 when
// this desktop may go on (the lock is held, or no file could be opened to
// hold one), -1 while another desktop holds it. Touches no file then.
int holdConfiguration();

// A failed write, or a failed read once loaded: the end of the program.
[[noreturn]] void configurationFatal();

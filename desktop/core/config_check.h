// The limits of every value vesk.cfg gives, checked where the records are
// read. A damaged or hostile file must never make the desktop read or
// write outside a buffer: a value out of range is repaired in memory at
// once (so that nothing sees it), and the load reports the damage so that
// the repair question runs (a definition, read later, is fatal instead).
#pragma once

#include "desktop/core/desktop_settings.h"
#include "desktop/core/entry_records.h"
#include "desktop/core/window_table.h"

#include <cstdint>

// Which blocks were found damaged by the last load (ConfigDamage bits).
enum ConfigDamageBits : int {
    damagedSettings = 0x01,  // a value out of range or a text without its end
    damagedWindows = 0x02,   // a window record out of range (dropped or brought back)
    damagedEntries = 0x04,   // the entry table unreadable or out of range (emptied)
};
extern int ConfigDamage;

// Each returns true when it found (and repaired) something. The settings:
// numbers out of their ranges become their defaults, texts end at their
// last byte. The window table: a record whose kind, id or use is
// impossible (or whose id repeats) is dropped, a record off the desktop is
// brought back onto it, a title ends at its last byte, and the windows in
// use are packed at the front. The entry table: checked only, as the repair
// empties it; fileSize is the length of vesk.cfg.
bool repairSettings(DesktopSettings* settings, int defaultScheme);
bool repairWindowTable(WindowRecord* table);
bool entryTableDamaged(const MenuEntry* table, int64_t fileSize);

// Where a definition may lie: a length of 256..8336 in whole 256-byte
// units, from offset 24260 on, wholly inside a file of fileSize bytes.
bool definitionPlacementValid(int length, int64_t offset, int64_t fileSize);
// A definition as read: its used length inside its length and the text
// area, the directory and every text it points to ending inside it.
bool definitionValid(const EntryDefinition* definition, int length);

// The program entries of the menu windows as vesk.cfg stores them: the
// 512-entry table and the variable-length definitions it points to.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int entryTableSize = 512;
constexpr int entryTitleSize = 32;
constexpr int definitionTextSize = 8192;
constexpr int argumentCount = 9;
// Definitions start after the three fixed blocks and take whole 256-byte
// units.
constexpr int32_t firstDefinitionOffset = 24260;
constexpr int32_t definitionUnit = 256;
constexpr int definitionHeaderSize = 144;

#pragma pack(push, 1)
struct MenuEntry {
    char title[entryTitleSize];  // zero-padded, at most 31 characters; the first is its hot letter
    int16_t inUse;
    int16_t owner;   // id of the owning menu window
    int16_t length;  // definition length, a multiple of 256
    int32_t offset;  // file offset of the definition
};

struct EntryDefinition {
    int16_t usedLength;  // of the text area
    char directory[70];
    int16_t promptOffset[argumentCount];
    int16_t valuesOffset[argumentCount];
    int16_t pickerDirectoryOffset[argumentCount];
    int16_t searchSpecOffset[argumentCount];
    char text[definitionTextSize];  // the commands first, then the argument texts
};
#pragma pack(pop)

static_assert(sizeof(MenuEntry) == 42);
static_assert(offsetof(MenuEntry, inUse) == 32);
static_assert(offsetof(MenuEntry, owner) == 34);
static_assert(offsetof(MenuEntry, length) == 36);
static_assert(offsetof(MenuEntry, offset) == 38);
static_assert(sizeof(EntryDefinition) == 8336);
static_assert(offsetof(EntryDefinition, directory) == 2);
static_assert(offsetof(EntryDefinition, promptOffset) == 72);
static_assert(offsetof(EntryDefinition, valuesOffset) == 90);
static_assert(offsetof(EntryDefinition, pickerDirectoryOffset) == 108);
static_assert(offsetof(EntryDefinition, searchSpecOffset) == 126);
static_assert(offsetof(EntryDefinition, text) == 144);

// The table and the two definition buffers live in blocks reserved at
// start-up.
extern MenuEntry* EntryTable;
extern EntryDefinition* CurrentDefinition;
extern EntryDefinition* SecondDefinition;

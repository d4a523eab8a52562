// DesktopSettings: the 1508-byte settings record, the first block of
// vesk.cfg, stored as this exact little-endian image.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// The record is stored as raw bytes, so its multi-byte fields match the file only on a
// little-endian host; any other host stops at compile time.
static_assert(std::endian::native == std::endian::little, "vesk.cfg records are stored as little-endian images");

// The load keeps at most 510 characters of a history: a longer text gets its zero at index 510,
// one byte before the end of the field.
constexpr int historySize = 512;

#pragma pack(push, 1)
// Packing to one byte leaves fields at odd offsets, colourScheme at 9 for example. Copy such a
// field by value; a plain int16_t pointer or reference to it may be misaligned.
struct DesktopSettings {
    uint8_t reserved0[9];
    int16_t colourScheme;            // 0..16
    int16_t extendedLines;           // 1: 43 or 50 lines where the adapter allows
    uint8_t reserved13[10];
    int16_t desktopLocked;
    int16_t verifyOff;               // 0: confirm each file
    // The load accepts 0..7, so order is 0 or 1 and key 0..3: 6 means order 1, key 2. Anything
    // else becomes 0.
    int16_t fileSortMode;            // order * 4 + key
    uint8_t editorAttributes;
    int16_t backupModified;
    int16_t editorColumn;
    int16_t editorFileDate;          // -1: none
    int16_t editorFileTime;
    int32_t editorCursorLine;
    int32_t editorTopLine;
    char searchText[32];
    int16_t minimizeShellLocking;
    int16_t shellCopyDelDisabled;
    int16_t shellExternalsDisabled;
    // A value outside 0..125 loads as 0, not as the nearest limit.
    int16_t viewportTop;
    // Counts only together with desktopLocked; exitIsLocked tests both.
    int16_t lockExit;
    int16_t lockOnEntry;
    // Counted rather than zero-ended, so string functions do not fit it; after the length byte 11
    // bytes remain.
    uint8_t password[12];            // length byte, then the scrambled password
    int16_t lockDefaults[5];         // kinds 1..5
    char windowNames[5][24];         // kinds 1..5
    char editorPath[80];
    // exitDesktop changes to this directory on leaving, unless ReturnMode is set.
    char ShellWorkingDirectory[70];
    char fileManagerPath[70];
    char shellHistory[historySize];
    char editorHistory[historySize];
    // Fills the record from 1476 to 1508, where the window table begins in the file. A new field
    // has to come out of reserved bytes, or the blocks behind it would no longer be found.
    uint8_t reserved1476[32];
};
#pragma pack(pop)

// These checks pin the file layout: a field added, resized or moved fails the build instead of
// misreading an existing vesk.cfg.
static_assert(sizeof(DesktopSettings) == 1508);
static_assert(offsetof(DesktopSettings, colourScheme) == 9);
static_assert(offsetof(DesktopSettings, extendedLines) == 11);
static_assert(offsetof(DesktopSettings, desktopLocked) == 23);
static_assert(offsetof(DesktopSettings, verifyOff) == 25);
static_assert(offsetof(DesktopSettings, fileSortMode) == 27);
static_assert(offsetof(DesktopSettings, editorAttributes) == 29);
static_assert(offsetof(DesktopSettings, backupModified) == 30);
static_assert(offsetof(DesktopSettings, editorColumn) == 32);
static_assert(offsetof(DesktopSettings, editorFileDate) == 34);
static_assert(offsetof(DesktopSettings, editorFileTime) == 36);
static_assert(offsetof(DesktopSettings, editorCursorLine) == 38);
static_assert(offsetof(DesktopSettings, editorTopLine) == 42);
static_assert(offsetof(DesktopSettings, searchText) == 46);
static_assert(offsetof(DesktopSettings, minimizeShellLocking) == 78);
static_assert(offsetof(DesktopSettings, shellCopyDelDisabled) == 80);
static_assert(offsetof(DesktopSettings, shellExternalsDisabled) == 82);
static_assert(offsetof(DesktopSettings, viewportTop) == 84);
static_assert(offsetof(DesktopSettings, lockExit) == 86);
static_assert(offsetof(DesktopSettings, lockOnEntry) == 88);
static_assert(offsetof(DesktopSettings, password) == 90);
static_assert(offsetof(DesktopSettings, lockDefaults) == 102);
static_assert(offsetof(DesktopSettings, windowNames) == 112);
static_assert(offsetof(DesktopSettings, editorPath) == 232);
static_assert(offsetof(DesktopSettings, ShellWorkingDirectory) == 312);
static_assert(offsetof(DesktopSettings, fileManagerPath) == 382);
static_assert(offsetof(DesktopSettings, shellHistory) == 452);
static_assert(offsetof(DesktopSettings, editorHistory) == 964);
static_assert(offsetof(DesktopSettings, reserved1476) == 1476);

// Lives in the first block reserved at start-up.
extern DesktopSettings* Settings;

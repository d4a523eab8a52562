/*
 * Loads, saves, backs up and locks vesk.cfg, which holds three fixed blocks (settings, window
 * table, entry table) with the entry definitions behind them. Loading leaves its verdict in
 * ConfigState: 1 for a usable file, 0 for none yet, -1 for damage, with ConfigDamage telling which
 * blocks. Reads and writes each open and close the file themselves. A failed save ends the
 * program, as does a failed definition read unless damage is already known.
 */
#include "desktop/core/config.h"

#include "desktop/core/config_check.h"
#include "console/console.h"
#include "console/guarded_files.h"
#include "console/screen.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_table.h"
#include "desktop/core/entry_records.h"
#include "platform/dos/dos.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// `length` bytes at `offset` of an open vesk.cfg: 0, or -1.
int readAt(int handle, void* buffer, int length, int32_t offset) {
    int64_t position;
    uint32_t got = 0;
    // A seek that lands elsewhere or a read that comes up short counts as failure, so a block is
    // never taken as loaded when only part of it arrived.
    if (dosSeek(handle, offset, dosSeekSet, &position) == 0 && position == offset &&
        dosRead(handle, buffer, static_cast<uint32_t>(length), &got) == 0 && got == static_cast<uint32_t>(length))
        return 0;
    return -1;
}

int openForReading() {
    char path[dosMaxPath + 16];
    configurationPath(path, sizeof path);
    return guardedOpenRead(path, fileRead | fileBinary);
}

int readBlock(void* buffer, int length, int32_t offset) {
    int handle = openForReading();
    if (handle < 0) return -1;
    int result = readAt(handle, buffer, length, offset);
    dosClose(handle);
    return result;
}

int writeBlock(const void* buffer, int length, int32_t offset) {
    char path[dosMaxPath + 16];
    configurationPath(path, sizeof path);
    // Opened for update, created when missing, never truncated: the
    // definitions behind the fixed blocks stay where they are.
    int handle = guardedOpenWrite(path, fileReadWrite | fileCreate | fileBinary, filePermitReadWrite);
    if (handle < 0) return -1;
    int64_t position;
    uint32_t done = 0;
    int result = -1;
    if (dosSeek(handle, offset, dosSeekSet, &position) == 0 && position == offset &&
        dosWrite(handle, buffer, static_cast<uint32_t>(length), &done) == 0 && done == static_cast<uint32_t>(length))
        result = 0;
    // A failing close also fails the write, since data may still be on its way to the disk until
    // then.
    if (dosClose(handle) != 0) result = -1;
    return result;
}

// The length of vesk.cfg, or -1 when it cannot be opened.
int64_t fileSize() {
    int handle = openForReading();
    if (handle < 0) return -1;
    int64_t size = -1;
    if (dosSeek(handle, 0, dosSeekEnd, &size) != 0) size = -1;
    dosClose(handle);
    return size;
}

// Any value out of its limits is repaired in memory now; the damage is
// reported through ConfigState -1, so that the repair question runs.
void checkLoadedBlocks(int defaultScheme) {
    if (repairSettings(Settings, defaultScheme)) ConfigDamage |= damagedSettings;
    if (repairWindowTable(WindowTable)) ConfigDamage |= damagedWindows;
    // The entry table is checked only in state 1; otherwise loadConfiguration has already cleared
    // it and noted the damage. Its check needs the file's length, to compare with where the
    // definitions are said to lie.
    if (ConfigState == 1 && entryTableDamaged(EntryTable, fileSize())) {
        // Unlike the other two blocks, a damaged entry table is emptied as a whole.
        std::memset(EntryTable, 0, entryTableBlockSize);
        ConfigDamage |= damagedEntries;
    }
    if (ConfigDamage != 0) ConfigState = -1;
}

void writeOrDie(const void* buffer, int length, int32_t offset) {
    if (writeBlock(buffer, length, offset) != 0) configurationFatal();
}

}  // namespace

namespace {

void homeFilePath(const char* name, char* out, int size) {
    size_t n = std::strlen(HomeDirectory);
    const char* separator = (n > 0 && HomeDirectory[n - 1] == '\\') ? "" : "\\";
    std::snprintf(out, static_cast<size_t>(size), "%s%s%s", HomeDirectory, separator, name);
}

}  // namespace

void configurationPath(char* out, int size) { homeFilePath("vesk.cfg", out, size); }

// Copies vesk.cfg to vesk.bak in pieces of up to 4096 bytes. A file of 10000 bytes takes reads of
// 4096, 4096 and 1808, and a fourth that returns 0 ends the loop. Returns 0, or -1 when any step
// fails.
int backupConfiguration() {
    char from[dosMaxPath + 16], to[dosMaxPath + 16];
    configurationPath(from, sizeof from);
    homeFilePath("vesk.bak", to, sizeof to);
    int in = guardedOpenRead(from, fileRead | fileBinary);
    if (in < 0) return -1;
    int out = guardedOpenWrite(to, fileWrite | fileCreate | fileTruncate | fileBinary, filePermitReadWrite);
    if (out < 0) {
        dosClose(in);
        return -1;
    }
    int result = 0;
    uint8_t buffer[4096];
    for (;;) {
        uint32_t got = 0, done = 0;
        if (dosRead(in, buffer, sizeof buffer, &got) != 0) {
            result = -1;
            break;
        }
        if (got == 0) break;
        // A write may succeed and still store fewer bytes, as on a full disk, so the count is
        // compared too.
        if (dosWrite(out, buffer, got, &done) != 0 || done != got) {
            result = -1;
            break;
        }
    }
    dosClose(in);
    if (dosClose(out) != 0) result = -1;
    return result;
}

// Returns -1 only when the lock is already held elsewhere. When the file cannot be opened at all,
// or locking fails for another reason, the answer is 0 and the program goes on.
int holdConfiguration() {
    char path[dosMaxPath + 16];
    configurationPath(path, sizeof path);
    int handle = guardedOpenRead(path, fileReadWrite | fileBinary);
    if (handle < 0) handle = guardedOpenRead(path, fileRead | fileBinary);  // a read-only file still locks
    // A file created here is empty, so reading the settings from it fails and loadConfiguration
    // treats it as a first start.
    if (handle < 0) handle = guardedOpenWrite(path, fileReadWrite | fileCreate | fileBinary, filePermitReadWrite);
    if (handle < 0) return 0;
    int result = dosLockFile(handle);
    if (result == dosErrLockViolation) {
        dosClose(handle);
        return -1;
    }
    // The handle stays open, holding the lock, until the program ends.
    return 0;
}

// Does not return, so code after a writeOrDie call can count on the block having been written.
void configurationFatal() {
    stopConsole();
    std::fputs("Unable to process vesk.cfg\n", stderr);
    std::exit(0);
}

void loadConfiguration() {
    ConfigState = -1;
    ConfigDamage = 0;
    // The default is scheme 0 for a nonzero adapter class; for class 0 it is 16 on a monochrome
    // adapter and 13 otherwise.
    int defaultScheme = Adapter.adapterClass != 0 ? 0 : (Adapter.monochrome ? 16 : 13);
    bool settingsRead = readBlock(Settings, settingsBlockSize, settingsOffset) == 0;
    bool windowsRead = settingsRead && readBlock(WindowTable, windowTableBlockSize, windowTableOffset) == 0;
    // Settings and window table must both be readable for the file to count as existing. If only
    // the entry table is missing, the other two are kept and the file is marked damaged.
    if (windowsRead) {
        if (readBlock(EntryTable, entryTableBlockSize, entryTableOffset) == 0) {
            ConfigState = 1;
        } else {
            std::memset(EntryTable, 0, entryTableBlockSize);
            ConfigState = -1;
            ConfigDamage |= damagedEntries;
        }
        checkLoadedBlocks(defaultScheme);
    } else {
        // Cleared even though nothing was accepted, because a failed read may have filled part of
        // a block.
        std::memset(Settings, 0, settingsBlockSize);
        std::memset(WindowTable, 0, windowTableBlockSize);
        std::memset(EntryTable, 0, entryTableBlockSize);
        if (Adapter.adapterClass != 0) {
            Settings->extendedLines = 1;
        } else {
            Settings->colourScheme = static_cast<int16_t>(defaultScheme);
        }
        ConfigState = 0;
    }
    // Taken last, so that a value repaired by checkLoadedBlocks is the one used.
    ViewportTop = Settings->viewportTop;
}

void saveSettingsAndWindows() {
    // ViewportTop is the live value; the settings block gets it only here, so saveSettings alone
    // writes the older one.
    Settings->viewportTop = static_cast<int16_t>(ViewportTop);
    writeOrDie(Settings, settingsBlockSize, settingsOffset);
    writeOrDie(WindowTable, windowTableBlockSize, windowTableOffset);
    // Without a usable file yet (an exit or hang-up before the first
    // start's question was answered) the two blocks alone would read as a
    // damaged file next time: the empty entry table makes it whole.
    if (ConfigState == 0) writeOrDie(EntryTable, entryTableBlockSize, entryTableOffset);
}

void saveSettings() { writeOrDie(Settings, settingsBlockSize, settingsOffset); }
void saveWindows() { writeOrDie(WindowTable, windowTableBlockSize, windowTableOffset); }
void saveEntries() { writeOrDie(EntryTable, entryTableBlockSize, entryTableOffset); }

void readDefinition(uint8_t* buffer, int length, int32_t offset) {
    // Never more than one definition buffer, never from the fixed blocks
    // or past the end of the file: its size and the read from one open.
    int handle = openForReading();
    int64_t size = -1;
    if (handle >= 0 && dosSeek(handle, 0, dosSeekEnd, &size) != 0) size = -1;
    // The placement is checked before anything is read into the buffer. When the file could not be
    // opened, the size passed to the check is still -1.
    bool read = definitionPlacementValid(length, offset, size) && readAt(handle, buffer, length, offset) == 0;
    if (handle >= 0) dosClose(handle);
    // With damage already known the function returns instead, and the buffer may then be unchanged
    // or partly filled; the caller must be ready for that.
    if (!read && ConfigState != -1) configurationFatal();
}

void readEntryDefinition(EntryDefinition* definition, int length, int32_t offset) {
    // Cleared beforehand, so bytes past the requested length are zero and a failed read leaves no
    // old contents behind.
    std::memset(definition, 0, sizeof *definition);
    readDefinition(reinterpret_cast<uint8_t*>(definition), length, offset);
    if (!definitionValid(definition, length)) {
        if (ConfigState != -1) configurationFatal();
        // In the damaged state an invalid definition is replaced by an empty one with a used
        // length of 1, and the program carries on.
        std::memset(definition, 0, sizeof *definition);
        definition->usedLength = 1;
    }
}

void writeDefinition(const uint8_t* buffer, int length, int32_t offset) { writeOrDie(buffer, length, offset); }

// Finds the first place, in steps of definitionUnit, where length bytes touch no definition in
// use. With one entry of two units at the start, a request for one unit fails at the first two
// steps and gets the third. The table is finite, so a place past the last definition is found at
// the latest. Nothing is reserved: the caller has to enter the offset in the table.
int32_t freeDefinitionSpace(int length) {
    for (int32_t o = definitionsOffset;; o += definitionUnit) {
        bool overlaps = false;
        // The scan stops at the first unused entry, so the entries in use must stand together at
        // the front of the table.
        for (int i = 0; i < entryTableSize && EntryTable[i].inUse && !overlaps; i++) {
            int32_t start = EntryTable[i].offset, end = start + EntryTable[i].length;
            // The ends are exclusive, so a definition may begin exactly where another stops. A gap
            // shorter than length fails the second test and is passed over.
            overlaps = o < end && start < o + length;
        }
        if (!overlaps) return o;
    }
}

#include "desktop/core/config_check.h"

#include <cstddef>
#include <cstring>

int ConfigDamage = 0;

namespace {

constexpr int maximumSortMode = 7;      // order * 4 + key, both in range
constexpr int maximumViewportTop = 125;  // 149 - 24, the lowest screen
constexpr int historyCharacters = 510;
constexpr int desktopBottom = 148;
constexpr int minimumWidth = 6, minimumHeight = 5;
constexpr int firstAccessoryKind = kindCalculator, lastKind = kindFileManager;

// A text of a fixed field ends inside it; one that does not is cut at the
// field's last byte (or at `characters`).
bool terminate(char* text, size_t size, size_t characters) {
    if (characters > size - 1) characters = size - 1;
    if (strnlen(text, size) <= characters) return false;
    text[characters] = 0;
    return true;
}
template <size_t N>
bool terminate(char (&text)[N]) {
    return terminate(text, N, N - 1);
}

// The records are packed: their fields are read and written by value.
template <typename T>
T inRange(T value, long low, long high, long fallback, bool* repaired) {
    if (value >= low && value <= high) return value;
    *repaired = true;
    return static_cast<T>(fallback);
}

template <typename T>
T clamped(T value, long low, long high, bool* repaired) {
    if (value < low) return inRange(value, low, high, low, repaired);
    return inRange(value, low, high, high, repaired);
}

// A record that cannot be a window of this desktop.
bool impossibleWindow(const WindowRecord& w) {
    return w.kind < kindMenu || w.kind > lastKind || w.id < 0 || w.id >= windowSlots;
}

// Brings a plausible record into the desktop's limits.
bool repairWindow(WindowRecord& w) {
    bool repaired = false;
    w.state = inRange(w.state, stateNormal, stateZoomed, stateNormal, &repaired);
    w.width = clamped(w.width, minimumWidth, 80, &repaired);
    w.height = clamped(w.height, minimumHeight, desktopBottom - 1, &repaired);
    w.x = clamped(w.x, 0, 80 - w.width, &repaired);
    w.y = clamped(w.y, 1, desktopBottom - w.height, &repaired);
    repaired |= terminate(w.title);
    if (w.kind == kindMenu) {
        // The selection and the first row shown index the entries.
        w.kindWord1 = clamped(w.kindWord1, 0, 0x7FFF, &repaired);
        w.kindWord2 = clamped(w.kindWord2, 0, 0x7FFF, &repaired);
        w.kindWord3 = clamped(w.kindWord3, 0, 0x7FFF, &repaired);
    }
    return repaired;
}

}  // namespace

bool repairSettings(DesktopSettings* s, int defaultScheme) {
    bool repaired = false;
    s->colourScheme = inRange(s->colourScheme, 0, 16, defaultScheme, &repaired);
    s->fileSortMode = inRange(s->fileSortMode, 0, maximumSortMode, 0, &repaired);
    s->viewportTop = inRange(s->viewportTop, 0, maximumViewportTop, 0, &repaired);
    s->editorColumn = clamped(s->editorColumn, 0, 0x7FFF, &repaired);
    s->editorCursorLine = inRange(s->editorCursorLine, 0, 0x7FFFFFFF, 0, &repaired);
    s->editorTopLine = inRange(s->editorTopLine, 0, 0x7FFFFFFF, 0, &repaired);
    repaired |= terminate(s->searchText);
    for (char(&name)[windowTitleSize] : s->windowNames) repaired |= terminate(name);
    repaired |= terminate(s->editorPath);
    repaired |= terminate(s->ShellWorkingDirectory);
    repaired |= terminate(s->fileManagerPath);
    repaired |= terminate(s->shellHistory, sizeof s->shellHistory, historyCharacters);
    repaired |= terminate(s->editorHistory, sizeof s->editorHistory, historyCharacters);
    return repaired;
}

bool repairWindowTable(WindowRecord* table) {
    bool repaired = false;
    bool idTaken[windowSlots] = {};
    bool accessoryTaken[lastKind + 1] = {};
    int kept = 0;
    bool sawFree = false;
    for (int s = 0; s < windowSlots; s++) {
        WindowRecord w = table[s];
        if (w.inUse == 0) {
            sawFree = true;
            continue;
        }
        // A slot in use after a free one breaks the packing: it moves up.
        if (sawFree) repaired = true;
        bool drop = w.inUse != 1 || impossibleWindow(w);
        // One window per id, and one of each accessory kind (each kind
        // keeps a single state).
        if (!drop) drop = idTaken[w.id] || (w.kind >= firstAccessoryKind && accessoryTaken[w.kind]);
        if (drop) {
            repaired = true;
            continue;
        }
        idTaken[w.id] = true;
        if (w.kind >= firstAccessoryKind) accessoryTaken[w.kind] = true;
        repaired |= repairWindow(w);
        table[kept++] = w;
    }
    for (int s = kept; s < windowSlots; s++) {
        if (table[s].inUse != 0) repaired = true;
        std::memset(&table[s], 0, sizeof table[s]);
    }
    return repaired;
}

bool definitionPlacementValid(int length, int64_t offset, int64_t fileSize) {
    if (length < definitionUnit || length > static_cast<int>(sizeof(EntryDefinition)) || length % definitionUnit != 0)
        return false;
    return offset >= firstDefinitionOffset && offset + length <= fileSize;
}

bool entryTableDamaged(const MenuEntry* table, int64_t fileSize) {
    bool sawFree = false;
    int lastOwner = 0;
    for (int i = 0; i < entryTableSize; i++) {
        const MenuEntry& e = table[i];
        if (e.inUse == 0) {
            sawFree = true;
            continue;
        }
        if (e.inUse != 1 || sawFree) return true;
        if (strnlen(e.title, entryTitleSize) >= entryTitleSize) return true;
        // Sorted by owner: a window's entries are found from the first one.
        if (e.owner < lastOwner || e.owner >= windowSlots) return true;
        lastOwner = e.owner;
        if (!definitionPlacementValid(e.length, e.offset, fileSize)) return true;
    }
    return false;
}

bool definitionValid(const EntryDefinition* d, int length) {
    int used = d->usedLength;
    // The commands text comes first and is there in every definition.
    if (used < 1 || used > length - definitionHeaderSize) return false;
    if (strnlen(d->directory, sizeof d->directory) >= sizeof d->directory) return false;
    if (std::memchr(d->text, 0, static_cast<size_t>(used)) == nullptr) return false;
    const int16_t* offsets[4] = {d->promptOffset, d->valuesOffset, d->pickerDirectoryOffset, d->searchSpecOffset};
    for (const int16_t* list : offsets) {
        for (int i = 0; i < argumentCount; i++) {
            int at = list[i];
            if (at == 0) continue;
            if (at < 0 || at >= used) return false;
            if (std::memchr(d->text + at, 0, static_cast<size_t>(used - at)) == nullptr) return false;
        }
    }
    return true;
}

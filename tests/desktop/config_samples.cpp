/*
 * Builds vesk.cfg images in memory by copying raw records into a zero-filled string. Each
 * configuration starts as the 24260 bytes in front of the definitions, receives its window records
 * in one copy, and then goes through addEntry once for each entry. addEntry returns the offset
 * behind the definition it wrote, and the caller hands that to the next call, so the definitions
 * lie end to end. put16, put32 and fill let a test change single places of a finished image.
 */
#include "config_samples.h"

#include "desktop/core/entry_records.h"
#include "desktop/core/window_table.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Stores the low 16 bits with the low byte first: 24260 is 0x5EC4 and becomes C4 5E, -1 becomes FF
// FF. There is no range check, so at + 2 must not exceed the size.
void put16(std::string& bytes, size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& bytes, size_t at, int32_t value) {
    for (int i = 0; i < 4; i++) bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The size stays the same only while at + count lies within the string. Past that, replace() takes
// what is left and still inserts count characters, so the image grows.
void fill(std::string& bytes, size_t at, size_t count, char c) { bytes.replace(at, count, count, c); }

namespace {

WindowRecord window(const char* title, int kind, int id, int x, int y, int width, int height) {
    WindowRecord w;
    // The whole record is copied into the file image later, so fields not set below, and any
    // padding, must be zero.
    std::memset(&w, 0, sizeof w);
    std::snprintf(w.title, sizeof w.title, "%s", title);
    w.inUse = 1;
    w.kind = static_cast<int16_t>(kind);
    w.id = static_cast<int16_t>(id);
    w.x = static_cast<int16_t>(x);
    w.y = static_cast<int16_t>(y);
    w.width = static_cast<int16_t>(width);
    w.height = static_cast<int16_t>(height);
    return w;
}

struct Argument {
    int number;  // 1..9
    const char* prompt;
    const char* values;  // null: typed
};

// Holds pointers only, so the texts must outlive the entry.
struct Entry {
    const char* title;
    int owner;
    const char* commands;
    std::vector<Argument> arguments;
};

// Appends a definition and its entry; returns the next free offset.
size_t addEntry(std::string& bytes, int index, size_t offset, const Entry& e) {
    EntryDefinition d{};
    std::strcpy(d.directory, "c:\\");
    int used = 0;
    // Copies a text with its terminator behind the previous one and returns where it starts. The
    // commands "prog %1" take bytes 0 to 7, so the first prompt starts at 8. The texts together
    // must fit into d.text, as nothing checks it here.
    auto store = [&](const char* text) {
        int at = used;
        size_t n = std::strlen(text) + 1;
        std::memcpy(d.text + used, text, n);
        used += static_cast<int>(n);
        return static_cast<int16_t>(at);
    };
    store(e.commands);
    for (const Argument& a : e.arguments) {
        d.promptOffset[a.number - 1] = store(a.prompt);
        if (a.values != nullptr) d.valuesOffset[a.number - 1] = store(a.values);
    }
    d.usedLength = static_cast<int16_t>(used);
    // Space is given in blocks of 256 bytes. With 14 bytes of text, (14 + 144) / 256 is 0 and the
    // length is 256; with 112 bytes the quotient reaches 1 and the length is 512.
    int length = 256 * ((used + 144) / 256 + 1);
    if (bytes.size() < offset + static_cast<size_t>(length)) bytes.resize(offset + static_cast<size_t>(length));
    std::memcpy(&bytes[offset], &d, static_cast<size_t>(length));
    MenuEntry m{};
    std::snprintf(m.title, sizeof m.title, "%s", e.title);
    m.inUse = 1;
    m.owner = static_cast<int16_t>(e.owner);
    m.length = static_cast<int16_t>(length);
    m.offset = static_cast<int32_t>(offset);
    // The entry table must already exist in the image, since only the definition's part is grown
    // above.
    std::memcpy(&bytes[entryAt(index)], &m, sizeof m);
    return offset + static_cast<size_t>(length);
}

}  // namespace

std::string soundConfiguration() {
    std::string bytes(definitionAt(0), '\0');
    WindowRecord windows[2] = {window("Programs", kindMenu, 0, 2, 3, 40, 12),
                               window("Editor", kindEditor, 1, 14, 31, 40, 12)};
    // Must equal the number of entries added below with owner 0.
    windows[0].kindWord3 = 2;
    std::memcpy(&bytes[windowSlotAt(0)], windows, sizeof windows);
    size_t offset = definitionAt(0);
    offset = addEntry(bytes, 0, offset, {"Alpha", 0, "prog %1", {{1, "Name?", nullptr}}});
    addEntry(bytes, 1, offset, {"Beta", 0, "prog %1", {{1, "Name?", nullptr}}});
    return bytes;
}

std::string richConfiguration() {
    std::string bytes(definitionAt(0), '\0');
    WindowRecord windows[] = {
        window("Programs", kindMenu, 0, 2, 3, 40, 12),      window("Tools", kindMenu, 1, 14, 31, 40, 12),
        window("DOS Shell", kindDosShell, 2, 26, 59, 40, 12), window("Editor", kindEditor, 3, 38, 87, 40, 12),
        window("File Manager", kindFileManager, 4, 1, 115, 60, 12), window("Calculator", kindCalculator, 5, 2, 20, 21, 19),
        window("Calendar", kindCalendar, 6, 50, 40, 24, 13),
    };
    windows[0].kindWord3 = 3;
    windows[1].kindWord3 = 2;
    windows[2].kindWord3 = 24;
    std::memcpy(&bytes[windowSlotAt(0)], windows, sizeof windows);
    // Gamma keeps a pointer into this string, so it must not change or go away before addEntry has
    // copied it. Its 630 characters push the definition to 1024 bytes, while the other four need
    // 256 each.
    std::string longCommands;
    for (int i = 0; i < 40; i++) longCommands += "echo line " + std::to_string(i) + " %1\n";
    const Entry entries[] = {
        {"Alpha", 0, "prog %1 %2", {{1, "Name?", nullptr}, {2, "Which?", "\"One\"1\n\"Two\"2\nthree\n"}}},
        {"Beta", 0, "edit %f", {}},
        {"Gamma", 0, longCommands.c_str(), {{1, "Value?", nullptr}}},
        {"Delta", 1, "run %3 %9", {{3, "Pick", "a\nb\nc\nd\n"}, {9, "Last", nullptr}}},
        {"Echo", 1, "exit", {}},
    };
    size_t offset = definitionAt(0);
    int index = 0;
    for (const Entry& e : entries) offset = addEntry(bytes, index++, offset, e);
    // Definitions of removed entries stay behind as dead bytes, more of
    // them than one definition buffer holds.
    bytes.append(3 * 8336, 'S');
    return bytes;
}

// Byte images of vesk.cfg files for the tests of damaged files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Offsets of a record in the file.
constexpr size_t windowSlotAt(int s) { return 1508 + 48 * static_cast<size_t>(s); }
constexpr size_t entryAt(int i) { return 2756 + 42 * static_cast<size_t>(i); }
constexpr size_t definitionAt(int i) { return 24260 + 256 * static_cast<size_t>(i); }

void put16(std::string& bytes, size_t at, int value);
void put32(std::string& bytes, size_t at, int32_t value);
void fill(std::string& bytes, size_t at, size_t count, char c);

// A sound file: a menu window (id 0) with two entries whose definitions
// ask for an argument, and an editor window (id 1).
std::string soundConfiguration();

// A fuller sound file for the randomised runs: two menu windows with
// entries that use typed arguments, lists of values, pickers and long
// definitions, a window of every accessory kind, and dead bytes behind
// the definitions.
std::string richConfiguration();

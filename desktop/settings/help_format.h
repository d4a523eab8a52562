// vesk.hlp: an index of 100 entries of 40 bytes, then the topic texts at
// the offsets the index names. All numbers little-endian. Entry 0 is not a
// topic; topics fill entries 1, 2, 3 ... without gaps. A text is code page
// 437 with CR LF line ends, no NUL, at most 76 characters a line.
//
// Shared by the desktop's viewer and the help compiler, so it needs
// nothing but the standard library.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "vesk.hlp is stored as a little-endian image");

constexpr int helpIndexEntries = 100;
constexpr int helpIndexSize = 4000;
constexpr int helpTitleSize = 32;        // 31 characters and a NUL
constexpr int helpMaxTextLength = 3999;  // the buffer's 4000 bytes hold it and its NUL
constexpr int helpMaxLineLength = 76;    // with the frame and margins: 80 columns
// The smallest screen has 24 rows; the box's frame takes two of them and
// the menu bar and the status line stay in view.
constexpr int helpMaxTextLines = 20;
constexpr int helpMaxTopicNumber = 32767;

#pragma pack(push, 1)
struct HelpIndexEntry {
    uint16_t topic;   // 0: an empty entry
    uint32_t offset;  // of the text from the start of the file
    uint16_t length;  // of the text in bytes
    char title[helpTitleSize];
};
#pragma pack(pop)

static_assert(sizeof(HelpIndexEntry) == 40);
static_assert(offsetof(HelpIndexEntry, topic) == 0);
static_assert(offsetof(HelpIndexEntry, offset) == 2);
static_assert(offsetof(HelpIndexEntry, length) == 6);
static_assert(offsetof(HelpIndexEntry, title) == 8);
static_assert(helpIndexEntries * sizeof(HelpIndexEntry) == helpIndexSize);

// Records of the listing module shared by the Windows programs. Nothing in
// here depends on the window system, so the listing decisions can be
// checked on any host.
#pragma once

#include <cstdint>

// Classification of a drive. 0 and 1: absent or undeterminable (not
// listed); 2 removable; 3 fixed; 4 remote; 5 CD-ROM; 6 RAM disk; -1 for a
// drive number above 25.
typedef int16_t DriveType;

enum ListIcon {
    IconParent = 9,        // ".." in a file list
    IconSubdirectory = 10, // a subdirectory (directory and file lists)
    IconAncestor = 11,     // a directory on the listed path, root included
    IconListed = 12,       // the listed directory itself
    IconFile = 13,         // an ordinary file
    IconProgram = 14       // .exe, .com or .bat
};

enum FileListForm { ShortForm = 0, LongForm = 1 };

// Text limits of the lists.
constexpr int ListPathSize = 80;    // a listed path and its terminator
constexpr int DriveTextLimit = 13;  // characters of a drive line
constexpr int EntryNameSize = 13;   // 8.3 name and terminator
constexpr int LineTextSize = 64;    // any list line and its terminator
constexpr int StatisticsSize = 512; // statistics text and terminator
constexpr int PaneLineSize = 64;    // each summary pane line and its terminator

// DOS attribute bits as find first/next report them.
enum {
    AttrReadOnly = 0x01,
    AttrHidden = 0x02,
    AttrSystem = 0x04,
    AttrVolume = 0x08,
    AttrDirectory = 0x10,
    AttrArchive = 0x20
};

// One directory entry as the find services give it.
struct DirEntry {
    char name[EntryNameSize]; // 8.3, as stored (any case)
    uint8_t attrib;
    uint16_t time;            // DOS packed time
    uint16_t date;            // DOS packed date
    int32_t size;
};

struct DriveLine {
    char text[DriveTextLimit + 1];
    int16_t drive;            // 0 for A
    DriveType type;
};

struct TreeLine {
    char text[LineTextSize];
    int16_t level;
    int16_t icon;
};

struct FileLine {
    char text[LineTextSize];
    int16_t level;            // always 1
    int16_t icon;
};

// Counts are kept at full width so that huge directories and today's disks
// give correct figures rather than wrapped ones.
struct DirectorySummary {
    int32_t files;
    int32_t subdirectories;
    int32_t bytes;            // saturates at 2147483647
    uint64_t freeBytes;
    uint64_t diskBytes;
};

// List item data: low word and high word of the 32-bit value.
inline uint32_t PackLineData(int low, int high) { return (uint32_t)(uint16_t)low | ((uint32_t)(uint16_t)high << 16); }
inline int LineDataLow(uint32_t data) { return (int16_t)(data & 0xFFFF); }
inline int LineDataHigh(uint32_t data) { return (int16_t)(data >> 16); }

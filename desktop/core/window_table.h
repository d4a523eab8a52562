// The window table: 26 window records in focus order, slot 0 focused and
// drawn on top, the slots in use packed at the front. Stored in vesk.cfg
// as this exact image.
#pragma once

#include <cstddef>
#include <cstdint>

enum WindowKind : int16_t {
    kindMenu = 0,
    kindCalculator = 1,
    kindCalendar = 2,
    kindDosShell = 3,
    kindEditor = 4,
    kindFileManager = 5,
};

enum WindowState : int16_t {
    stateNormal = 0,
    stateIcon = 1,
    stateZoomed = 2,
};

constexpr int windowSlots = 26;
constexpr int windowTitleSize = 24;

#pragma pack(push, 1)
struct WindowRecord {
    char title[windowTitleSize];  // zero-padded, at most 23 characters
    int16_t inUse;
    int16_t x;       // left frame column 0..79
    int16_t y;       // top frame row of the virtual desktop 1..147
    int16_t width;   // at least 6
    int16_t height;  // at least 5
    int16_t kindWord1;
    int16_t kindWord2;
    int16_t kindWord3;
    int16_t state;   // WindowState
    int16_t id;      // 0..25, shown as 'A' + id
    int16_t lockFlag;
    int16_t kind;    // WindowKind
};
#pragma pack(pop)

static_assert(sizeof(WindowRecord) == 48);
static_assert(offsetof(WindowRecord, inUse) == 24);
static_assert(offsetof(WindowRecord, x) == 26);
static_assert(offsetof(WindowRecord, y) == 28);
static_assert(offsetof(WindowRecord, width) == 30);
static_assert(offsetof(WindowRecord, height) == 32);
static_assert(offsetof(WindowRecord, kindWord1) == 34);
static_assert(offsetof(WindowRecord, kindWord2) == 36);
static_assert(offsetof(WindowRecord, kindWord3) == 38);
static_assert(offsetof(WindowRecord, state) == 40);
static_assert(offsetof(WindowRecord, id) == 42);
static_assert(offsetof(WindowRecord, lockFlag) == 44);
static_assert(offsetof(WindowRecord, kind) == 46);

// The table lives in the second block reserved at start-up.
extern WindowRecord* WindowTable;

inline bool anyWindowInUse() { return WindowTable[0].inUse != 0; }
inline WindowRecord& focusedWindow() { return WindowTable[0]; }

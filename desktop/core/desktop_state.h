// Process-wide state of the desktop program: the restart flag, the home
// directory, the redraw request left by every handler, and the blocks
// reserved once at start-up.
#pragma once

#include <cstdint>

constexpr int homeDirectorySize = 80;

// Set when started with the single argument "-": a restart by the batch
// loop after a launched program.
extern int16_t ReturnMode;
extern char HomeDirectory[homeDirectorySize];

// What the main loop redraws after the event.
enum RedrawRequest : int16_t {
    redrawRenderOnly = 0,      // re-render, copy later (the next dialog copies all)
    redrawAll = 1,             // re-render and copy the whole screen
    redrawFocusedWindow = 2,   // re-render slot 0, copy the changed rectangle
    redrawKeepProgress = 3,    // as 0, while a progress box stays up
};
extern int16_t RedrawLevel;
extern int16_t FocusEditorPending;

// -1 before loading or with an unreadable entry table, 0 without a usable
// file, 1 when loaded.
extern int16_t ConfigState;

// The fixed blocks, in the order they are reserved.
constexpr int settingsBlockSize = 1508;
constexpr int windowTableBlockSize = 1248;
constexpr int entryTableBlockSize = 21504;
constexpr int entryDefinitionBlockSize = 8336;
constexpr int calculatorBlockSize = 600;

extern uint8_t* EntryTableBlock;
extern uint8_t* EntryDefinitionBlock;
extern uint8_t* SecondDefinitionBlock;
extern uint8_t* CalculatorBlock;

// Reserves the six fixed blocks, in that order, and the block pool from
// far memory, and binds the records that live in them. 0, or -1 when
// memory is insufficient.
int reserveDesktopMemory();

// The emulated PC's own state, shared by the files of platform/pc only.
#pragma once

#include "platform/pc/pc.h"
#include "platform/pc/term_input.h"
#include "platform/pc/term_output.h"

#include <cstddef>
#include <cstdint>

constexpr int pcKeyBufferSize = 64;
constexpr int pcHeadlessQueueSize = 4096;

struct PcSettings {
    size_t farMemory;      // VESK_FARMEM
    int escapeDelayMs;     // VESK_ESCDELAY
    int forcedAdapter;     // VESK_ADAPTER: -1 detect, else a PcAdapterClass
    bool forcedMonochrome;
    uint8_t colourMode;    // TermColourMode, from VESK_COLOURS / NO_COLOR
    bool ascii;            // the terminal shows no UTF-8 (VESK_CHARSET, the locale)
    bool eightBitInput;    // typed characters come as Latin-1 bytes, not UTF-8
    char stateDirectory[256];  // VESK_PC: state shared with the interpreter
};

enum PcHeadlessKind : uint8_t { pcHeadlessKey = 0, pcHeadlessMouse = 1, pcHeadlessBytes = 2, pcHeadlessWait = 3 };

struct PcHeadlessEvent {
    uint8_t kind;  // PcHeadlessKind
    uint8_t action;
    uint16_t keystroke;
    int16_t column;
    int16_t row;
    int32_t ticks;
    uint8_t bytes[32];
    uint8_t byteCount;
};

struct PcState {
    bool poweredOn;
    bool started;
    PcBackend backend;
    PcSettings settings;
    uint8_t* farArena;
    size_t farMemoryUsed;
    size_t farArenaBytes;  // the mapping: far memory and, in sanitizer builds, the gaps
    int farReservations;
    void (*terminateHandler)(int);

    // video
    int rows;
    TermCell video[termMaxRows * termColumns];
    bool videoChanged;
    int cursorRow;
    int cursorColumn;
    uint16_t cursorShape;
    uint16_t startupCursorShape;
    TermLook look;
    uint32_t lookGeneration;
    TermShown shown;
    TermOutput output;
    int64_t lastFlushMs;
    int terminalRows;      // the terminal's size as last seen
    int terminalColumns;
    bool clearPending;     // the next frame starts by clearing the terminal
    bool tooSmall;         // the terminal cannot show the mode: a notice is up
    int wantedRows;        // the mode asked for, which may not fit yet
    bool shortScreen;      // the 25-line mode may show 24 rows
    bool modeChangePending;
    // Where screen row 0, column 0 sits on a terminal larger than the
    // screen (which is shown centred); 0 when it fits exactly.
    int originRow;
    int originColumn;

    // keyboard
    uint16_t keys[pcKeyBufferSize];
    int keyHead;
    int keyCount;
    bool keysSaved;  // the keybuf file holds the buffer as it is
    TermInputDecoder decoder;

    // mouse
    bool mousePresent;
    uint16_t mouseMask;
    void (*mouseHandler)(uint16_t, int, int, int);
    int mouseX;  // pixels
    int mouseY;
    int mouseButtons;
    int mickeysX;
    int mickeysY;
    int rangeX0, rangeX1, rangeY0, rangeY1;

    // timer
    void (*tickHandler)();
    int (*tickDemand)();   // ticks until the handler has work that shows
    bool wakeRequested;    // the tick handler wants the program to look
    uint32_t ticksDone;
    int64_t startNs;
    int64_t headlessNs;  // virtual time of the headless back end
    int64_t headlessIdleTicks;

    // headless back end (the queue itself is pcHeadlessQueue)
    int queueHead;
    int queueCount;
    void (*starvedHandler)();
    int beeps;
    uint32_t eventsDelivered;  // input events handed to the program so far

    int handOffFd;  // the interpreter's hand-off channel, -1 without one
};

extern PcState pc;
// Kept apart from the state so that powering on, which clears the state,
// does not clear a table only tests use.
extern PcHeadlessEvent pcHeadlessQueue[pcHeadlessQueueSize];

int64_t pcNowNs();
// Maps far memory (pc_far_memory.cpp): 0, or -1 with the message.
int pcFarMemoryMap(char* error, size_t errorSize);
void pcFarMemoryUnmap();
int64_t pcNowMs();

// Takes over the hand-off channel named in VESK_HANDOFF (pc_handoff.cpp).
void pcTakeHandOffChannel();

// Parsing of the settings; 0, or -1 with a message naming the setting.
int pcReadSettings(PcSettings* settings, char* error, size_t errorSize);

// Internal steps of the pump.
void pcDeliverTermEvent(const TermEvent& event);
void pcRunElapsedTicks();
void pcRepaintAll();
void pcMouseNewScreen();
void pcLoadStuffedKeys();
void pcDeliverKeystroke(uint16_t keystroke);
int pcSaveStuffedKeys();
// A file of the state directory: its path (false without one), and its
// bytes written anew (0; 1 without a state directory; -1 on a failure,
// the old file left as it was).
bool pcStatePath(const char* name, char* out, size_t size);
int pcWriteStateFile(const char* name, const void* bytes, size_t length);
void pcTerminalResized();
void pcVideoFlushSoon();
// The terminal cannot show the screen: a notice stands in for it and
// input is not acted on unseen.
bool pcTerminalTooSmall();

/*
 * Owns the one PcState record and takes the PC through its life: power-on reads the settings and
 * maps far memory, start opens a back end and resets the state of a run, and stop and power-off
 * undo these in reverse. Starting powers on by itself when needed, and repeating a step already
 * done changes nothing. The clock here drives the tick count and the input deadlines, in real time
 * on a terminal and in virtual time when headless.
 */
#include "platform/pc/pc_state.h"
#include "platform/pc/terminal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <time.h>

PcState pc;

int64_t pcNowNs() {
    if (pc.backend == pcBackendHeadless) return pc.headlessNs;
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t pcNowMs() { return pcNowNs() / 1000000; }

// Clears the whole record, so handlers must be set after this call to survive. On failure
// poweredOn stays false and a later call tries again.
int pcPowerOn(char* error, size_t errorSize) {
    if (pc.poweredOn) return 0;
    PcSettings settings;
    if (pcReadSettings(&settings, error, errorSize) != 0) return -1;
    // The record is large and mostly tables: cleared in place rather
    // than assigned from a temporary of its size.
    std::memset(static_cast<void*>(&pc), 0, sizeof pc);
    // Read into a local first: the clearing would wipe them, and bad settings leave the record
    // untouched.
    pc.settings = settings;
    pcTakeHandOffChannel();
    if (pcFarMemoryMap(error, errorSize) != 0) return -1;
    pc.poweredOn = true;
    return 0;
}

int pcStart(PcBackend backend, char* error, size_t errorSize) {
    if (pc.started) return 0;
    if (pcPowerOn(error, errorSize) != 0) return -1;
    // Set before the first pcNowNs below, which picks its clock by back end. The counters are
    // reset here because the record stays powered on, and uncleared, between a stop and the next
    // start.
    pc.backend = backend;
    pc.queueHead = pc.queueCount = 0;
    pc.keyHead = pc.keyCount = 0;
    pc.keysSaved = false;
    pc.ticksDone = 0;
    pc.eventsDelivered = 0;
    pc.headlessIdleTicks = 0;
    pc.beeps = 0;
    pc.headlessNs = 1000000000;
    if (backend == pcBackendTerminal) {
        if (terminalOpen(error, errorSize) != 0) return -1;
    }
    pc.output.capacity = termOutputWorstCase;
    pc.output.data = static_cast<char*>(std::malloc(pc.output.capacity));
    if (pc.output.data == nullptr) {
        std::snprintf(error, errorSize, "out of memory");
        terminalClose();
        return -1;
    }
    pc.startNs = pcNowNs();
    pc.started = true;
    uint8_t erase = backend == pcBackendTerminal ? terminalEraseChar() : 0x7F;
    termInputInit(&pc.decoder, erase, pc.settings.escapeDelayMs);
    termInputSetEightBit(&pc.decoder, pc.settings.eightBitInput);
    termLookInit(&pc.look, pc.settings.colourMode, pc.settings.ascii);
    termShownReset(&pc.shown);
    pc.shown.cursorStyle = 0;  // the terminal's own cursor until asked otherwise
    pc.startupCursorShape = 0x0607;
    pc.cursorShape = pc.startupCursorShape;
    pc.rows = 25;
    if (backend == pcBackendTerminal) {
        TerminalSize size = terminalSize();
        pc.terminalRows = size.rows;
        pc.terminalColumns = size.columns;
    } else {
        pc.terminalRows = termMaxRows;
        pc.terminalColumns = termColumns;
    }
    for (TermCell& c : pc.video) c = TermCell{0x20, 0x07};
    pc.mousePresent = true;
    // Needs pc.rows, set above, for the pointer's range: 25 rows give 0 to 199.
    pcMouseReset();
    pcLoadStuffedKeys();
    return 0;
}

// Clears started last, because pcVideoFlush does nothing once it is false. The output buffer and
// the terminal hooks are left for pcStop.
void pcStopForExit() {
    if (!pc.started) return;
    pcVideoFlush();
    pcSaveStuffedKeys();
    if (pc.backend == pcBackendTerminal) {
        if (pc.shown.cursorStyle != 0) terminalWrite("\x1b[0 q", 5);
        terminalGiveBack();
    }
    pc.started = false;
}

void pcStop() {
    if (!pc.started) return;
    bool terminal = pc.backend == pcBackendTerminal;
    pcStopForExit();
    if (terminal) terminalReleaseHooks();
    std::free(pc.output.data);
    pc.output.data = nullptr;
}

void pcPowerOff() {
    pcStop();
    pcFarMemoryUnmap();
    pc.poweredOn = false;
}

bool pcStarted() { return pc.started; }
PcBackend pcBackend() { return pc.backend; }

void pcSetTerminateHandler(void (*handler)(int)) { pc.terminateHandler = handler; }

void pcDetectAdapter(PcAdapter* out) {
    const PcSettings& s = pc.settings;
    if (s.forcedAdapter >= 0) {
        out->adapterClass = static_cast<uint8_t>(s.forcedAdapter);
        out->monochrome = s.forcedMonochrome;
        // A forced CGA has no look-alike glyphs, nor has any card on an ASCII terminal.
        out->glyphCapable = s.forcedAdapter != pcAdapterCga && !s.ascii;
        return;
    }
    out->monochrome = s.colourMode == termColourMono;
    // The Linux console's fonts lack the corner and triangle look-alikes,
    // and an ASCII terminal lacks everything: both are plain CGA cards.
    const char* term = std::getenv("TERM");
    // Compares only the first five characters, so "linux-16color" counts too.
    bool linuxConsole = term != nullptr && std::strncmp(term, "linux", 5) == 0;
    if (s.ascii || linuxConsole) {
        out->adapterClass = pcAdapterCga;
        out->glyphCapable = false;
        return;
    }
    out->adapterClass = pcAdapterVga;
    out->glyphCapable = true;
}

void pcBeep() {
    // Counted on both back ends, though only a terminal gets the bell.
    pc.beeps++;
    if (pc.backend == pcBackendTerminal) terminalWrite("\a", 1);
}

int pcHeadlessBeeps() { return pc.beeps; }

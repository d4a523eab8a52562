#include "platform/pc/pc_state.h"
#include "platform/pc/terminal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <time.h>

PcState pc;

int64_t pcNowNs() {
    if (pc.backend == pcBackendHeadless) return pc.headlessNs;
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t pcNowMs() { return pcNowNs() / 1000000; }

int pcPowerOn(char* error, size_t errorSize) {
    if (pc.poweredOn) return 0;
    PcSettings settings;
    if (pcReadSettings(&settings, error, errorSize) != 0) return -1;
    // The record is large and mostly tables: cleared in place rather
    // than assigned from a temporary of its size.
    std::memset(static_cast<void*>(&pc), 0, sizeof pc);
    pc.settings = settings;
    // Untouched pages of an anonymous mapping cost nothing, so even a
    // generous far memory is free until used.
    if (settings.farMemory > 0) {
        void* arena = mmap(nullptr, settings.farMemory, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                           -1, 0);
        if (arena == MAP_FAILED) {
            std::snprintf(error, errorSize, "VESK_FARMEM: %zu bytes of far memory cannot be provided", settings.farMemory);
            return -1;
        }
        pc.farArena = static_cast<uint8_t*>(arena);
    }
    pc.poweredOn = true;
    return 0;
}

int pcStart(PcBackend backend, char* error, size_t errorSize) {
    if (pc.started) return 0;
    if (pcPowerOn(error, errorSize) != 0) return -1;
    pc.backend = backend;
    pc.queueHead = pc.queueCount = 0;
    pc.keyHead = pc.keyCount = 0;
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
    pcMouseReset();
    pcLoadStuffedKeys();
    return 0;
}

void pcStop() {
    if (!pc.started) return;
    pcVideoFlush();
    pcSaveStuffedKeys();
    if (pc.backend == pcBackendTerminal) {
        if (pc.shown.cursorStyle != 0) terminalWrite("\x1b[0 q", 5);
        terminalClose();
    }
    std::free(pc.output.data);
    pc.output.data = nullptr;
    pc.started = false;
}

void pcPowerOff() {
    pcStop();
    if (pc.farArena != nullptr) munmap(pc.farArena, pc.settings.farMemory);
    pc.farArena = nullptr;
    pc.farMemoryUsed = 0;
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
        out->glyphCapable = s.forcedAdapter != pcAdapterCga && !s.ascii;
        return;
    }
    out->monochrome = s.colourMode == termColourMono;
    // The Linux console's fonts lack the corner and triangle look-alikes,
    // and an ASCII terminal lacks everything: both are plain CGA cards.
    const char* term = std::getenv("TERM");
    bool linuxConsole = term != nullptr && std::strncmp(term, "linux", 5) == 0;
    if (s.ascii || linuxConsole) {
        out->adapterClass = pcAdapterCga;
        out->glyphCapable = false;
        return;
    }
    out->adapterClass = pcAdapterVga;
    out->glyphCapable = true;
}

size_t pcFarMemoryFree() {
    return pc.farMemoryUsed >= pc.settings.farMemory ? 0 : pc.settings.farMemory - pc.farMemoryUsed;
}

void* pcFarReserve(size_t bytes) {
    // Reservations are carved from one arena in 16-byte paragraphs, as DOS
    // hands out memory, and last until the PC is switched off.
    size_t rounded = (bytes + 15) & ~static_cast<size_t>(15);
    if (rounded > pcFarMemoryFree() || pc.farArena == nullptr) return nullptr;
    void* p = pc.farArena + pc.farMemoryUsed;
    pc.farMemoryUsed += rounded;
    return p;
}

void pcBeep() {
    pc.beeps++;
    if (pc.backend == pcBackendTerminal) terminalWrite("\a", 1);
}

int pcHeadlessBeeps() { return pc.beeps; }

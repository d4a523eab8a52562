// Far memory: one arena from which reservations are carved in 16-byte
// paragraphs, as DOS hands out memory; they last until the PC is switched
// off. Under AddressSanitizer the arena's unused space is poisoned and
// every reservation is followed by a poisoned gap (outside the far memory
// the programs count), so that a write or read past a block is reported
// rather than landing silently in the next one.
#include "platform/pc/pc_state.h"

#include <cstdio>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VESK_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VESK_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
// Past the furthest a 16-bit offset reaches from a block's start.
constexpr size_t farGap = 32768;
#else
#define VESK_POISON(address, size) ((void)(address), (void)(size))
#define VESK_UNPOISON(address, size) ((void)(address), (void)(size))
constexpr size_t farGap = 0;
#endif

namespace {
// The reservations that get a gap: more than a program makes.
constexpr int gappedReservations = 64;
}  // namespace

int pcFarMemoryMap(char* error, size_t errorSize) {
    pc.farArena = nullptr;
    pc.farMemoryUsed = 0;
    pc.farReservations = 0;
    pc.farArenaBytes = 0;
    if (pc.settings.farMemory == 0) return 0;
    // Untouched pages of an anonymous mapping cost nothing, so even a
    // generous far memory is free until used.
    size_t bytes = pc.settings.farMemory + farGap * gappedReservations;
    void* arena = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (arena == MAP_FAILED) {
        std::snprintf(error, errorSize, "VESK_FARMEM: %zu bytes of far memory cannot be provided", pc.settings.farMemory);
        return -1;
    }
    pc.farArena = static_cast<uint8_t*>(arena);
    pc.farArenaBytes = bytes;
    VESK_POISON(pc.farArena, bytes);
    return 0;
}

void pcFarMemoryUnmap() {
    if (pc.farArena != nullptr) {
        // The next mapping may reuse these addresses.
        VESK_UNPOISON(pc.farArena, pc.farArenaBytes);
        munmap(pc.farArena, pc.farArenaBytes);
    }
    pc.farArena = nullptr;
    pc.farArenaBytes = 0;
    pc.farMemoryUsed = 0;
    pc.farReservations = 0;
}

size_t pcFarMemoryFree() {
    return pc.farMemoryUsed >= pc.settings.farMemory ? 0 : pc.settings.farMemory - pc.farMemoryUsed;
}

void* pcFarReserve(size_t bytes) {
    size_t rounded = (bytes + 15) & ~static_cast<size_t>(15);
    if (rounded > pcFarMemoryFree() || pc.farArena == nullptr) return nullptr;
    size_t gaps = static_cast<size_t>(pc.farReservations) * farGap;
    uint8_t* p = pc.farArena + pc.farMemoryUsed + gaps;
    if (pc.farReservations < gappedReservations) pc.farReservations++;
    pc.farMemoryUsed += rounded;
    VESK_UNPOISON(p, bytes);
    return p;
}

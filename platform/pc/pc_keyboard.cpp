#include "platform/pc/pc_state.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

void keyPush(uint16_t keystroke) {
    // A full BIOS buffer beeps and drops the key; the pump reads no more
    // terminal input than fits, so only stuffing can get here.
    if (pc.keyCount >= pcKeyBufferSize) {
        pcBeep();
        return;
    }
    pc.keys[(pc.keyHead + pc.keyCount) % pcKeyBufferSize] = keystroke;
    pc.keyCount++;
    pc.keysSaved = false;
}

bool keyBufferPath(char* out, size_t size) { return pcStatePath("keybuf", out, size); }

}  // namespace

void pcDeliverKeystroke(uint16_t keystroke) { keyPush(keystroke); }

bool pcKeyAvailable() {
    pcPump();
    return pc.keyCount > 0;
}

uint16_t pcReadKeystroke() {
    while (pc.keyCount == 0) pcIdle(pcIdleUntilInput);
    uint16_t k = pc.keys[pc.keyHead];
    pc.keyHead = (pc.keyHead + 1) % pcKeyBufferSize;
    pc.keyCount--;
    pc.keysSaved = false;
    return k;
}

int pcStuffKeys(const uint16_t* keystrokes, int count) {
    pc.keyHead = 0;
    pc.keyCount = 0;
    pc.keysSaved = false;
    for (int i = 0; i < count && i < pcKeyBufferSize; i++) keyPush(keystrokes[i]);
    // Stuffing is the last thing a program does before it ends, often
    // after the PC was stopped: the buffer goes out at once. Keys that
    // cannot go out are taken back, or this program would read them.
    int rc = pcSaveStuffedKeys();
    if (rc < 0) {
        pc.keyHead = 0;
        pc.keyCount = 0;
        pc.keysSaved = false;
    }
    return rc;
}

int pcKeysWaiting() { return pc.keyCount; }

// The BIOS buffer outlives the program on a real PC: whatever is left in
// it at the end (stuffed keys, type-ahead) goes to the next program.
int pcSaveStuffedKeys() {
    // Stuffed keys went out at once; the stop that follows writes them
    // only if the buffer changed since.
    if (pc.keysSaved) return 0;
    char path[300];
    if (!keyBufferPath(path, sizeof path)) return 1;
    if (pc.keyCount == 0) {
        unlink(path);
        return 0;
    }
    uint8_t bytes[pcKeyBufferSize * 2];
    for (int i = 0; i < pc.keyCount; i++) {
        uint16_t k = pc.keys[(pc.keyHead + i) % pcKeyBufferSize];
        bytes[2 * i] = static_cast<uint8_t>(k & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(k >> 8);
    }
    int rc = pcWriteStateFile("keybuf", bytes, static_cast<size_t>(pc.keyCount) * 2);
    pc.keysSaved = rc == 0;
    return rc;
}

void pcLoadStuffedKeys() {
    char path[300];
    if (!keyBufferPath(path, sizeof path)) return;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return;
    uint8_t bytes[2];
    while (std::fread(bytes, 1, 2, f) == 2 && pc.keyCount < pcKeyBufferSize)
        keyPush(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
    std::fclose(f);
    unlink(path);
}

int pcTakeStuffedKeys(uint16_t* keystrokes, int capacity) {
    char path[300];
    if (!keyBufferPath(path, sizeof path)) return 0;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return 0;
    int n = 0;
    uint8_t bytes[2];
    while (n < capacity && std::fread(bytes, 1, 2, f) == 2) keystrokes[n++] = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    std::fclose(f);
    unlink(path);
    return n;
}

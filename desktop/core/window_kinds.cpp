/*
 * Keeps a table of one record per window kind and passes run steps, duties and window events on to
 * the callbacks in those records. Lookups go through kindModule, which falls back to an empty
 * record, so callers test just the callback. Register kinds before startWindowKinds: one still
 * missing then is passed over silently.
 */
#include "desktop/core/window_kinds.h"

#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"

const WindowKindModule* WindowKinds[windowKindCount];

namespace {
const WindowKindModule emptyKind = {};
}  // namespace

void registerWindowKind(int kind, const WindowKindModule* module) {
    // The pointer itself is stored, so the record must outlive the table; registering a kind again
    // replaces its record.
    if (kind >= 0 && kind < windowKindCount) WindowKinds[kind] = module;
}

const WindowKindModule& kindModule(int kind) {
    if (kind < 0 || kind >= windowKindCount || WindowKinds[kind] == nullptr) return emptyKind;
    return *WindowKinds[kind];
}

void startWindowKinds() {
    for (int kind = 0; kind < windowKindCount; kind++)
        if (kindModule(kind).start) kindModule(kind).start(findWindowOfKind(kind));
}

void startedWindowKinds() {
    for (int kind = 0; kind < windowKindCount; kind++)
        if (kindModule(kind).started) kindModule(kind).started(findWindowOfKind(kind));
}

int beforeLaunchDuties() {
    int kept = 1;
    // kept can only drop from 1 to 0, so results of 1, 0, 1 give 0.
    for (int kind = 0; kind < windowKindCount; kind++)
        if (kindModule(kind).beforeLaunch && !kindModule(kind).beforeLaunch()) kept = 0;
    return kept;
}

int atExitDuties() {
    int kept = 1;
    for (int kind = 0; kind < windowKindCount; kind++)
        if (kindModule(kind).atExit && !kindModule(kind).atExit()) kept = 0;
    return kept;
}

void relayoutSlot(int slot) {
    if (slot < 0 || slot >= windowSlots || !WindowTable[slot].inUse) return;
    const WindowKindModule& k = kindModule(WindowTable[slot].kind);
    if (k.relayout) k.relayout(slot);
}

void tellFrontWindow() {
    if (!WindowTable[0].inUse) return;
    const WindowKindModule& k = kindModule(WindowTable[0].kind);
    if (k.broughtToFront) k.broughtToFront(0);
}

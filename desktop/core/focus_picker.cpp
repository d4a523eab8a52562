/*
 * Offers the windows in use as a text list and turns the chosen line back into a slot. The list
 * holds no slot numbers, so the title read from the chosen line leads back to the window.
 */
#include "desktop/core/focus_picker.h"

#include "console/dialog.h"
#include "desktop/core/pick_list.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int formPickList = 8;

bool passes(const WindowRecord& w, bool menuWindowsOnly) { return w.inUse && (!menuWindowsOnly || w.kind == kindMenu); }

// Adds at the end of the text, bounded by the space left. A line takes at most 28 characters:
// letter, " - ", 23 of title and the line feed.
void appendLine(char* text, size_t size, const WindowRecord& w) {
    size_t n = std::strlen(text);
    std::snprintf(text + n, size - n, "%c - %.23s\n", 'A' + w.id, w.title);
}

}  // namespace

int windowPicker(const char* prompt, bool menuWindowsOnly) {
    char text[windowSlots * (windowTitleSize + 6) + 1] = "";
    int lines = 0;
    int only = -1;
    // Slot 0 is the focused window, hence listed first whatever its id.
    if (passes(WindowTable[0], menuWindowsOnly)) {
        appendLine(text, sizeof text, WindowTable[0]);
        lines++;
        only = 0;
    }
    // Going through the ids outside and the slots inside yields id order without a sort; slot 0 is
    // skipped because it is already listed.
    for (int id = 0; id < windowSlots; id++) {
        for (int s = 1; s < windowSlots; s++) {
            if (passes(WindowTable[s], menuWindowsOnly) && WindowTable[s].id == id) {
                appendLine(text, sizeof text, WindowTable[s]);
                lines++;
                only = s;
            }
        }
    }
    if (lines == 0) return -1;
    // With a single line, the last slot noted is that line's slot.
    if (lines == 1) return only;
    int chosen = pickFromList(prompt, text, 0);
    if (chosen < 0) return -1;
    char line[windowTitleSize + 8];
    lineOfText(text, chosen, line, sizeof line);
    const char* title = line + 4;  // after "X - "
    for (int s = 0; s < windowSlots; s++)
        if (passes(WindowTable[s], menuWindowsOnly) && std::strncmp(WindowTable[s].title, title, windowTitleSize) == 0)
            return s;
    return -1;
}

void focusPicker() {
    int slot = windowPicker("Switch window focus to?", false);
    if (slot < 0) return;
    // ensureVisible takes no slot, so the window must be in front before it is called.
    bringToFront(slot);
    ensureVisible();
}

// Context help and the index: a list of topics to choose from, then the
// chosen topic in the box, and the list again until Esc.
#include "desktop/settings/help.h"

#include "console/input.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/pick_list.h"
#include "desktop/core/pulldown.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_table.h"
#include "desktop/settings/help_box.h"
#include "desktop/settings/help_read.h"

#include <cstring>

namespace {

// The general topics, offered in every context.
constexpr int16_t alwaysTopics[] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 0};

bool inList(const int16_t* list, int topic) {
    for (; list != nullptr && *list != 0; list++)
        if (*list == topic) return true;
    return false;
}

const int16_t* focusedTopics() {
    if (!anyWindowInUse()) return nullptr;
    const WindowKindModule& k = kindModule(focusedWindow().kind);
    return k.helpTopics ? k.helpTopics(0) : nullptr;
}

// Lists the titles of the index entries that qualify, one per line, in
// index order; chosen[] gets their topics. The index is copied out first
// because the list is written over it.
int buildTopicList(bool everything, char* text, int16_t* chosen) {
    HelpIndexEntry index[helpIndexEntries];
    std::memcpy(index, text, sizeof index);
    const int16_t* context = focusedTopics();
    int count = 0;
    size_t at = 0;
    for (const HelpIndexEntry& e : index) {
        if (e.topic == 0) continue;
        if (!everything && !inList(alwaysTopics, e.topic) && !inList(context, e.topic)) continue;
        size_t length = strnlen(e.title, helpTitleSize - 1);
        std::memcpy(text + at, e.title, length);
        at += length;
        text[at++] = '\n';
        chosen[count++] = static_cast<int16_t>(e.topic);
    }
    text[at] = 0;
    return count;
}

// One round: the list, then a topic or a failure in the box. The key that
// ended the box, or keyEsc when the list was left.
KeyCode helpRound(bool everything, bool* failed) {
    int result = helpRead(-1);
    if (result == helpTopicRead) {
        int16_t chosen[helpIndexEntries];
        int count = buildTopicList(everything, helpBuffer(), chosen);
        if (count == 0) {
            result = helpNotDefined;
        } else {
            int k = pickFromList("Select help topic", helpBuffer(), 0);
            if (k < 0 || k >= count) return keyEsc;
            result = helpRead(chosen[k]);
        }
    }
    *failed = result != helpTopicRead;
    showHelpBox(helpTextFor(result));
    return static_cast<KeyCode>(waitHelpKey());
}

void runHelp(bool everything) {
    closeMenus();
    hideCursor();
    saveVisible();
    for (;;) {
        bool failed = false;
        KeyCode key = helpRound(everything, &failed);
        // The list comes back over the desktop, not over the box.
        restoreVisible();
        copyFullScreen();
        if (key == keyEsc || key == keyMouseRightPressed || failed) break;
    }
    composeStatusText();
    RedrawLevel = redrawAll;
}

}  // namespace

int commandHelp(int) {
    runHelp(false);
    return 1;
}

int commandHelpIndex(int) {
    runHelp(true);
    return 1;
}

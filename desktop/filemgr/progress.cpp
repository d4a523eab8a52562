/*
 * Shows a single line of progress text in a form and polls the keyboard for a wish to stop,
 * without waiting for a key.
 */
#include "desktop/filemgr/progress.h"

#include "console/dialog.h"
#include "console/input.h"
#include "desktop/core/redraw.h"

#include <cstdio>
#include <cstring>

namespace {

// Form 16 is 41 columns: its text line holds what fits between the frame
// and a blank on either side.
constexpr int progressTextSize = 38;
char ProgressText[progressTextSize + 1];

bool isAbortKey(KeyCode key) {
    return key == keyCtrlC || key == keyEnter || key == keyEsc || key == ' ' || key == keyMouseLeftReleased;
}

}  // namespace

int abortKeyPending() {
    while (inputPending()) {
        // Other keys are consumed and dropped, so typing ahead cannot hide an Esc that comes
        // later.
        if (!isAbortKey(readKey())) continue;
        while (inputPending()) readKey();
        return 1;
    }
    return 0;
}

void redrawBehindForms() { redrawUnderDialogs(); }

void showProgressText(const char* text) {
    size_t length = std::strlen(text);
    // A 50-character text keeps its first 38; the buffer's extra byte is for the terminator.
    if (length > progressTextSize) length = progressTextSize;
    std::memcpy(ProgressText, text, length);
    ProgressText[length] = 0;
    setTitleLine(formProgress, 0, ProgressText);
    setTitleLine(formProgress, 1, nullptr);
    redrawBehindForms();
    showDialog(formProgress);
}

void showWalkProgress(const char* verb, const char* name) {
    char text[80];
    std::snprintf(text, sizeof text, "%s %s", verb, name);
    showProgressText(text);
}

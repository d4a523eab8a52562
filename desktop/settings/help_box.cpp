/*
 * Shows a help text in a centred frame and waits for a key. measureHelpBox fixes the size and the
 * number of lines first, and showHelpBox then draws just that many, so both must agree on what
 * counts as a line. Nothing is saved here: the caller restores what lay under the box.
 */
#include "desktop/settings/help_box.h"

#include "console/input.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/settings/help_format.h"

namespace {

constexpr int roleHelpText = 21;
constexpr int narrowestBox = 10;

}  // namespace

// For "ab" with CR LF the longest line is 3, so the width of 6 is raised to 10 and the height is
// 3. On 24 rows the top is (24 - 3) / 2 = 10.
HelpBoxSize measureHelpBox(const char* text, int screenRows) {
    // The box keeps the menu bar and the status line in view.
    int maxLines = screenRows - 4;
    if (maxLines > helpMaxTextLines) maxLines = helpMaxTextLines;
    int lines = 0;
    int longest = 0;
    int length = 0;
    for (const char* p = text; *p != 0 && lines < maxLines; p++) {
        if (*p == '\n') {
            if (length > longest) longest = length;
            length = 0;
            lines++;
        } else {
            length++;
        }
    }
    // Its CR counted, a line of 76 characters fills the 80 columns.
    if (longest > helpMaxLineLength + 1) longest = helpMaxLineLength + 1;
    HelpBoxSize box;
    box.width = 3 + longest < narrowestBox ? narrowestBox : 3 + longest;
    box.height = 2 + lines;
    box.lines = lines;
    box.left = (screenColumns - box.width) / 2;
    box.top = (screenRows - box.height) / 2;
    return box;
}

void showHelpBox(const char* text) {
    HelpBoxSize box = measureHelpBox(text, ScreenRows);
    hideCursor();
    // The measured top is a screen row; adding ViewportTop turns it into the row to draw at.
    int top = ViewportTop + box.top;
    drawBox(box.left, top, box.width, box.height);
    setTextRole(roleHelpText);
    const char* p = text;
    for (int line = 0; line < box.lines; line++) {
        moveOutput(box.left + 2, top + 1 + line);
        int shown = 0;
        for (; *p != 0 && *p != '\n'; p++) {
            // Characters past the limit are skipped rather than ending the loop, so the next line
            // still starts after the line feed.
            if (*p == '\r' || shown >= helpMaxLineLength) continue;
            putCharacter(static_cast<uint8_t>(*p));
            shown++;
        }
        if (*p == '\n') p++;
    }
    copyChangedRectangle();
    drawStatusLine();
    copyStatus();
}

unsigned waitHelpKey() {
    for (;;) {
        KeyCode key = readKey();
        if (key != keyMouseLeftPressed) return key;
    }
}

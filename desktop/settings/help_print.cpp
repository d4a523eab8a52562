#include "desktop/settings/help.h"

#include "desktop/core/bars.h"
#include "desktop/settings/help_read.h"
#include "desktop/shell/shell_output.h"

namespace {

constexpr int shellLineLength = 80;

void printText(const char* text) {
    PageCounter = 0;
    char line[shellLineLength + 1];
    int length = 0;
    for (const char* p = text; *p != 0; p++) {
        if (*p == '\r') continue;
        if (*p != '\n') {
            if (length < shellLineLength) line[length++] = *p;
            continue;
        }
        line[length] = 0;
        shellPrintLine(line);
        length = 0;
        if (shellPagePause()) return;
    }
}

}  // namespace

// The topic's title is on the status line while it prints, and the
// desktop's own status afterwards.
void helpPrintTopic(int topic) {
    int result = helpRead(topic);
    printText(helpTextFor(result));
    composeStatusText();
}

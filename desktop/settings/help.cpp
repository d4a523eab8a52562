#include "desktop/settings/help.h"

#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/settings/help_box.h"
#include "desktop/settings/help_read.h"

#include <cstring>

void helpShowTopic(int topic) {
    // Help is asked for from inside dialogs whose lists live in the same
    // scratch block (a picker's, the entry picker's): the help text must
    // not take their place.
    char kept[helpIndexSize];
    char* buffer = helpBuffer();
    if (buffer != nullptr) std::memcpy(kept, buffer, sizeof kept);
    int result = helpRead(topic);
    showHelpBox(helpTextFor(result));
    waitHelpKey();
    // The caller saved what lies under the box (the dialog or the menus).
    restoreVisible();
    copyFullScreen();
    composeStatusText();
    drawStatusLine();
    copyStatus();
    if (buffer != nullptr) std::memcpy(buffer, kept, sizeof kept);
}

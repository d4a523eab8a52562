#include "desktop/settings/help.h"

#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/settings/help_box.h"
#include "desktop/settings/help_read.h"

void helpShowTopic(int topic) {
    int result = helpRead(topic);
    showHelpBox(helpTextFor(result));
    waitHelpKey();
    // The caller saved what lies under the box (the dialog or the menus).
    restoreVisible();
    copyFullScreen();
    composeStatusText();
    drawStatusLine();
    copyStatus();
}

/*
 * Both functions overwrite the shared StatusText and draw it immediately, without waiting for the
 * next redraw.
 */
#include "desktop/editor/editor_status.h"

#include "console/screen.h"
#include "desktop/core/bars.h"

#include <cstdio>

void refreshEditorStatus() {
    composeStatusText();
    drawStatusLine();
    copyStatus();
}

void showEditorStatus(const char* format, const char* name) {
    std::snprintf(StatusText, sizeof StatusText, format, name);
    drawStatusLine();
    copyStatus();
}

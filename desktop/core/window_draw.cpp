#include "desktop/core/window_draw.h"

#include "console/schemes.h"
#include "console/screen.h"
#include "desktop/core/window_table.h"

#include <cstdio>
#include <cstring>

void drawWindow(int slot) {
    const WindowRecord& w = WindowTable[slot];
    char title[40];
    std::snprintf(title, sizeof title, "%c - %.23s", 'A' + w.id, w.title);
    int width = w.state == stateIcon ? 12 : w.width;
    int height = w.state == stateIcon ? 3 : w.height;
    if (w.state == stateZoomed) {
        clearDesktop(true);
        return;
    }
    drawWindowFrame(w.x, w.y, width, height, w.state == stateIcon);
    setTextRole(slot == 0 ? roleTitleFocused : roleTitleBehind);
    int length = static_cast<int>(std::strlen(title));
    int room = width - 4;
    if (length > room) {
        moveOutput(w.x + 2, w.y + 1);
        putTextInWidth(title, room);
    } else {
        moveOutput(w.x + (width - length) / 2, w.y + 1);
        putText(title);
    }
}

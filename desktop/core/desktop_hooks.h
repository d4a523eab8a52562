// What the desktop's kernel asks of the program above it. The kernel never
// calls up into the program or into a window kind by name: the program
// fills these in at start-up. A null hook does nothing (see each).
#pragma once

struct DesktopHooks {
    // F10 in an open pull-down menu: leaves the desktop; returns when a
    // locked exit was refused.
    void (*exitDesktop)();
    // F1 or the right button in an open pull-down menu: one help topic.
    void (*showHelpTopic)(int topic);
    // Restoring or zooming a locked icon on a locked desktop: 1 when the
    // right password was given. Null refuses.
    int (*askPassword)();
    // A bar menu is opening: fill in the item lists that change with the
    // focused window and the lock state (File, Layout).
    void (*prepareBarMenu)(int menu);
};
extern DesktopHooks DesktopCallbacks;

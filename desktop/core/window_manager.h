// Operations on the window table: creating, ordering, removing, scrolling
// the desktop under the windows, and the icon, restore and zoom states.
#pragma once

int windowsInUse();
// First free slot, or -1 after message 0 when all 26 are in use.
int findFreeSlot();
int newWindowId();
// Fills the slot with a new window, brings it to the front, scrolls it
// into view and saves the table.
void createWindow(int slot, const char* title, int kind, int lockFlag);
int findWindowOfKind(int kind);
void bringToFront(int slot);
void nextWindow();
void previousWindow();
void removeWindow();
void ensureVisible();
void scrollViewport(int rows);  // negative: up
void iconWindow();
void restoreWindow();
void zoomWindow();
void relayoutWindow();

// The client area of the window in a slot (also where its content is drawn).
struct ClientArea {
    int column, row, width, height;
};
ClientArea clientArea(int slot);

// Cursors and scrolling in the three panes, the focus between them and
// type-ahead. Every step takes the number of list rows the window shows
// (V); the page step is V - 1.
#pragma once

#include "desktop/filemgr/file_list.h"

#include <cstdint>

// Up by n: not below 0; the view follows.
void paneUp(PaneView* view, int32_t n);
// Down by n: not beyond the last item; nothing when the page step is not
// positive. The view follows.
void paneDown(PaneView* view, int32_t n, int visibleRows);
void paneHome(PaneView* view);
void paneEnd(PaneView* view, int visibleRows);
void panePageUp(PaneView* view, int visibleRows);
void panePageDown(PaneView* view, int visibleRows);
// Steps one at a time to the target, so that the view scrolls as for the
// cursor keys.
void paneStepTo(PaneView* view, int32_t target, int visibleRows);

// File cursor on file i, scrolled into view as from the top.
void setFileCursor(int32_t file, int visibleRows);
// The same for the directory cursor (the commands' chooser shows the
// listed directory).
void setDirectoryCursor(int32_t index, int visibleRows);
// After a resize: each pane's view scrolled again so that its cursor shows.
void refitViews(int visibleRows);

// While the focused pane is empty, the focus moves to the previous pane
// (files, directories, drives, files...), at most seven times.
void applyEmptyPaneRule();
// Left and Right: the previous or next pane, empty panes skipped.
void focusPreviousPane();
void focusNextPane();

// Type-ahead: the item a typed character (upper-cased) leads to in the
// focused pane, or the cursor itself when nothing matches.
int32_t typeAheadTarget(char c);

/*
 * Moves the first visible line, kindWord2, within the buffer.
 */
#include "desktop/shell/shell_view.h"

#include "desktop/shell/shell_state.h"

void shellViewBack(WindowRecord& w, int lines) {
    int first = w.kindWord2 - lines;
    w.kindWord2 = static_cast<int16_t>(first < 0 ? 0 : first);
}

void shellViewForward(WindowRecord& w, int lines) {
    // 100 lines and 21 rows give 80 when idle and 79 while busy. A view already beyond the limit
    // stays where it is.
    int limit = w.kindWord3 - (shellTextRows(w) - 1) - OutputBusy;
    int first = w.kindWord2;
    for (int step = 0; step < lines && first < limit; step++) first++;
    w.kindWord2 = static_cast<int16_t>(first);
}

void shellViewToEnd(WindowRecord& w) { shellViewForward(w, shellBufferLines); }

void shellViewReset(WindowRecord& w) {
    w.kindWord2 = 0;
    shellViewToEnd(w);
}

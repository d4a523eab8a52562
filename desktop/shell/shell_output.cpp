/*
 * Appends lines to the DOS screen copy, scrolling it once it is full, then moves the shell
 * window's view and redraws. Paging counts calls against the visible height, while the break check
 * looks for keys between the items of a long command. Both take keys from readKey and print their
 * own messages through shellPrintLine.
 */
#include "desktop/shell/shell_output.h"

#include "console/console.h"
#include "console/input.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/redraw.h"
#include "desktop/shell/shell_state.h"
#include "desktop/shell/shell_view.h"

#include <cstring>
#include <ctime>

int16_t PageCounter = 0;

void shellPrintLine(const char* text) {
    int slot = shellWindowSlot();
    int count = shellLineCount();
    if (count == shellBufferLines) {
        // The first line drops out and the count stays at 150, so the new text lands in row 149.
        // The ranges overlap, hence memmove.
        std::memmove(DosScreenText, DosScreenText + shellLineWidth, (shellBufferLines - 1) * shellLineWidth);
    } else {
        count++;
    }
    uint8_t* line = DosScreenText + (count - 1) * shellLineWidth;
    size_t n = strnlen(text, shellLineWidth);
    std::memset(line, 0, shellLineWidth);
    std::memcpy(line, text, n);
    if (slot < 0) return;
    WindowRecord& w = WindowTable[slot];
    // Stored before the view moves, because shellViewForward takes its limit from this count.
    w.kindWord3 = static_cast<int16_t>(count);
    shellViewForward(w, 1);
    RedrawLevel = redrawFocusedWindow;
    redraw();
}

namespace {

KeyCode readKeyIgnoringPresses() {
    for (;;) {
        KeyCode key = readKey();
        if (key != keyMouseLeftPressed) return key;
    }
}

}  // namespace

bool shellPagePause() {
    int slot = shellWindowSlot();
    if (slot < 0) return false;
    // The pause message takes a row of its own: 21 text rows give 20, so the twentieth call after
    // a reset prints it. A single text row gives 0, and each call then reads a key without any
    // message.
    int page = shellTextRows(WindowTable[slot]) - 1;
    if (page != 0) {
        PageCounter++;
        if (PageCounter != page) return false;
        shellPrintLine("-- More --");
    }
    PageCounter = 0;
    return readKeyIgnoringPresses() == keyCtrlC;
}

namespace {

// Asking the terminal for input costs system calls; between the items of
// a long command it is asked at most once a millisecond, which no typist
// notices. The first check of each command always asks.
constexpr int64_t breakPollIntervalNs = 1000000;
int64_t lastBreakPollNs = 0;

int64_t monotonicNs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Keys already found are all read in the same check.
bool keyWaiting(bool firstLook) {
    int64_t now = monotonicNs();
    if (firstLook && lastBreakPollNs != 0 && now - lastBreakPollNs < breakPollIntervalNs) return false;
    lastBreakPollNs = now;
    return inputPending() != 0;
}

}  // namespace

void shellBreakCheckFromStart() { lastBreakPollNs = 0; }

bool shellBreakCheck() {
    bool halted = false;
    for (bool firstLook = true;; firstLook = false) {
        // While halted this test is skipped and control goes straight to readKey. A key other than
        // 19, Ctrl-C or a left press ends the halt, and the loop then reads whatever else is
        // pending.
        if (!halted && !keyWaiting(firstLook)) return false;
        KeyCode key = readKey();
        if (key == keyCtrlC) {
            shellPrintLine("Ctrl-C pressed ... Aborting");
            return true;
        }
        if (key == 19) {
            if (!halted) shellPrintLine("Program halted ... Press any key to continue");
            halted = true;
        } else if (key != keyMouseLeftPressed) {
            halted = false;
        }
    }
}

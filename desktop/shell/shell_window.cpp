/*
 * Runs the shell window from start-up through keys, drawing and relayout to the mouse drag. Four
 * scrolling keys move only the view; any other key first brings the view to the end and then goes
 * to the command line, the history or the launch. Drawing shows buffer lines from kindWord2 up to
 * kindWord3, then the prompt row unless a command is printing. Keys, drawing and relayout repair
 * these two words before using them.
 */
#include "desktop/shell/shell_window.h"

#include "console/console.h"
#include "console/schemes.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_table.h"
#include "desktop/shell/command_line.h"
#include "desktop/shell/prompt.h"
#include "desktop/shell/shell_execute.h"
#include "desktop/shell/shell_history.h"
#include "desktop/shell/shell_output.h"
#include "desktop/shell/shell_state.h"
#include "desktop/shell/shell_view.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int pageLines = 10;

void sanitiseRecord(WindowRecord& w) {
    if (w.kindWord3 < 0 || w.kindWord3 > shellBufferLines) w.kindWord3 = static_cast<int16_t>(countBufferLines());
    if (w.kindWord2 < 0 || w.kindWord2 > w.kindWord3) w.kindWord2 = 0;
}

}  // namespace

void shellInit(int slot) {
    WindowRecord& w = WindowTable[slot];
    // The stored directory is a text of at most 68 bytes; a damaged file
    // may hold no end.
    Settings->ShellWorkingDirectory[sizeof Settings->ShellWorkingDirectory - 1] = 0;
    w.kindWord3 = static_cast<int16_t>(countBufferLines());
    recountHistory();
    HistoryPosition = 0;
    OutputBusy = 0;
    commandReset();
    rebuildPrompt();
    recomputeVisibleWidth(slot);
    // Needs the count in kindWord3 and OutputBusy at 0, both set above, because the forward limit
    // is computed from them.
    shellViewReset(w);
    ShellLaunchMode = 2;
    PageCounter = 0;
    shellBreakCheckFromStart();
}

void shellKey(KeyCode key) {
    WindowRecord& w = focusedWindow();
    sanitiseRecord(w);
    // Set ahead of the first switch because its scrolling cases return directly.
    RedrawLevel = redrawFocusedWindow;
    switch (key) {
    case keyCtrlPgUp: shellViewBack(w, 1); return;
    case keyPgUp: shellViewBack(w, pageLines); return;
    case keyPgDn: shellViewForward(w, pageLines); return;
    case keyCtrlPgDn: shellViewForward(w, 1); return;
    default: break;
    }
    shellViewToEnd(w);
    switch (key) {
    case keyBackspace: commandBackspace(); break;
    case keyEnter: shellExecute(); break;
    case keyEsc: commandReset(); break;
    case keyF3: shellRunHistory(); break;
    case keyHome: commandHome(); break;
    case keyUp: historyOlder(); break;
    case keyLeft: commandCursorLeft(); break;
    case keyRight: commandCursorRight(); break;
    case keyEnd: commandEnd(); break;
    case keyDown: historyNewer(); break;
    case keyDel: commandDeleteAtCursor(); break;
    case keyCtrlLeft: commandWordLeft(); break;
    case keyCtrlRight: commandWordRight(); break;
    default: commandInsert(key); break;
    }
}

namespace {

void drawBufferLine(int line, int width) {
    char text[shellLineWidth + 1];
    // A buffer row of 80 characters has no room for a terminator, so the copy gets one at index
    // 80. A NUL within the row ends the text sooner.
    std::memcpy(text, DosScreenText + line * shellLineWidth, shellLineWidth);
    text[shellLineWidth] = 0;
    putTextInWidth(text, width);
}

// The prompt, the visible part of the command line and one cell more.
void drawPromptRow(int slot, int column, int row, int width) {
    int promptLength = static_cast<int>(std::strlen(ShellPrompt));
    putTextInWidth(ShellPrompt, width);
    int visible = CommandLine.visibleWidth;
    if (visible == -1 || promptLength >= width) return;
    int length = static_cast<int>(std::strlen(CommandLine.text));
    moveOutput(column + promptLength, row);
    // Room for 128 characters of the command line, the extra cell and the NUL.
    char shown[commandLineSize + 1];
    int n = 0;
    for (int i = CommandLine.firstVisible; i < length && n < visible; i++) shown[n++] = CommandLine.text[i];
    int next = CommandLine.firstVisible + n;
    // The extra cell holds the next character that did not fit, or a blank for a cursor standing
    // after the end. With "DIR *.*" shown from 0 and 5 visible, "DIR *" is followed by ".".
    shown[n++] = next < length ? CommandLine.text[next] : ' ';
    shown[n] = 0;
    putTextInWidth(shown, width - promptLength);
    if (slot != 0) return;
    // A prompt of 5 characters, cursor 12 and first visible character 4 give column 13. A column
    // within the prompt or past the window's edge shows no cursor.
    int cursorColumn = promptLength + CommandLine.cursor - CommandLine.firstVisible;
    if (cursorColumn < promptLength || cursorColumn >= width) return;
    moveOutput(column + cursorColumn, row);
    showCursorAtOutput();
    HideCursorAfterDrawing = false;
}

}  // namespace

void drawShellWindow(int slot, int column, int row, int width, int height) {
    WindowRecord& w = WindowTable[slot];
    sanitiseRecord(w);
    setTextRole(roleWindowText);
    for (int j = 0; j < height; j++) {
        int line = w.kindWord2 + j;
        moveOutput(column, row + j);
        if (line < w.kindWord3) {
            drawBufferLine(line, width);
        } else if (line == w.kindWord3 && !OutputBusy) {
            drawPromptRow(slot, column, row + j, width);
        } else {
            putTextInWidth("", width);
        }
    }
}

void shellRelayout(int slot) {
    WindowRecord& w = WindowTable[slot];
    sanitiseRecord(w);
    // A taller window lowers the forward limit, and forward steps cannot bring back a first line
    // that now lies beyond it, so the view starts over from 0.
    shellViewReset(w);
    recomputeVisibleWidth(slot);
    commandReplaceCursor();
}

void shellMousePress(int, int) {
    WindowRecord& w = focusedWindow();
    // The division drops the remainder: a motion of 7 scrolls 3 lines on a screen of up to 25 rows
    // and 1 line on a taller one.
    int divisor = ScreenRows <= 25 ? 2 : 4;
    bool moved = false;
    // The count starts at the press (the mouse driver sees to that), so
    // motion that came in with it is not lost.
    for (;;) {
        int motion = mouseMotion();
        if (motion != 0) {
            // Motion too small to scroll a line counts as well, so the release then does not run
            // the history.
            moved = true;
            if (motion > 0) shellViewBack(w, motion / divisor);
            if (motion < 0) shellViewForward(w, -motion / divisor);
            RedrawLevel = redrawFocusedWindow;
            redraw();
            std::snprintf(StatusText, sizeof StatusText, "Shell buffer at line %d", w.kindWord2);
            drawStatusLine();
            copyStatus();
        }
        // Waiting input is taken without idling in between; everything but the left release is
        // read and dropped.
        if (inputPending()) {
            if (readKey() == keyMouseLeftReleased) break;
            continue;
        }
        idle(1);
    }
    composeStatusText();
    drawStatusLine();
    copyStatus();
    if (!moved) shellRunHistory();
    RedrawLevel = redrawFocusedWindow;
}

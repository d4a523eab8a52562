/*
 * Keeps the shell's past commands as one block of text in the settings, newest first, each ended
 * by a line feed and the whole by a zero or the end of the block. HistoryLineCount caches the
 * number of lines and HistoryPosition the line on show, with 0 for the empty line. Code that
 * changes the block must refresh the count, since Up and Down wrap around by it.
 */
#include "desktop/shell/shell_history.h"

#include "desktop/core/config.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/pick_list.h"
#include "desktop/core/pulldown.h"
#include "desktop/settings/locks.h"
#include "desktop/shell/command_history.h"
#include "desktop/shell/command_line.h"
#include "desktop/shell/shell_execute.h"
#include "desktop/shell/shell_state.h"

#include <cstring>

void recountHistory() {
    int lines = 0;
    for (int i = 0; i < historySize && Settings->shellHistory[i] != 0; i++)
        if (Settings->shellHistory[i] == '\n') lines++;
    HistoryLineCount = static_cast<int16_t>(lines);
}

void shellHistoryAdd(const char* text) {
    historyAdd(Settings->shellHistory, text);
    recountHistory();
    HistoryPosition = 0;
}

int historyLine(int k, char* out, int size) {
    out[0] = 0;
    const char* list = Settings->shellHistory;
    int start = 0;
    // In "DIR\nCLS\n", k = 2 skips to offset 4 and returns "CLS". Text without a closing line feed
    // is no line, which agrees with recountHistory.
    for (int line = 1; line < k; line++) {
        while (start < historySize && list[start] != 0 && list[start] != '\n') start++;
        if (start >= historySize || list[start] != '\n') return 0;
        start++;
    }
    int end = start;
    while (end < historySize && list[end] != 0 && list[end] != '\n') end++;
    if (end >= historySize || list[end] != '\n') return 0;
    int length = end - start;
    if (length > size - 1) length = size - 1;
    std::memcpy(out, list + start, static_cast<size_t>(length));
    out[length] = 0;
    return 1;
}

namespace {

void loadPosition() {
    char line[commandLineSize];
    if (HistoryPosition == 0 || !historyLine(HistoryPosition, line, sizeof line)) line[0] = 0;
    commandLoad(line);
}

}  // namespace

void historyOlder() {
    if (HistoryLineCount == 0) return;
    // With 3 lines the position runs 0, 1, 2, 3 and back to 0.
    HistoryPosition = static_cast<int16_t>((HistoryPosition + 1) % (HistoryLineCount + 1));
    loadPosition();
}

void historyNewer() {
    if (HistoryLineCount == 0) return;
    // Adding the count is one step back modulo count + 1: with 3 lines, 0 goes to 3 and 3 goes to
    // 2.
    HistoryPosition = static_cast<int16_t>((HistoryPosition + HistoryLineCount) % (HistoryLineCount + 1));
    loadPosition();
}

namespace {
constexpr int helpCommandHistory = 36;  // F1 in the list
}  // namespace

void shellRunHistory() {
    closeMenus();
    recountHistory();
    if (HistoryLineCount == 0) return;
    // The block may be full to its last byte, so the copy has one more for the terminator.
    char lines[historySize + 1];
    std::memcpy(lines, Settings->shellHistory, historySize);
    lines[historySize] = 0;
    int chosen = pickFromList("Select command to run", lines, helpCommandHistory);
    RedrawLevel = redrawAll;
    if (chosen < 0) return;
    // The picker counts from 0, history lines from 1.
    HistoryPosition = static_cast<int16_t>(chosen + 1);
    loadPosition();
    shellExecute();
    // A list holding just one empty line would count as one command, so it is emptied.
    if (std::strcmp(Settings->shellHistory, "\n") == 0) {
        std::memset(Settings->shellHistory, 0, historySize);
        recountHistory();
    }
}

void shellClearHistory() {
    closeMenus();
    int slot = shellWindowSlot();
    // With no shell window there is no lock to respect, and the list is cleared without a
    // password.
    bool locked = Settings->desktopLocked && slot >= 0 && WindowTable[slot].lockFlag;
    if (locked && askPassword() != 1) return;
    std::memset(Settings->shellHistory, 0, historySize);
    saveSettings();
    HistoryLineCount = 0;
    HistoryPosition = 0;
    RedrawLevel = redrawAll;
}

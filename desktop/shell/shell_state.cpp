/*
 * Holds the shell's shared globals and answers questions about its window and buffer. The line
 * count comes from the window record where that is usable and is otherwise recounted from the
 * screen copy.
 */
#include "desktop/shell/shell_state.h"

#include "console/console.h"
#include "console/screen.h"
#include "desktop/core/window_manager.h"
#include "platform/dos/dos.h"

#include <cstring>

CommandLineRecord CommandLine = {};
char ShellPrompt[shellPromptSize] = "";
int16_t ShellLaunchMode = 2;
int16_t OutputBusy = 0;
int16_t HistoryPosition = 0;
int16_t HistoryLineCount = 0;

int shellWindowSlot() { return findWindowOfKind(kindDosShell); }

int shellTextRows(const WindowRecord& w) {
    int rows = w.state == stateZoomed ? ScreenRows - 2 : w.height - 4;
    return rows < 1 ? 1 : rows;
}

namespace {

bool isWhiteSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int countBufferLines() {
    // The scan runs from the bottom, so blank lines above the last text are counted too: text in
    // rows 0 and 5 alone gives 6.
    for (int line = shellBufferLines - 1; line >= 0; line--) {
        const uint8_t* text = DosScreenText + line * shellLineWidth;
        for (int c = 0; c < shellLineWidth; c++)
            if (!isWhiteSpace(text[c])) return line + 1;
    }
    return 0;
}

int shellLineCount() {
    int slot = shellWindowSlot();
    if (slot < 0) return countBufferLines();
    int count = WindowTable[slot].kindWord3;
    // A damaged vesk.cfg may hold anything here.
    if (count < 0 || count > shellBufferLines) return countBufferLines();
    return count;
}

void readCurrentPath(char* out, int size) {
    char directory[dosMaxCurrentDir];
    // If the directory cannot be had, the path is the drive's root alone: drive 2 gives C:\.
    if (dosGetCurrentDir(0, directory) != dosOk) directory[0] = 0;
    char full[dosMaxCurrentDir + 4];
    full[0] = static_cast<char>('A' + dosGetDrive());
    full[1] = ':';
    full[2] = '\\';
    std::memcpy(full + 3, directory, std::strlen(directory) + 1);
    int length = static_cast<int>(std::strlen(full));
    // One byte is kept for the NUL, so size must be at least 1.
    if (length > size - 1) length = size - 1;
    std::memcpy(out, full, static_cast<size_t>(length));
    out[length] = 0;
}

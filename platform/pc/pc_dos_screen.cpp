/*
 * Carries a text screen from one program to the next through a file in the state directory. Saving
 * builds the whole image in memory before handing it to pcWriteStateFile; loading checks the
 * header, then fits the rows into a grid termColumns wide. Showing a screen on the terminal saves
 * it first, then sends it as UTF-8.
 */
#include "platform/pc/cp437.h"
#include "platform/pc/pc_state.h"
#include "platform/pc/terminal.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

// The DOS screen as the last program left it lives in the PC state
// directory, written by the command interpreter stand-in:
//   "VESKSCREEN1\n", then "rows columns cursorRow cursorColumn\n",
//   then rows x columns code page 437 characters.

namespace {

bool screenPath(char* out, size_t size) {
    if (pc.settings.stateDirectory[0] == 0) return false;
    // snprintf returns the length it needed, so a result equal to size already means the path was
    // cut.
    return std::snprintf(out, size, "%s/screen", pc.settings.stateDirectory) < static_cast<int>(size);
}

constexpr char magic[] = "VESKSCREEN1\n";
constexpr int maxImageRows = 150;
constexpr int maxImageColumns = 512;

}  // namespace

int pcLoadDosScreen(uint8_t* text, int rows, int* cursorRow) {
    // Blanked before anything can fail: early returns and missing or narrower rows leave spaces.
    std::memset(text, ' ', static_cast<size_t>(rows) * termColumns);
    *cursorRow = 0;
    char path[300];
    if (!screenPath(path, sizeof path)) return 0;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return 0;
    char header[sizeof magic];
    int imageRows = 0, imageColumns = 0, curRow = 0, curColumn = 0;
    // fgetc takes just the one newline; whitespace in the scanf format would also swallow spaces
    // that begin the image.
    bool ok = std::fread(header, 1, sizeof magic - 1, f) == sizeof magic - 1 &&
              std::memcmp(header, magic, sizeof magic - 1) == 0 &&
              std::fscanf(f, "%d %d %d %d", &imageRows, &imageColumns, &curRow, &curColumn) == 4 &&
              std::fgetc(f) == '\n' && imageRows > 0 && imageRows <= maxImageRows && imageColumns > 0 &&
              imageColumns <= maxImageColumns;
    int loaded = 0;
    if (ok) {
        uint8_t line[maxImageColumns];
        for (int r = 0; r < imageRows; r++) {
            // A short read ends the loop but keeps the whole rows before it: a file cut off within
            // row 11 loads 10.
            if (std::fread(line, 1, static_cast<size_t>(imageColumns), f) != static_cast<size_t>(imageColumns)) break;
            if (r < rows) {
                int n = imageColumns < termColumns ? imageColumns : termColumns;
                std::memcpy(text + r * termColumns, line, static_cast<size_t>(n));
            }
            loaded = r + 1;
        }
        *cursorRow = curRow < 0 ? 0 : curRow;
    }
    std::fclose(f);
    return loaded < rows ? loaded : rows;
}

int pcSaveDosScreen(const uint8_t* text, int rows, int columns, int cursorRow, int cursorColumn) {
    if (rows <= 0 || rows > maxImageRows || columns <= 0 || columns > maxImageColumns) return -1;
    // The 48 bytes hold the four numbers and their separators: at most 3 + 3 + 11 + 11 digits and
    // signs, plus 4.
    static char bytes[sizeof magic + 48 + maxImageRows * maxImageColumns];
    int header = std::snprintf(bytes, sizeof bytes, "%s%d %d %d %d\n", magic, rows, columns, cursorRow, cursorColumn);
    size_t size = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    std::memcpy(bytes + header, text, size);
    // Replaced whole, so a reader never sees half an image.
    return pcWriteStateFile("screen", bytes, static_cast<size_t>(header) + size) == 0 ? 0 : -1;
}

void pcWriteDosScreen(const uint8_t* text, int rows, int cursorRow) {
    // Without a terminal on standard output the image is not saved either.
    if (!isatty(STDOUT_FILENO)) return;
    // Saved as the DOS screen as well: the interpreter runs the desktop
    // on its own terminal, so this is how its screen image learns it.
    pcSaveDosScreen(text, rows, termColumns, cursorRow, 0);
    TermOutput out;
    // A 16-bit code point takes at most 3 bytes in UTF-8; the 2 are for the line break.
    static char buffer[150 * (termColumns * 3 + 2) + 64];
    out.data = buffer;
    out.length = 0;
    out.capacity = sizeof buffer;
    termOutputAppendText(&out, "\x1b[0m\x1b[H\x1b[2J");
    for (int r = 0; r < rows; r++) {
        const uint8_t* line = text + r * termColumns;
        // The screen was just cleared, so trailing blanks and zeros need not be sent.
        int length = termColumns;
        while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == 0)) length--;
        for (int c = 0; c < length; c++) {
            char bytes[4];
            int n = utf8Encode(cp437ToUnicode[line[c]], bytes);
            termOutputAppend(&out, bytes, static_cast<size_t>(n));
        }
        // No break after the last row, as it could scroll the top row away.
        if (r + 1 < rows) termOutputAppendText(&out, "\r\n");
    }
    char move[24];
    // Terminal rows count from 1: cursorRow 24 becomes row 25.
    int n = std::snprintf(move, sizeof move, "\x1b[%d;1H", cursorRow + 1);
    termOutputAppend(&out, move, static_cast<size_t>(n));
    ssize_t ignored = write(STDOUT_FILENO, out.data, out.length);
    (void)ignored;
}

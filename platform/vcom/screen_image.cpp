// The image of the DOS screen: everything vcom and its programs show on
// the terminal goes through a libvterm screen as well, so that after each
// program the text can be saved for the desktop to capture at its next
// start, as DOS leaves the screen in video memory.
#include "platform/pc/cp437.h"
#include "platform/pc/pc.h"
#include "platform/vcom/vcom.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vterm.h>

namespace {

constexpr int imageColumnsSaved = 80;  // the DOS screen is 80 columns wide
constexpr int imageRowsMax = 150;      // what the screen file can hold

struct ImageState {
    VTerm* vt;
    VTermScreen* screen;
    int rows;
    int columns;
    bool changed;
    int replyFd;
    bool altScreen;
    bool cursorHidden;
    int mouseMode;
};

ImageState image = {nullptr, nullptr, 25, 80, false, -1, false, false, 0};

// Unicode to code page 437 by binary search over a table made once; the
// scan cp437.cpp does per character is too slow for whole screens.
struct CodePair {
    uint32_t unicode;
    uint8_t code;
};
CodePair reverseTable[256];
bool reverseReady = false;

bool codeBefore(const CodePair& a, const CodePair& b) {
    return a.unicode != b.unicode ? a.unicode < b.unicode : a.code > b.code;  // printable codes win
}

void buildReverseTable() {
    for (int i = 0; i < 256; i++) reverseTable[i] = {cp437ToUnicode[i], static_cast<uint8_t>(i)};
    std::sort(reverseTable, reverseTable + 256, codeBefore);
    reverseReady = true;
}

void appendText(char* out, size_t outSize, size_t* used, const char* text) {
    size_t n = std::strlen(text);
    if (*used + n >= outSize) return;
    std::memcpy(out + *used, text, n);
    *used += n;
    out[*used] = 0;
}

uint8_t toCp437(uint32_t cp) {
    if (cp == 0) return ' ';
    if (cp >= 0x20 && cp < 0x7F) return static_cast<uint8_t>(cp);
    if (!reverseReady) buildReverseTable();
    int lo = 0, hi = 255;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (reverseTable[mid].unicode == cp) return reverseTable[mid].code;
        if (reverseTable[mid].unicode < cp) lo = mid + 1;
        else hi = mid - 1;
    }
    return '?';
}

int onTermProp(VTermProp prop, VTermValue* value, void*) {
    switch (prop) {
        case VTERM_PROP_ALTSCREEN: image.altScreen = value->boolean != 0; break;
        case VTERM_PROP_CURSORVISIBLE: image.cursorHidden = value->boolean == 0; break;
        case VTERM_PROP_MOUSE: image.mouseMode = value->number; break;
        default: break;
    }
    return 1;
}

void onOutput(const char* bytes, size_t length, void*) {
    // A real terminal on our input answers queries itself; answering
    // twice would confuse the program.
    if (image.replyFd >= 0) writeAll(image.replyFd, bytes, length);
}

const VTermScreenCallbacks screenCallbacks = {nullptr, nullptr, nullptr, &onTermProp, nullptr, nullptr, nullptr, nullptr};

}  // namespace

int imageInit(int rows, int columns) {
    if (rows < 1) rows = 25;
    if (columns < 1) columns = 80;
    if (image.vt != nullptr) vterm_free(image.vt);
    image.altScreen = image.cursorHidden = false;
    image.mouseMode = 0;
    image.vt = vterm_new(rows, columns);
    if (image.vt == nullptr) return -1;
    vterm_set_utf8(image.vt, 1);
    vterm_output_set_callback(image.vt, &onOutput, nullptr);
    image.screen = vterm_obtain_screen(image.vt);
    vterm_screen_set_callbacks(image.screen, &screenCallbacks, nullptr);
    vterm_screen_enable_altscreen(image.screen, 1);
    vterm_screen_reset(image.screen, 1);
    image.rows = rows;
    image.columns = columns;
    image.changed = false;
    return 0;
}

void imageResize(int rows, int columns) {
    if (image.vt == nullptr || rows < 1 || columns < 1) return;
    if (rows == image.rows && columns == image.columns) return;
    vterm_set_size(image.vt, rows, columns);
    image.rows = rows;
    image.columns = columns;
    image.changed = true;
}

int imageRows() { return image.rows; }
int imageColumns() { return image.columns; }

namespace {

// The first switch between the normal and the alternate screen in a
// chunk: where it starts, and its length (0 when there is none).
size_t findScreenSwitch(const char* bytes, size_t length, size_t* switchLength) {
    static const char* const switches[] = {"\x1b[?1049h", "\x1b[?1049l", "\x1b[?1047h", "\x1b[?1047l",
                                           "\x1b[?47h",   "\x1b[?47l"};
    for (size_t i = 0; i < length; i++) {
        if (bytes[i] != 0x1b) continue;
        for (const char* sw : switches) {
            size_t n = std::strlen(sw);
            if (i + n <= length && std::memcmp(bytes + i, sw, n) == 0) {
                *switchLength = n;
                return i;
            }
        }
    }
    *switchLength = 0;
    return length;
}

}  // namespace

void imageFeed(const char* bytes, size_t length) {
    if (image.vt == nullptr || length == 0) return;
    // What a program draws on the alternate screen (the desktop, a full
    // screen program) leaves the DOS screen as it was: only what goes to
    // the normal screen makes the image worth saving again.
    while (length > 0) {
        size_t switchLength = 0;
        size_t before = findScreenSwitch(bytes, length, &switchLength);
        // The text before the switch, on whichever screen is showing.
        if (before > 0) {
            if (!image.altScreen) image.changed = true;
            vterm_input_write(image.vt, bytes, before);
        }
        // The switch itself keeps the normal screen as it was.
        if (switchLength > 0) vterm_input_write(image.vt, bytes + before, switchLength);
        bytes += before + switchLength;
        length -= before + switchLength;
    }
}

void imageFeedPlain(const char* bytes, size_t length) {
    size_t start = 0;
    for (size_t i = 0; i < length; i++) {
        if (bytes[i] != '\n') continue;
        imageFeed(bytes + start, i - start);
        imageFeed("\r\n", 2);
        start = i + 1;
    }
    imageFeed(bytes + start, length - start);
}

bool imageSeedFromSaved() {
    static uint8_t text[imageRowsMax * 80];
    int cursorRow = 0;
    int rows = image.rows < imageRowsMax ? image.rows : imageRowsMax;
    int loaded = pcLoadDosScreen(text, rows, &cursorRow);
    if (loaded <= 0) return false;
    char out[80 * 4 + 32];
    imageFeed("\x1b[H\x1b[2J", 7);
    for (int r = 0; r < loaded; r++) {
        const uint8_t* line = text + r * 80;
        int length = 80;
        while (length > 0 && line[length - 1] == ' ') length--;
        size_t n = static_cast<size_t>(std::snprintf(out, sizeof out, "\x1b[%d;1H", r + 1));
        for (int c = 0; c < length && c < image.columns; c++) n += static_cast<size_t>(utf8Encode(cp437ToUnicode[line[c]], out + n));
        imageFeed(out, n);
    }
    imageSetCursor(cursorRow < image.rows ? cursorRow : image.rows - 1, 0);
    image.changed = false;  // what was saved is what we hold
    return true;
}

void imageSetCursor(int row, int column) {
    char move[32];
    int n = std::snprintf(move, sizeof move, "\x1b[%d;%dH", row + 1, column + 1);
    imageFeed(move, static_cast<size_t>(n));
}

void imageRowText(int row, uint8_t* out80) {
    for (int c = 0; c < imageColumnsSaved; c++) {
        out80[c] = ' ';
        if (image.screen == nullptr || row < 0 || row >= image.rows || c >= image.columns) continue;
        VTermScreenCell cell;
        if (!vterm_screen_get_cell(image.screen, VTermPos{row, c}, &cell)) continue;
        if (cell.chars[0] == static_cast<uint32_t>(-1)) continue;  // right half of a wide character
        out80[c] = toCp437(cell.chars[0]);
    }
}

void imageSaveIfChanged() {
    if (image.vt == nullptr || !image.changed) return;
    static uint8_t text[imageRowsMax * imageColumnsSaved];
    int rows = image.rows < imageRowsMax ? image.rows : imageRowsMax;
    for (int r = 0; r < rows; r++) imageRowText(r, text + r * imageColumnsSaved);
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(image.vt), &cursor);
    int row = cursor.row < rows ? cursor.row : rows - 1;
    int column = cursor.col < imageColumnsSaved ? cursor.col : imageColumnsSaved - 1;
    if (pcSaveDosScreen(text, rows, imageColumnsSaved, row, column) == 0) image.changed = false;
}

void imageSetReplyFd(int fd) { image.replyFd = fd; }

void imageLeftoverResets(char* out, size_t outSize) {
    size_t used = 0;
    if (outSize == 0) return;
    out[0] = 0;
    if (image.mouseMode != 0) appendText(out, outSize, &used, "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l");
    if (image.altScreen) appendText(out, outSize, &used, "\x1b[?1049l");
    if (image.cursorHidden) appendText(out, outSize, &used, "\x1b[?25h");
}

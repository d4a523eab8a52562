#include "platform/pc/term_input.h"

#include "platform/pc/cp437.h"

#include <cstring>

namespace {

constexpr uint8_t esc = 0x1B;

// Keys reached through escape sequences, in the order of the tables below.
enum SpecialKey : int {
    keyUp, keyDown, keyLeft, keyRight, keyHome, keyEnd, keyPgUp, keyPgDn, keyIns, keyDel,
    keyF1, keyF2, keyF3, keyF4, keyF5, keyF6, keyF7, keyF8, keyF9, keyF10, keyF11, keyF12,
    keyTab, keyEnter, keyEsc, keyBackspace,
    specialKeyCount
};

// Modifier bits as xterm encodes them (parameter value minus one).
constexpr int modShift = 1;
constexpr int modAlt = 2;
constexpr int modCtrl = 4;
constexpr int modMeta = 8;

// BIOS words of the editing block: plain (grey keys, E0h), Ctrl, Alt.
constexpr uint16_t editPlain[10] = {0x48E0, 0x50E0, 0x4BE0, 0x4DE0, 0x47E0, 0x4FE0, 0x49E0, 0x51E0, 0x52E0, 0x53E0};
constexpr uint16_t editCtrl[10] = {0x8DE0, 0x91E0, 0x73E0, 0x74E0, 0x77E0, 0x75E0, 0x84E0, 0x76E0, 0x92E0, 0x93E0};
constexpr uint16_t editAlt[10] = {0x9800, 0xA000, 0x9B00, 0x9D00, 0x9700, 0x9F00, 0x9900, 0xA100, 0xA200, 0xA300};

// Function keys F1..F12: scan codes plain, Shift, Ctrl, Alt.
constexpr uint8_t fnPlain[12] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x85, 0x86};
constexpr uint8_t fnShift[12] = {0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x87, 0x88};
constexpr uint8_t fnCtrl[12] = {0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x89, 0x8A};
constexpr uint8_t fnAlt[12] = {0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x8B, 0x8C};

// Scan codes of the letter keys a..z.
constexpr uint8_t letterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

uint16_t specialKeystroke(int key, int mods) {
    bool alt = (mods & (modAlt | modMeta)) != 0;
    bool ctrl = (mods & modCtrl) != 0;
    bool shift = (mods & modShift) != 0;
    if (key <= keyDel) {
        if (alt) return editAlt[key];
        if (ctrl) return editCtrl[key];
        return editPlain[key];
    }
    if (key <= keyF12) {
        int n = key - keyF1;
        uint8_t scan = alt ? fnAlt[n] : ctrl ? fnCtrl[n] : shift ? fnShift[n] : fnPlain[n];
        return static_cast<uint16_t>(scan << 8);
    }
    switch (key) {
    case keyTab:
        if (alt) return 0xA500;
        if (ctrl) return 0x9400;
        if (shift) return 0x0F00;
        return 0x0F09;
    case keyEnter:
        if (alt) return 0x1C00;
        if (ctrl) return 0x1C0A;
        return 0x1C0D;
    case keyEsc:
        return alt ? 0x0100 : 0x011B;
    case keyBackspace:
        if (alt) return 0x0E00;
        if (ctrl) return 0x0E7F;
        return 0x0E08;
    }
    return 0;
}

void pushKey(TermEvent* out, int* n, uint16_t keystroke) {
    if (keystroke == 0) return;
    TermEvent& e = out[(*n)++];
    e.kind = termEventKey;
    e.mouseAction = 0;
    e.keystroke = keystroke;
    e.column = 0;
    e.row = 0;
}

void pushMouse(TermEvent* out, int* n, uint8_t action, int column, int row) {
    TermEvent& e = out[(*n)++];
    e.kind = termEventMouse;
    e.mouseAction = action;
    e.keystroke = 0;
    e.column = static_cast<int16_t>(column);
    e.row = static_cast<int16_t>(row);
}

uint16_t letterKeystroke(uint8_t ch, int mods) {
    uint8_t lower = static_cast<uint8_t>(ch | 0x20);
    uint8_t scan = letterScan[lower - 'a'];
    if (mods & (modAlt | modMeta)) return static_cast<uint16_t>(scan << 8);
    if (mods & modCtrl) return static_cast<uint16_t>((scan << 8) | (lower - 'a' + 1));
    return static_cast<uint16_t>((scan << 8) | ch);
}

bool isLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A keystroke given as a Unicode code point with modifiers, as the
// modifyOtherKeys and CSI u forms report them.
uint16_t codePointKeystroke(uint32_t code, int mods) {
    switch (code) {
    case 9: return specialKeystroke(keyTab, mods);
    case 13: return specialKeystroke(keyEnter, mods);
    case 27: return specialKeystroke(keyEsc, mods);
    case 8:
    case 127: return specialKeystroke(keyBackspace, mods);
    }
    if (code < 128 && isLetter(static_cast<uint8_t>(code))) return letterKeystroke(static_cast<uint8_t>(code), mods);
    if (code >= '0' && code <= '9' && (mods & (modAlt | modMeta))) {
        // Alt-1..Alt-9, Alt-0
        int n = code == '0' ? 9 : static_cast<int>(code - '1');
        return static_cast<uint16_t>((0x78 + n) << 8);
    }
    if (code < 128) return biosKeystrokeForChar(static_cast<uint8_t>(code));
    return biosKeystrokeForChar(unicodeToCp437(code));
}

struct CsiParams {
    int values[4];
    int count;
};

// Reads the ';'-separated numbers of a sequence body; ':' sub-parameters
// are skipped. Missing numbers read as 0.
void parseParams(const uint8_t* body, int length, CsiParams* p) {
    p->count = 0;
    p->values[0] = p->values[1] = p->values[2] = p->values[3] = 0;
    if (length == 0) return;
    int value = 0;
    bool inSub = false;
    p->count = 1;
    for (int i = 0; i < length; i++) {
        uint8_t c = body[i];
        if (c >= '0' && c <= '9') {
            if (!inSub && value < 100000) value = value * 10 + (c - '0');
        } else if (c == ';') {
            if (p->count <= 4) p->values[p->count - 1] = value;
            value = 0;
            inSub = false;
            p->count++;
        } else if (c == ':') {
            inSub = true;
        }
    }
    if (p->count <= 4) p->values[p->count - 1] = value;
    if (p->count > 4) p->count = 4;
}

int modifiersOf(const CsiParams& p, int index) {
    if (p.count <= index || p.values[index] < 1) return 0;
    return (p.values[index] - 1) & 0x0F;
}

int tildeKey(int code) {
    switch (code) {
    case 1: case 7: return keyHome;
    case 2: return keyIns;
    case 3: return keyDel;
    case 4: case 8: return keyEnd;
    case 5: return keyPgUp;
    case 6: return keyPgDn;
    case 11: return keyF1;
    case 12: return keyF2;
    case 13: return keyF3;
    case 14: return keyF4;
    case 15: return keyF5;
    case 17: return keyF6;
    case 18: return keyF7;
    case 19: return keyF8;
    case 20: return keyF9;
    case 21: return keyF10;
    case 23: return keyF11;
    case 24: return keyF12;
    }
    return -1;
}

int letterFinalKey(uint8_t final) {
    switch (final) {
    case 'A': return keyUp;
    case 'B': return keyDown;
    case 'C': return keyRight;
    case 'D': return keyLeft;
    case 'H': return keyHome;
    case 'F': return keyEnd;
    case 'E': return -1;  // keypad 5 without NumLock: nothing
    case 'P': return keyF1;
    case 'Q': return keyF2;
    case 'R': return keyF3;
    case 'S': return keyF4;
    }
    return -1;
}

void decodeSgrMouse(const CsiParams& p, uint8_t final, TermEvent* out, int* n) {
    if (p.count < 3) return;
    int b = p.values[0];
    int column = p.values[1] - 1;
    int row = p.values[2] - 1;
    if (column < 0 || row < 0) return;
    if (b & 64) {
        // Wheel notches are presses of buttons 4 and 5; there is no release.
        if (final != 'M') return;
        if ((b & 3) == 0) pushMouse(out, n, termMouseWheelUp, column, row);
        if ((b & 3) == 1) pushMouse(out, n, termMouseWheelDown, column, row);
        return;
    }
    if (b & 32) {
        pushMouse(out, n, termMouseMove, column, row);
        return;
    }
    int button = b & 3;
    if (final == 'M') {
        if (button == 0) pushMouse(out, n, termMouseLeftDown, column, row);
        if (button == 2) pushMouse(out, n, termMouseRightDown, column, row);
    } else {
        if (button == 0) pushMouse(out, n, termMouseLeftUp, column, row);
        if (button == 2) pushMouse(out, n, termMouseRightUp, column, row);
    }
}

// body: the bytes between "ESC [" and the final byte.
void decodeCsi(const uint8_t* body, int length, uint8_t final, bool alt, TermEvent* out, int* n) {
    uint8_t marker = 0;
    if (length > 0 && (body[0] == '<' || body[0] == '?' || body[0] == '>' || body[0] == '=')) {
        marker = body[0];
        body++;
        length--;
    }
    CsiParams p;
    parseParams(body, length, &p);
    int extra = alt ? modAlt : 0;

    if (marker == '<') {
        if (final == 'M' || final == 'm') decodeSgrMouse(p, final, out, n);
        return;
    }
    if (marker != 0) return;  // replies to queries and private reports

    if (final == '~') {
        if (p.count >= 3 && p.values[0] == 27) {
            pushKey(out, n, codePointKeystroke(static_cast<uint32_t>(p.values[2]), modifiersOf(p, 1) | extra));
            return;
        }
        int key = tildeKey(p.values[0]);
        if (key >= 0) pushKey(out, n, specialKeystroke(key, modifiersOf(p, 1) | extra));
        return;
    }
    if (final == '^' || final == '$' || final == '@') {
        // rxvt puts the modifier in the final byte.
        int key = tildeKey(p.values[0]);
        int mods = final == '^' ? modCtrl : final == '$' ? modShift : modCtrl | modShift;
        if (key >= 0) pushKey(out, n, specialKeystroke(key, mods | extra));
        return;
    }
    if (final == 'u') {
        if (p.count >= 1) pushKey(out, n, codePointKeystroke(static_cast<uint32_t>(p.values[0]), modifiersOf(p, 1) | extra));
        return;
    }
    if (final == 'Z') {
        pushKey(out, n, 0x0F00);
        return;
    }
    if (final >= 'a' && final <= 'd' && length == 0) {
        // rxvt: Shift with the arrows
        static constexpr int arrows[4] = {keyUp, keyDown, keyRight, keyLeft};
        pushKey(out, n, specialKeystroke(arrows[final - 'a'], modShift | extra));
        return;
    }
    int key = letterFinalKey(final);
    if (key < 0) return;
    // A bare "ESC [ R" or "ESC [ 12;40 R" is a cursor report, not F3.
    if (final == 'R' && !(p.count == 2 && p.values[0] == 1)) return;
    pushKey(out, n, specialKeystroke(key, modifiersOf(p, 1) | extra));
}

// body: the bytes between "ESC O" and the final byte (digits of an old
// modifier form, rarely present).
void decodeSs3(const uint8_t* body, int length, uint8_t final, bool alt, TermEvent* out, int* n) {
    int mods = 0;
    for (int i = 0; i < length; i++)
        if (body[i] >= '1' && body[i] <= '9') mods = (body[i] - '1') & 0x0F;
    if (alt) mods |= modAlt;
    if (final >= 'a' && final <= 'd') {
        // rxvt: Ctrl with the arrows
        static constexpr int arrows[4] = {keyUp, keyDown, keyRight, keyLeft};
        pushKey(out, n, specialKeystroke(arrows[final - 'a'], modCtrl | mods));
        return;
    }
    if (final == 'M') {
        pushKey(out, n, specialKeystroke(keyEnter, mods));
        return;
    }
    // The keypad in application mode.
    static constexpr char keypad[] = "*+,-./0123456789";
    if (final >= 'j' && final <= 'y') {
        pushKey(out, n, biosKeystrokeForChar(static_cast<uint8_t>(keypad[final - 'j'])));
        return;
    }
    if (final == 'X') {
        pushKey(out, n, biosKeystrokeForChar('='));
        return;
    }
    int key = letterFinalKey(final);
    if (key >= 0) pushKey(out, n, specialKeystroke(key, mods));
}

void decodeLinuxFunctionKey(uint8_t c, TermEvent* out, int* n) {
    if (c >= 'A' && c <= 'E') pushKey(out, n, specialKeystroke(keyF1 + (c - 'A'), 0));
}

void resetSequence(TermInputDecoder* d) {
    d->sequenceLength = 0;
    d->escAnswered = false;
    d->lateIntroducer = false;
}

// A control or printable byte outside any sequence.
void plainByte(TermInputDecoder* d, uint8_t c, TermEvent* out, int* n) {
    if (d->utf8Expected > 0) {
        if ((c & 0xC0) == 0x80) {
            d->utf8[d->utf8Length++] = c;
            if (d->utf8Length == d->utf8Expected) {
                uint32_t cp = 0;
                if (d->utf8Expected == 2) cp = ((d->utf8[0] & 0x1Fu) << 6) | (d->utf8[1] & 0x3Fu);
                if (d->utf8Expected == 3)
                    cp = ((d->utf8[0] & 0x0Fu) << 12) | ((d->utf8[1] & 0x3Fu) << 6) | (d->utf8[2] & 0x3Fu);
                if (d->utf8Expected == 4)
                    cp = ((d->utf8[0] & 0x07u) << 18) | ((d->utf8[1] & 0x3Fu) << 12) | ((d->utf8[2] & 0x3Fu) << 6) |
                         (d->utf8[3] & 0x3Fu);
                d->utf8Expected = 0;
                d->utf8Length = 0;
                uint8_t code = unicodeToCp437(cp);
                if (code != 0) pushKey(out, n, biosKeystrokeForChar(code));
            }
            return;
        }
        d->utf8Expected = 0;  // broken character: drop it, read this byte afresh
        d->utf8Length = 0;
    }
    if (c >= 0x80 && d->eightBitText) {
        uint8_t code = unicodeToCp437(c);
        if (code != 0) pushKey(out, n, biosKeystrokeForChar(code));
        return;
    }
    if (c >= 0x80) {
        int expected = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (expected == 0) return;
        d->utf8[0] = c;
        d->utf8Length = 1;
        d->utf8Expected = expected;
        return;
    }
    if (c == 0x7F || c == 0x08) {
        bool isBackspaceKey = c == d->eraseChar;
        pushKey(out, n, specialKeystroke(keyBackspace, isBackspaceKey ? 0 : modCtrl));
        return;
    }
    if (c == 0x09) {
        pushKey(out, n, 0x0F09);
        return;
    }
    if (c == 0x0D) {
        pushKey(out, n, 0x1C0D);
        return;
    }
    if (c == 0x00) {
        pushKey(out, n, 0x0300);  // Ctrl-@
        return;
    }
    if (c >= 0x01 && c <= 0x1A) {
        pushKey(out, n, static_cast<uint16_t>((letterScan[c - 1] << 8) | c));
        return;
    }
    if (c >= 0x1C && c <= 0x1F) {
        static constexpr uint8_t scans[4] = {0x2B, 0x1B, 0x07, 0x0C};
        pushKey(out, n, static_cast<uint16_t>((scans[c - 0x1C] << 8) | c));
        return;
    }
    pushKey(out, n, biosKeystrokeForChar(c));
}

// Esc followed by one key: Alt with that key, or the prefix forms that
// stand in for keys a terminal may keep for itself. escAnswered: the Esc
// has acted already (the second of "Esc twice"); a key it does not
// combine with comes alone.
void escapeCombination(TermInputDecoder* d, uint8_t c, bool escAnswered, TermEvent* out, int* n) {
    if (c >= '0' && c <= '9') {
        pushKey(out, n, specialKeystroke(c == '0' ? keyF10 : keyF1 + (c - '1'), 0));
        return;
    }
    if (isLetter(c)) {
        pushKey(out, n, letterKeystroke(c, modAlt));
        return;
    }
    switch (c) {
    case 0x09: pushKey(out, n, 0xA500); return;
    case 0x0D: pushKey(out, n, 0x1C00); return;
    case 0x7F:
    case 0x08: pushKey(out, n, 0x0E00); return;
    }
    if (!escAnswered) pushKey(out, n, 0x011B);
    plainByte(d, c, out, n);
}

bool isFinal(uint8_t c) { return c >= 0x40 && c <= 0x7E; }

// rxvt ends modified editing keys with '$', which elsewhere is an
// intermediate byte of a report; only a bare number takes it as final.
bool allDigits(const uint8_t* body, int length) {
    for (int i = 0; i < length; i++)
        if (body[i] < '0' || body[i] > '9') return false;
    return true;
}

void feedByte(TermInputDecoder* d, uint8_t c, int64_t now, TermEvent* out, int* n) {
    if (d->extraBytes > 0) {
        d->extraBytes--;  // legacy X10 mouse report: position bytes, unused
        return;
    }
    uint8_t* s = d->sequence;
    int& len = d->sequenceLength;
    if (d->prefixPending) {
        // The Esc stood alone: it was a key press of its own.
        d->prefixPending = false;
        if (c == esc) {
            // Esc twice acts at once; the second Esc may still begin the
            // sequence of the next key (Esc, then F8).
            pushKey(out, n, 0x011B);
            s[0] = esc;
            len = 1;
            d->escAnswered = true;
            d->pendingSince = now;
            return;
        }
        if (c == '[' || c == 'O') {
            // The rest of a sequence whose Esc came late (a slow link).
            s[0] = esc;
            s[1] = c;
            len = 2;
            d->lateIntroducer = true;
            d->pendingSince = now;
            return;
        }
        escapeCombination(d, c, false, out, n);
        return;
    }
    if (len == 0) {
        if (c == esc) {
            s[0] = esc;
            len = 1;
            d->pendingSince = now;
            return;
        }
        plainByte(d, c, out, n);
        return;
    }
    // Inside a sequence. "ESC ESC" introduces a sequence with Alt held
    // (rxvt, tmux without extended keys).
    int start = (len >= 2 && s[1] == esc) ? 1 : 0;
    bool alt = start == 1;
    int introducer = start + 1;  // index of '[' or 'O'
    if (len == 1) {
        bool answered = d->escAnswered;
        d->escAnswered = false;
        if (c == '[' || c == 'O' || c == esc) {
            s[len++] = c;
            d->pendingSince = now;
            return;
        }
        resetSequence(d);
        escapeCombination(d, c, answered, out, n);
        return;
    }
    if (alt && len == 2) {
        if (c == '[' || c == 'O') {
            s[len++] = c;
            d->pendingSince = now;
            return;
        }
        // Esc pressed twice: one Esc, then the byte as typed.
        resetSequence(d);
        pushKey(out, n, 0x011B);
        feedByte(d, c, now, out, n);
        return;
    }
    if (c == esc || c < 0x20 || c > 0x7E) {
        // A sequence cut short: drop it and read the byte afresh.
        resetSequence(d);
        feedByte(d, c, now, out, n);
        return;
    }
    if (len >= static_cast<int>(sizeof(d->sequence))) {
        // Overlong: swallow up to its final byte.
        if (isFinal(c)) resetSequence(d);
        return;
    }
    // The window runs from the latest byte: a sequence that trickles in
    // over a slow link is still read whole.
    s[len++] = c;
    d->pendingSince = now;
    const uint8_t* body = s + introducer + 1;
    int bodyLength = len - introducer - 2;  // without the final byte
    if (s[introducer] == 'O') {
        if (isFinal(c)) {
            decodeSs3(body, bodyLength, c, alt, out, n);
            resetSequence(d);
        }
        return;
    }
    // CSI
    if (bodyLength == 0 && c == '[') return;  // Linux console F1..F5: one more byte
    if (bodyLength == 1 && body[0] == '[') {
        decodeLinuxFunctionKey(c, out, n);
        resetSequence(d);
        return;
    }
    if (c == 'M' && bodyLength == 0) {
        d->extraBytes = 3;
        resetSequence(d);
        return;
    }
    if (c == '$' && bodyLength > 0 && allDigits(body, bodyLength)) {
        decodeCsi(body, bodyLength, c, alt, out, n);
        resetSequence(d);
        return;
    }
    if (isFinal(c)) {
        decodeCsi(body, bodyLength, c, alt, out, n);
        resetSequence(d);
    }
}

}  // namespace

uint16_t biosKeystrokeForChar(uint8_t ch) {
    if (isLetter(ch)) return letterKeystroke(ch, 0);
    if (ch >= '1' && ch <= '9') return static_cast<uint16_t>(((ch - '1' + 2) << 8) | ch);
    switch (ch) {
    case '0': return 0x0B30;
    case ' ': return 0x3920;
    case '-': case '_': return static_cast<uint16_t>(0x0C00 | ch);
    case '=': case '+': return static_cast<uint16_t>(0x0D00 | ch);
    case '[': case '{': return static_cast<uint16_t>(0x1A00 | ch);
    case ']': case '}': return static_cast<uint16_t>(0x1B00 | ch);
    case ';': case ':': return static_cast<uint16_t>(0x2700 | ch);
    case '\'': case '"': return static_cast<uint16_t>(0x2800 | ch);
    case '`': case '~': return static_cast<uint16_t>(0x2900 | ch);
    case '\\': case '|': return static_cast<uint16_t>(0x2B00 | ch);
    case ',': case '<': return static_cast<uint16_t>(0x3300 | ch);
    case '.': case '>': return static_cast<uint16_t>(0x3400 | ch);
    case '/': case '?': return static_cast<uint16_t>(0x3500 | ch);
    case '!': return 0x0221;
    case '@': return 0x0340;
    case '#': return 0x0423;
    case '$': return 0x0524;
    case '%': return 0x0625;
    case '^': return 0x075E;
    case '&': return 0x0826;
    case '*': return 0x092A;
    case '(': return 0x0A28;
    case ')': return 0x0B29;
    }
    // Characters typed outside ASCII come without a scan code, as from the
    // Alt-numpad method.
    return ch;
}

void termInputInit(TermInputDecoder* d, uint8_t eraseChar, int prefixTimeoutMs) {
    std::memset(d, 0, sizeof *d);
    d->eraseChar = eraseChar == 0x08 ? 0x08 : 0x7F;
    // Bytes of one sequence arrive together; 25 ms covers slow links.
    d->sequenceTimeoutMs = 25;
    d->prefixTimeoutMs = prefixTimeoutMs < 0 ? 0 : prefixTimeoutMs;
}

void termInputSetEightBit(TermInputDecoder* d, bool eightBit) { d->eightBitText = eightBit; }

int64_t termInputDeadline(const TermInputDecoder* d) {
    if (d->owedPending) return d->pendingSince;
    if (d->prefixPending) return d->pendingSince + d->prefixTimeoutMs;
    if (d->sequenceLength > 0) return d->pendingSince + d->sequenceTimeoutMs;
    return -1;
}

int termInputExpire(TermInputDecoder* d, int64_t now, TermEvent* out) {
    int n = 0;
    int64_t deadline = termInputDeadline(d);
    if (deadline < 0 || now < deadline) return 0;
    if (d->owedPending) {
        d->owedPending = false;
        plainByte(d, d->owedByte, out, &n);
        return n;
    }
    if (d->prefixPending) {
        d->prefixPending = false;
        pushKey(out, &n, 0x011B);
        return n;
    }
    const uint8_t* s = d->sequence;
    int len = d->sequenceLength;
    bool answered = d->escAnswered;
    bool late = d->lateIntroducer;
    resetSequence(d);
    if (len == 1 && answered) {
        // The second of "Esc twice", alone: it acted already.
    } else if (len == 2 && s[1] == '[' && late) {
        // Esc, then '[' typed: both, the '[' at the next call.
        pushKey(out, &n, 0x011B);
        d->owedPending = true;
        d->owedByte = '[';
        d->pendingSince = now;
    } else if (len == 1) {
        if (d->prefixTimeoutMs > d->sequenceTimeoutMs) {
            d->prefixPending = true;  // pendingSince stays the time of the Esc
        } else {
            pushKey(out, &n, 0x011B);
        }
    } else if (len == 2 && s[1] == 'O') {
        pushKey(out, &n, letterKeystroke('o', modAlt));
    } else if (len == 2 && s[1] == esc) {
        pushKey(out, &n, 0x011B);
    }
    // Anything longer was a sequence that never finished: dropped.
    return n;
}

int termInputFeed(TermInputDecoder* d, const uint8_t* bytes, int count, int64_t now, TermEvent* out) {
    int n = 0;
    for (int i = 0; i < count; i++) {
        // A late byte first settles what was waiting (an Esc may become the
        // prefix and then expire as well).
        for (int64_t deadline = termInputDeadline(d); deadline >= 0 && now >= deadline; deadline = termInputDeadline(d))
            n += termInputExpire(d, now, out + n);
        feedByte(d, bytes[i], now, out, &n);
    }
    return n;
}

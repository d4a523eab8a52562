// Terminal input decoder: bytes from an xterm-style terminal, tmux/screen,
// rxvt or the Linux console in, PC keystrokes and mouse reports out.
//
// Contract:
// - termInputFeed accepts the bytes in any split (one at a time, or many
//   sequences in one read) and appends the events they complete.
// - Unknown, malformed or overlong sequences are dropped whole; decoding
//   never fails, never blocks and never reads beyond what it was given.
// - An Esc that may still start a sequence, or act as the Alt/function-key
//   prefix, stays pending. termInputDeadline tells when it must be decided
//   and termInputExpire decides it once that time has come.
// - The bytes decide what a pending Esc was, never the clock alone: the
//   bytes of a sequence never come out as typed characters. An Esc that
//   stood alone for the sequence window (25 ms) was a key press of its
//   own; within the prefix window after it:
//     a digit, a letter, Tab      F1..F10, Alt+letter, Alt-Tab (the prefix)
//     Esc                         Esc at once ("Esc twice"); when a sequence
//                                 follows that second Esc, Esc and then the
//                                 sequence's key, as xterm means the bytes
//                                 (ESC ESC [ 1 9 ~ is Esc, F8: xterm sends
//                                 Alt with these keys as a parameter,
//                                 ESC [ 1 9 ; 3 ~)
//     '[' or 'O'                  the rest of a sequence whose Esc came
//                                 late: its key; with nothing after it
//                                 Esc, then '[' (or Alt-O)
//     anything else               Esc, then that key
//   Inside one burst (the second Esc within the sequence window of the
//   first) ESC ESC [ .. is the Alt form rxvt and tmux send: Alt+key.
// - Keystrokes are BIOS keyboard words: scan code in the high byte,
//   character in the low byte (E0h for the grey editing keys, 0 for keys
//   without a character), as INT 16h function 10h returns them.
// - Each input byte yields at most two events, an expiry at most one.
#pragma once

#include <cstdint>

enum TermEventKind : uint8_t { termEventKey = 1, termEventMouse = 2 };

enum TermMouseAction : uint8_t {
    termMouseLeftDown = 1,
    termMouseLeftUp = 2,
    termMouseRightDown = 3,
    termMouseRightUp = 4,
    termMouseMove = 5,
    termMouseWheelUp = 6,    // one notch away from the user
    termMouseWheelDown = 7,  // one notch towards the user
};

struct TermEvent {
    uint8_t kind;         // TermEventKind
    uint8_t mouseAction;  // TermMouseAction for mouse events
    uint16_t keystroke;   // BIOS keyboard word for key events
    int16_t column;       // 0-based cell of a mouse event
    int16_t row;
};

struct TermInputDecoder {
    uint8_t sequence[48];  // bytes of the escape sequence being read
    int sequenceLength;
    int extraBytes;        // raw bytes still owed to a legacy mouse report
    uint8_t utf8[4];
    int utf8Length;
    int utf8Expected;
    bool prefixPending;    // a lone Esc waiting for a digit, letter or Tab
    bool escAnswered;      // the pending Esc was the second of "Esc twice" and acted already
    bool lateIntroducer;   // the sequence's '[' came after its Esc had stood alone
    bool owedPending;      // a byte read after an Esc, still to come out as typed
    uint8_t owedByte;
    int64_t pendingSince;  // ms, when the pending Esc or the sequence's latest byte came
    uint8_t eraseChar;     // what this terminal's Backspace key sends
    bool eightBitText;     // bytes from 80h are Latin-1 characters, not UTF-8
    int sequenceTimeoutMs;
    int prefixTimeoutMs;
};

// eraseChar: the tty's VERASE (7Fh on most terminals, 08h on some).
// prefixTimeoutMs: how long a lone Esc waits to combine with the next key
// (0: a lone Esc is delivered as soon as it cannot start a sequence).
void termInputInit(TermInputDecoder* decoder, uint8_t eraseChar, int prefixTimeoutMs);

// A terminal of an eight-bit locale sends typed characters as Latin-1
// bytes; by default they are UTF-8.
void termInputSetEightBit(TermInputDecoder* decoder, bool eightBit);

// Appends at most 2 * count + 1 events to out; returns how many.
int termInputFeed(TermInputDecoder* decoder, const uint8_t* bytes, int count, int64_t nowMs, TermEvent* out);

// The time (ms) at which termInputExpire must run, or -1 when nothing waits.
int64_t termInputDeadline(const TermInputDecoder* decoder);

// Decides a pending Esc or an unfinished sequence; appends at most 1 event.
int termInputExpire(TermInputDecoder* decoder, int64_t nowMs, TermEvent* out);

// The BIOS keyboard word of a plain character typed with no modifier.
uint16_t biosKeystrokeForChar(uint8_t ch);

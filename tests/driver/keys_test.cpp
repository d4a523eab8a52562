/*
 * Checks the key and mouse encoders against tables of exact byte sequences. The encoder tables
 * pass both the result and the expected bytes through printable_bytes, so a mismatch prints
 * readable text such as \e[A instead of raw control bytes, and the key tables add the key name to
 * the message.
 */
#include <gtest/gtest.h>

#include "tests/driver/keys.h"
#include "tests/driver/mouse.h"

namespace vesk::pty {
namespace {

using namespace std::string_view_literals;

struct KeyCase {
    const char* name;
    // A view rather than a C string, because the expected bytes for C-Space are a single NUL,
    // which would otherwise end the string at length zero.
    std::string_view bytes;
};

// The empty expectations cover names that must be refused: an unknown word, a prefix with no base,
// and Ctrl on '-' or '1', which have no control code. C-A-d shows the order when both apply: Ctrl
// turns d into 0x04, then Alt puts ESC in front.
TEST(DriverKeys, NamedKeysGiveXtermSequences) {
    const KeyCase cases[] = {
        {"F1", "\x1bOP"},       {"F4", "\x1bOS"},          {"F5", "\x1b[15~"},
        {"F6", "\x1b[17~"},     {"F10", "\x1b[21~"},       {"F11", "\x1b[23~"},
        {"F12", "\x1b[24~"},    {"S-F3", "\x1b[1;2R"},     {"C-F10", "\x1b[21;5~"},
        {"Alt-F4", "\x1b[1;3S"}, {"Up", "\x1b[A"},          {"Down", "\x1b[B"},
        {"Right", "\x1b[C"},    {"Left", "\x1b[D"},        {"Home", "\x1b[H"},
        {"End", "\x1b[F"},      {"Alt-Up", "\x1b[1;3A"},   {"C-Left", "\x1b[1;5D"},
        {"S-Home", "\x1b[1;2H"}, {"C-S-Alt-Right", "\x1b[1;8C"}, {"PgUp", "\x1b[5~"},
        {"PgDn", "\x1b[6~"},    {"C-PgDn", "\x1b[6;5~"},   {"Ins", "\x1b[2~"},
        {"S-Ins", "\x1b[2;2~"}, {"Del", "\x1b[3~"},        {"Ctrl-Del", "\x1b[3;5~"},
        {"Tab", "\t"},          {"S-Tab", "\x1b[Z"},       {"Enter", "\r"},
        {"Alt-Enter", "\x1b\r"}, {"Esc", "\x1b"},          {"Backspace", "\x7f"},
        {"C-Backspace", "\x08"}, {"Space", " "},           {"a", "a"},
        {"S-a", "A"},           {"Alt-x", "\x1bx"},        {"M-X", "\x1bX"},
        {"C-c", "\x03"},        {"C-A", "\x01"},           {"C-A-d", "\x1b\x04"},
        {"C-[", "\x1b"},        {"C-Space", "\0"sv},
        {"C--", ""},            {"-", "-"},                {"é", "é"},
        {"enter", "\r"},        {"f2", "\x1bOQ"},          {"Nonsense", ""},
        {"C-", ""},             {"C-1", ""},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(printable_bytes(key_bytes(c.name)), printable_bytes(c.bytes)) << c.name;
}

// The last three cases must read the same as in normal mode: a modified cursor key, a tilde key,
// and F1, which uses SS3 anyway.
TEST(DriverKeys, ApplicationCursorModeChangesOnlyUnmodifiedCursorKeys) {
    const KeyCase cases[] = {
        {"Up", "\x1bOA"},      {"Left", "\x1bOD"},     {"Home", "\x1bOH"},
        {"End", "\x1bOF"},     {"C-Up", "\x1b[1;5A"},  {"PgUp", "\x1b[5~"},
        {"F1", "\x1bOP"},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(printable_bytes(key_bytes(c.name, true)), printable_bytes(c.bytes)) << c.name;
}

TEST(DriverKeys, TypingSendsNewlineAsCarriageReturn) {
    EXPECT_EQ(typed_bytes("dir\nexit\n"), "dir\rexit\r");
    // A hex escape takes in every hex digit after it; the one for DEL ends here because 'o' is not
    // one.
    EXPECT_EQ(printable_bytes("\x1b[A\x01\x7fok"), "\\e[A^A^?ok");
}

struct MouseCase {
    MouseAction action;
    int col, row;
    MouseButton button;
    // Brace values in the table below follow the order shift, alt, ctrl.
    MouseMods mods;
    const char* bytes;
};

// A drag adds 32 to the button, so the right button gives 2+32 = 34, while a move is 35 even
// though the case names the left button. Alt and Ctrl together add 8+16 = 24.
TEST(DriverMouse, ReportsAreSgrWithOneBasedPositions) {
    const MouseCase cases[] = {
        {MouseAction::press, 0, 0, MouseButton::left, {}, "\x1b[<0;1;1M"},
        {MouseAction::release, 4, 2, MouseButton::left, {}, "\x1b[<0;5;3m"},
        {MouseAction::press, 79, 24, MouseButton::right, {}, "\x1b[<2;80;25M"},
        {MouseAction::drag, 10, 3, MouseButton::left, {}, "\x1b[<32;11;4M"},
        {MouseAction::drag, 10, 3, MouseButton::right, {}, "\x1b[<34;11;4M"},
        {MouseAction::move, 7, 8, MouseButton::left, {}, "\x1b[<35;8;9M"},
        {MouseAction::wheel_up, 1, 1, MouseButton::left, {}, "\x1b[<64;2;2M"},
        {MouseAction::wheel_down, 1, 1, MouseButton::left, {}, "\x1b[<65;2;2M"},
        {MouseAction::press, 2, 2, MouseButton::left, {true, false, false}, "\x1b[<4;3;3M"},
        {MouseAction::press, 2, 2, MouseButton::left, {false, true, true}, "\x1b[<24;3;3M"},
    };
    for (const MouseCase& c : cases)
        EXPECT_EQ(printable_bytes(mouse_bytes(c.action, c.col, c.row, c.button, c.mods)),
                  printable_bytes(c.bytes));
}

}  // namespace
}  // namespace vesk::pty

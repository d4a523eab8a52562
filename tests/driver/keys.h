// What an xterm sends for a key press, by name.
//
// Names are a base key with optional modifier prefixes, each followed by
// '-': C- or Ctrl-, A- or Alt- or M-, S- or Shift- (case-insensitive, any
// order, e.g. "C-S-Up", "Alt-F4", "C--" for Ctrl+minus). Base keys:
// F1..F12, Up Down Left Right Home End PgUp PgDn (or PageUp PageDown),
// Ins Del (or Insert Delete), Enter (Return), Esc (Escape), Tab, Backspace
// (BS), Space, or a single character (UTF-8, case-sensitive).
//
// Encodings follow xterm's defaults: cursor keys CSI X, or SS3 X when the
// program asked for application cursor keys; F1..F4 SS3 P..S; the others
// CSI n ~; with modifiers CSI 1 ; m X and CSI n ; m ~ where
// m = 1 + Shift + 2*Alt + 4*Ctrl. Alt on a character is an ESC prefix,
// Shift-Tab is CSI Z, Enter CR, Backspace DEL.
#pragma once

#include <string>
#include <string_view>

namespace vesk::pty {

// Empty when the name is not understood (or the combination has no xterm
// encoding, such as Ctrl+digit).
std::string key_bytes(std::string_view name, bool app_cursor_keys = false);

// Text as typed: bytes unchanged except '\n', which a terminal sends as CR.
std::string typed_bytes(std::string_view text);

// Bytes shown readably for messages: ESC as \e, controls as ^X, DEL as ^?.
std::string printable_bytes(std::string_view bytes);

}  // namespace vesk::pty

/*
 * Turns a key name into the bytes an xterm sends for it. key_bytes strips the modifier prefixes
 * into a Mods, then tries the keys that end in a letter, the ones that end in a tilde, a handful
 * with fixed bytes, and last a single character; the first match decides. An empty string is the
 * failure result on every path. No state is kept between calls, so the caller passes in the
 * terminal's cursor-key mode.
 */
#include "tests/driver/keys.h"

#include <cctype>
#include <cstdio>

namespace vesk::pty {
namespace {

struct Mods {
    bool shift = false, alt = false, ctrl = false;
    bool any() const { return shift || alt || ctrl; }
    // The modifier number in a CSI sequence: one plus a bit for each modifier, so Ctrl+Shift is
    // 1+1+4 = 6 and all three give 8.
    int param() const { return 1 + (shift ? 1 : 0) + (alt ? 2 : 0) + (ctrl ? 4 : 0); }
};

bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values, which UTF-8 bytes are where char is signed, hence
    // the casts.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

// Consumes one "X-" modifier prefix; keeps at least one character as the base.
bool take_modifier(std::string_view& name, Mods& m) {
    struct Prefix { std::string_view text; bool Mods::*flag; };
    static const Prefix prefixes[] = {
        {"ctrl-", &Mods::ctrl}, {"c-", &Mods::ctrl},   {"alt-", &Mods::alt},
        {"a-", &Mods::alt},     {"m-", &Mods::alt},    {"shift-", &Mods::shift},
        {"s-", &Mods::shift},
    };
    for (const Prefix& p : prefixes) {
        // The strict comparison leaves a base behind: "C--" loses "C-" and keeps "-", while a bare
        // "C-" stays whole and later matches no key.
        if (name.size() > p.text.size() && iequal(name.substr(0, p.text.size()), p.text)) {
            m.*p.flag = true;
            name.remove_prefix(p.text.size());
            return true;
        }
    }
    return false;
}

// Keys whose xterm form ends in a letter: CSI X / SS3 X / CSI 1;m X.
struct LetterKey { std::string_view name; char final; bool ss3_plain; bool cursor; };
// ss3_plain keys use SS3 in either mode when unmodified; cursor keys do so only in application
// mode.
const LetterKey letter_keys[] = {
    {"up", 'A', false, true},    {"down", 'B', false, true},  {"right", 'C', false, true},
    {"left", 'D', false, true},  {"home", 'H', false, true},  {"end", 'F', false, true},
    {"f1", 'P', true, false},    {"f2", 'Q', true, false},    {"f3", 'R', true, false},
    {"f4", 'S', true, false},
};

// Keys whose xterm form is CSI n ~ / CSI n;m ~.
struct TildeKey { std::string_view name; int code; };
const TildeKey tilde_keys[] = {
    {"ins", 2},      {"insert", 2},    {"del", 3},  {"delete", 3}, {"pgup", 5},
    {"pageup", 5},   {"pgdn", 6},      {"pagedown", 6}, {"f5", 15}, {"f6", 17},
    {"f7", 18},      {"f8", 19},       {"f9", 20},  {"f10", 21},   {"f11", 23},
    {"f12", 24},
};

std::string with_alt(bool alt, std::string bytes) { return alt ? "\x1b" + bytes : bytes; }

// Ctrl applied to a single ASCII character, as xterm does without
// modifyOtherKeys; -1 when there is no such control code.
int ctrl_code(unsigned char c) {
    // Keeps the low five bits, so 'c' becomes 'C' (0x43) and then 0x03.
    if (std::isalpha(c)) return std::toupper(c) & 0x1f;
    switch (c) {
        case '@': case '[': case '\\': case ']': case '^': case '_': return c & 0x1f;
        case '?': return 0x7f;
        // Zero is a real result here, which is why failure has to be -1.
        case ' ': return 0;
        default: return -1;
    }
}

// Length of the single UTF-8 sequence at the start of s, 0 if s is not one.
size_t one_utf8_char(std::string_view s) {
    if (s.empty()) return 0;
    unsigned char c = s[0];
    // The lead byte announces the length, and the name must be exactly that long: "Nonsense"
    // starts with a one-byte character but has eight bytes, so it is refused.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || n != s.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((s[i] & 0xc0) != 0x80) return 0;
    return n;
}

std::string char_key(std::string_view base, const Mods& m) {
    if (one_utf8_char(base) == 0) return {};
    unsigned char c = base[0];
    // A character beyond ASCII has no control code, so Ctrl makes it fail; Shift leaves it as it
    // is.
    if (base.size() > 1) return m.ctrl ? std::string() : with_alt(m.alt, std::string(base));
    if (m.ctrl) {
        int code = ctrl_code(c);
        if (code < 0) return {};
        // Built with an explicit length so that the NUL of Ctrl+Space survives.
        return with_alt(m.alt, std::string(1, char(code)));
    }
    if (m.shift && std::isalpha(c)) c = (unsigned char)std::toupper(c);
    return with_alt(m.alt, std::string(1, char(c)));
}

}  // namespace

std::string key_bytes(std::string_view name, bool app_cursor_keys) {
    Mods m;
    // Prefixes may come in any order or repeat; each pass shortens the name, so the loop ends.
    while (take_modifier(name, m)) {}
    if (name.empty()) return {};
    char buf[32];

    for (const LetterKey& k : letter_keys) {
        if (!iequal(name, k.name)) continue;
        // A modifier forces the CSI form even for F1 to F4 and in application mode: "C-Up" is
        // always ESC [1;5A.
        if (m.any()) {
            std::snprintf(buf, sizeof buf, "\x1b[1;%d%c", m.param(), k.final);
            return buf;
        }
        bool ss3 = k.ss3_plain || (k.cursor && app_cursor_keys);
        return std::string(ss3 ? "\x1bO" : "\x1b[") + k.final;
    }
    for (const TildeKey& k : tilde_keys) {
        if (!iequal(name, k.name)) continue;
        if (m.any())
            std::snprintf(buf, sizeof buf, "\x1b[%d;%d~", k.code, m.param());
        else
            std::snprintf(buf, sizeof buf, "\x1b[%d~", k.code);
        return buf;
    }
    if (iequal(name, "enter") || iequal(name, "return")) return with_alt(m.alt, "\r");
    if (iequal(name, "esc") || iequal(name, "escape")) return with_alt(m.alt, "\x1b");
    if (iequal(name, "tab")) return m.shift ? std::string("\x1b[Z") : with_alt(m.alt, "\t");
    if (iequal(name, "backspace") || iequal(name, "bs"))
        return with_alt(m.alt, m.ctrl ? "\x08" : "\x7f");
    // Goes through char_key so that Ctrl+Space yields NUL and Alt+Space gets its ESC prefix.
    if (iequal(name, "space")) return char_key(" ", m);
    return char_key(name, m);
}

std::string typed_bytes(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n') c = '\r';
    return out;
}

std::string printable_bytes(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        // ESC must be tested before the general control range, which contains it; other controls
        // shift up by 0x40, so 0x01 prints as ^A.
        if (c == 0x1b) out += "\\e";
        else if (c < 0x20) { out += '^'; out += char(c + 0x40); }
        else if (c == 0x7f) out += "^?";
        else out += char(c);
    }
    return out;
}

}  // namespace vesk::pty

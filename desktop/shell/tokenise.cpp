/*
 * Copies the tokens one after another into a single storage array, each with its own NUL, and
 * keeps pointers to them. Upper-casing therefore changes the copies and leaves the caller's line
 * alone.
 */
#include "desktop/shell/tokenise.h"

#include <cctype>
#include <cstring>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool endsFirstToken(char c) { return isBlank(c) || c == '/' || c == '.' || c == '\\'; }
bool endsLaterToken(char c) { return isBlank(c) || c == '/'; }

}  // namespace

int tokeniseCommandLine(const char* line, ShellTokens* out) {
    size_t length = strnlen(line, commandLineSize - 1);
    out->count = 0;
    size_t used = 0;
    size_t at = 0;
    while (at < length) {
        while (at < length && isBlank(line[at])) at++;
        if (at >= length) break;
        // A token holds at least the character that ended the one before.
        size_t end = at + 1;
        bool first = out->count == 0;
        while (end < length && !(first ? endsFirstToken(line[end]) : endsLaterToken(line[end]))) end++;
        size_t n = end - at;
        // The worst case is 128 tokens of one character, as from a run of slashes: 256 of the 258
        // storage bytes, with an entry still free for the closing null.
        out->token[out->count++] = out->storage + used;
        std::memcpy(out->storage + used, line + at, n);
        out->storage[used + n] = 0;
        used += n + 1;
        at = end;
    }
    out->token[out->count] = nullptr;
    return out->count;
}

void upperCaseTokens(ShellTokens* tokens) {
    for (int i = 0; i < tokens->count; i++)
        for (char* p = tokens->token[i]; *p != 0; p++) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

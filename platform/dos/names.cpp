// 8.3 names: which characters DOS takes, how a caller's component becomes
// DOS form, the FCB-style wildcard match and the reserved device names.
#include "platform/dos/dos_internal.h"

#include <cstring>

namespace vdos {

bool isDosNameChar(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return false;  // control, space, DEL, non-ASCII
    switch (c) {
    case '"': case '*': case '+': case ',': case '.': case '/': case ':': case ';':
    case '<': case '=': case '>': case '?': case '[': case '\\': case ']': case '|':
        return false;
    default:
        return true;
    }
}

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool shortHostName(const char* hostName, char* upper) {
    int nameLength = 0;
    int extLength = 0;
    bool dot = false;
    int out = 0;
    for (const char* p = hostName; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '.') {
            if (dot || nameLength == 0) return false;
            dot = true;
            upper[out++] = '.';
            continue;
        }
        if (!isDosNameChar(c)) return false;
        if (dot ? ++extLength > 3 : ++nameLength > 8) return false;
        upper[out++] = upperAscii(static_cast<char>(c));
    }
    if (nameLength == 0 || (dot && extLength == 0)) return false;  // "abc." is not 8.3
    upper[out] = 0;
    return true;
}

// Over-long names and extensions are cut to 8 and 3 characters without
// complaint, as DOS's own name parser does ("VERYLONGNAME.TEXT" opens
// VERYLONG.TEX). What DOS cannot store at all is refused: a second dot, an
// empty name, a refused character.
bool normalizeComponent(const char* text, size_t length, bool allowWildcards, char* out) {
    char name[9];
    char ext[4];
    int nameLength = 0;
    int extLength = 0;
    size_t givenName = 0;
    bool dot = false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '.') {
            if (dot) return false;
            dot = true;
            continue;
        }
        bool wildcard = c == '*' || c == '?';
        if (!isDosNameChar(c) && !(allowWildcards && wildcard)) return false;
        char u = upperAscii(static_cast<char>(c));
        if (dot) {
            if (extLength < 3) ext[extLength++] = u;
        } else {
            ++givenName;
            if (nameLength < 8) name[nameLength++] = u;
        }
    }
    if (givenName == 0) return false;
    memcpy(out, name, nameLength);
    int o = nameLength;
    if (extLength > 0) {
        out[o++] = '.';
        memcpy(out + o, ext, extLength);
        o += extLength;
    }
    out[o] = 0;
    return true;
}

bool hasWildcards(const char* text) { return strpbrk(text, "*?") != nullptr; }

// A '*' fills the rest of its field with '?'; characters after it in the
// same field do not count, as in DOS.
void patternToFcb(const char* pattern, char* fcb) {
    memset(fcb, ' ', 11);
    if (strcmp(pattern, ".") == 0 || strcmp(pattern, "..") == 0) {
        memcpy(fcb, pattern, strlen(pattern));
        return;
    }
    const char* p = pattern;
    int i = 0;
    for (; *p && *p != '.'; ++p) {
        if (*p == '*') {
            while (i < 8) fcb[i++] = '?';
        } else if (i < 8) {
            fcb[i++] = upperAscii(*p);
        }
    }
    if (*p != '.') return;
    i = 8;
    for (++p; *p; ++p) {
        if (*p == '*') {
            while (i < 11) fcb[i++] = '?';
        } else if (i < 11) {
            fcb[i++] = upperAscii(*p);
        }
    }
}

void nameToFcb(const char* name, char* fcb) {
    memset(fcb, ' ', 11);
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) {
        memcpy(fcb, name, strlen(name));
        return;
    }
    int i = 0;
    const char* p = name;
    for (; *p && *p != '.'; ++p)
        if (i < 8) fcb[i++] = upperAscii(*p);
    if (*p != '.') return;
    i = 8;
    for (++p; *p; ++p)
        if (i < 11) fcb[i++] = upperAscii(*p);
}

// '?' takes any character, the padding blank included, so "A?" matches A
// and AB; everything else must be equal.
bool fcbMatch(const char* patternFcb, const char* nameFcb) {
    for (int i = 0; i < 11; ++i)
        if (patternFcb[i] != '?' && patternFcb[i] != nameFcb[i]) return false;
    return true;
}

static const char* const deviceNames[] = {
    "CON", "PRN", "NUL", "AUX", "CLOCK$", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4",
};

// The name before the first dot decides, so "con.txt" is the console as
// on DOS; a trailing colon ("PRN:") is allowed.
DosDevice deviceFromComponent(const char* text, size_t length) {
    size_t base = 0;
    while (base < length && text[base] != '.') ++base;
    if (base > 0 && text[base - 1] == ':' && base == length) --base;
    if (base == 0 || base > 6) return deviceNone;
    for (size_t d = 0; d < sizeof deviceNames / sizeof deviceNames[0]; ++d) {
        const char* candidate = deviceNames[d];
        if (strlen(candidate) != base) continue;
        size_t i = 0;
        while (i < base && upperAscii(text[i]) == candidate[i]) ++i;
        if (i == base) return static_cast<DosDevice>(d);
    }
    return deviceNone;
}

}  // namespace vdos

using namespace vdos;

bool dosWildcardMatch(const char* pattern, const char* name) {
    char normalizedPattern[dosNameSize];
    char normalizedName[dosNameSize];
    char patternFcb[11];
    char nameFcb[11];
    if (strcmp(pattern, ".") == 0 || strcmp(pattern, "..") == 0) {
        patternToFcb(pattern, patternFcb);
    } else {
        if (!normalizeComponent(pattern, strlen(pattern), true, normalizedPattern)) return false;
        patternToFcb(normalizedPattern, patternFcb);
    }
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) {
        nameToFcb(name, nameFcb);
    } else {
        if (!normalizeComponent(name, strlen(name), false, normalizedName)) return false;
        nameToFcb(normalizedName, nameFcb);
    }
    return fcbMatch(patternFcb, nameFcb);
}

bool dosIsDeviceName(const char* path) {
    if (!path) return false;
    const char* last = path;
    if (((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':')
        last = path + 2;
    for (const char* p = last; *p; ++p)
        if (*p == '\\' || *p == '/') last = p + 1;
    return deviceFromComponent(last, strlen(last)) != deviceNone;
}

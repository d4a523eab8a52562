// The finder's decisions.
#include "winfind/search_logic.h"

#include <cstdio>
#include <cstring>

// Decides which names match and where a search starts, on plain strings without touching the disk.
// StartFromCurrent and StartFromField produce a directory without a drive that ends in a
// backslash, or an empty text, and SearchRoot relies on that form.
static char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

int MatchPattern(const char* pattern, const char* name)
{
    for (;;) {
        if (*pattern == 0)
            return *name == 0;
        // A star runs to the next dot or the end on both sides, so pattern text between star and
        // dot is skipped: "A*B.TXT" matches "axy.txt".
        if (*pattern == '*') {
            while (*pattern && *pattern != '.')
                ++pattern;
            while (*name && *name != '.')
                ++name;
            continue;
        }
        if (*pattern == '?') {
            ++pattern;
            // At the end of the name "?" stands for nothing; the name is
            // never read past its end.
            if (*name)
                ++name;
            continue;
        }
        // A finished name gives 0 here, which differs from any pattern character left.
        if (Lower(*pattern) != Lower(*name))
            return 0;
        ++pattern;
        ++name;
    }
}

static void Copy(char* out, size_t size, const char* text, size_t length)
{
    if (size == 0)
        return;
    if (length >= size)
        length = size - 1;
    memcpy(out, text, length);
    out[length] = 0;
}

void StartFromCurrent(const char* currentDirectory, char* startFrom, size_t size)
{
    const char* rest = currentDirectory;
    if (rest[0] && rest[1] == ':')
        rest += 2;
    while (*rest == '\\')
        ++rest;
    char text[300];
    size_t length = strlen(rest);
    while (length > 0 && rest[length - 1] == '\\')
        --length;
    if (length == 0)
        snprintf(text, sizeof text, "\\");
    else
        snprintf(text, sizeof text, "\\%.*s\\", (int)length, rest);
    Copy(startFrom, size, text, strlen(text));
}

void StartFromField(const char* text, char* startFrom, size_t size)
{
    const char* rest = text;
    if (rest[0] && rest[1] == ':')
        rest += 2;
    const char* last = strrchr(rest, '\\');
    // "C:\WORK\*.TXT" gives "\WORK\"; without a backslash the result is empty.
    Copy(startFrom, size, rest, last ? (size_t)(last - rest) + 1 : 0);
}

void SearchRoot(const char* startFrom, char driveLetter, char* root, size_t size)
{
    if (strchr(startFrom, '\\') != nullptr) {
        // Drops the closing backslash: "\WORK\" becomes "\WORK", and "\" becomes empty.
        Copy(root, size, startFrom, strlen(startFrom) - 1);
        return;
    }
    char drive[3] = {driveLetter, ':', 0};
    Copy(root, size, drive, 2);
}

void FoundCountText(int found, char* text, size_t size)
{
    snprintf(text, size, "  %5d", found);
}

// Path and name helpers of the listing module.
#include "winshared/listing_logic.h"

#include <cstring>

// Paths are handled as plain strings in buffers the caller owns, without asking the file system
// whether they exist. Only the letters A to Z change case. NormaliseListPath leaves a root such as
// "c:\" with its final backslash and takes one off a longer path, the form JoinPath relies on.
void LowerText(char* text)
{
    for (; *text; ++text)
        if (*text >= 'A' && *text <= 'Z')
            *text = (char)(*text - 'A' + 'a');
}

int NormaliseListPath(char* path, char* pattern, size_t patternSize)
{
    if (path == nullptr || path[0] == 0)
        return 0;
    size_t length = strlen(path);
    if (path[length - 1] == '\\')
        path[--length] = 0;
    LowerText(path);
    if (pattern != nullptr && patternSize > 0) {
        pattern[0] = 0;
        // The 5 bytes are "\*.*" and its terminator, so "c:" needs 7. When they do not fit, the
        // pattern stays empty and the result is still 1.
        if (length + 5 <= patternSize) {
            memcpy(pattern, path, length);
            memcpy(pattern + length, "\\*.*", 5);
        }
    }
    if (strchr(path, '\\') == nullptr) {
        // A bare drive: its root keeps the backslash. The path buffer held
        // at least the removed backslash or is far larger than "c:".
        path[length] = '\\';
        path[length + 1] = 0;
    }
    return 1;
}

int JoinPath(const char* directory, const char* name, char* out, size_t outSize)
{
    size_t dirLength = strlen(directory);
    size_t nameLength = strlen(name);
    // "c:\" has 3 characters and brings its own backslash; "c:\dos" has 6 and needs one.
    int separator = dirLength > 3 ? 1 : 0;
    if (dirLength + separator + nameLength + 1 > outSize) {
        if (outSize > 0)
            out[0] = 0;
        return 0;
    }
    memcpy(out, directory, dirLength);
    if (separator)
        out[dirLength] = '\\';
    memcpy(out + dirLength + separator, name, nameLength + 1);
    return 1;
}

static char LowerChar(char c)
{
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

// Equal paths count as inside. "c:\dos" holds "c:\dos\bin" but not "c:\dosx", where the next
// character is no backslash.
int PathIsInside(const char* outer, const char* inner)
{
    size_t length = strlen(outer);
    if (length == 0)
        return 0;
    for (size_t i = 0; i < length; ++i)
        if (inner[i] == 0 || LowerChar(inner[i]) != LowerChar(outer[i]))
            return 0;
    // A root such as "c:\" ends with its backslash already.
    return inner[length] == 0 || inner[length] == '\\' || outer[length - 1] == '\\';
}

int IsEntryName(const char* name)
{
    return name != nullptr && name[0] != 0 && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

int AttributeMatches(unsigned attrib, unsigned mask)
{
    unsigned special = attrib & (AttrHidden | AttrSystem | AttrDirectory | AttrVolume);
    // A mask of exactly AttrVolume demands that bit; any other mask only permits special bits, so
    // an entry with none of them passes.
    if (mask == AttrVolume)
        return (attrib & AttrVolume) != 0;
    return (special & ~mask) == 0;
}

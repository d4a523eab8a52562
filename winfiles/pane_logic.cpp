// Pane decisions that do not need a window.
#include "winfiles/pane_logic.h"

#include <cstdio>
#include <cstring>

// Only the count changes. The name in slot 0 stays, and the Rename dialog offers it even when the
// count is 0.
void SelectionEmpty(SelectionTable* table)
{
    table->count = 0;
}

void SelectionForget(SelectionTable* table)
{
    table->count = 0;
    table->names[0][0] = 0;
}

// A name too long for the buffer is cut, not refused: with 15 bytes at most 14 characters are
// kept. nameSize must be at least 1, as the terminator is always written.
void SelectionNameOf(const char* lineText, char* name, size_t nameSize)
{
    size_t length = 0;
    while (lineText[length] && lineText[length] != ' ')
        ++length;
    if (length >= nameSize)
        length = nameSize - 1;
    memcpy(name, lineText, length);
    name[length] = 0;
}

// The order is turned round while copying. With three lines, slot 0 gets lineTexts[2] and slot 2
// gets lineTexts[0].
int SelectionRebuild(SelectionTable* table, const char* const* lineTexts, int lineCount)
{
    if (lineCount > SelectionSlots) {
        SelectionForget(table);
        return 0;
    }
    for (int slot = 0; slot < lineCount; ++slot)
        SelectionNameOf(lineTexts[lineCount - 1 - slot], table->names[slot], SelectionNameSize);
    // With no lines the loop does not run, so slot 0 keeps its earlier name while the count
    // becomes 0.
    table->count = lineCount < 0 ? 0 : lineCount;
    return 1;
}

int AncestorTarget(const char* listedPath, int level, char* out, size_t outSize)
{
    const char* root = strchr(listedPath, '\\');
    if (root == nullptr || level < 0)
        return 0;
    const char* end = root + 1;
    for (int k = 0; k < level; ++k) {
        if (*end == 0)
            return 0;
        const char* next = strchr(end, '\\');
        end = next ? next : end + strlen(end);
        // The backslash is stepped over only when another level follows, so the result ends
        // without one, except at the root.
        if (k + 1 < level) {
            if (*end == 0)
                return 0;
            ++end;
        }
    }
    size_t length = (size_t)(end - listedPath);
    if (length + 1 > outSize)
        return 0;
    memcpy(out, listedPath, length);
    out[length] = 0;
    return 1;
}

int ParentTarget(const char* listedPath, char* out, size_t outSize)
{
    const char* root = strchr(listedPath, '\\');
    if (root == nullptr)
        return 0;
    size_t length = strlen(listedPath);
    // Trailing backslashes are dropped, but never the root's own, so "c:\dos\" is treated as
    // "c:\dos".
    while (length > (size_t)(root - listedPath) + 1 && listedPath[length - 1] == '\\')
        --length;
    size_t rootLength = (size_t)(root - listedPath) + 1;
    if (length <= rootLength)
        return 0;
    // Back to the last backslash before the final component.
    size_t cut = length;
    while (cut > rootLength && listedPath[cut - 1] != '\\')
        --cut;
    size_t keep = cut > rootLength ? cut - 1 : rootLength;
    if (keep + 1 > outSize)
        return 0;
    memcpy(out, listedPath, keep);
    out[keep] = 0;
    return 1;
}

int SubdirectoryTarget(const char* pathLine, const char* name, char* out, size_t outSize)
{
    size_t length = strlen(pathLine);
    // A drive root already ends in a backslash: "c:\" and "dos" give "c:\dos", while "c:\dos" and
    // "util" need one put between them.
    int separator = length > 0 && pathLine[length - 1] == '\\' ? 0 : 1;
    size_t nameLength = strlen(name);
    if (nameLength == 0 || length + separator + nameLength + 1 > outSize)
        return 0;
    memcpy(out, pathLine, length);
    if (separator)
        out[length] = '\\';
    memcpy(out + length + separator, name, nameLength + 1);
    return 1;
}

void SelectionStatisticsText(int count, int32_t bytes, char* text, size_t textSize)
{
    snprintf(text, textSize,
             "\n\n Number of Files Selected         :\t%d Files \n\n Number of Bytes Selected        :\t%ld Bytes", count,
             (long)bytes);
}

void CountLineText(int count, int32_t bytes, char* text, size_t textSize)
{
    snprintf(text, textSize, "%d files - %7ld Bytes", count, (long)bytes);
}

// The sum is formed in 64 bits and held at 2147483647 when it would go beyond. A size of 0 or less
// adds nothing.
int32_t AddBytes(int32_t sum, int64_t size)
{
    int64_t total = (int64_t)sum + (size > 0 ? size : 0);
    return total > INT32_MAX ? INT32_MAX : (int32_t)total;
}

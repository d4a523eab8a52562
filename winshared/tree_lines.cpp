// The lines of a directory list: the path, then the subdirectories.
#include "winshared/listing_logic.h"

#include <cstring>

// A path becomes one line per component, each a level deeper, and bracketed list entries become
// the subdirectory lines below them. Text too long for a line is cut and still terminated. The
// caller supplies the line storage and the depth of the subdirectories; nothing is kept between
// calls.
int BuildPathLines(const char* path, TreeLine* lines, int maxLines)
{
    if (path == nullptr || maxLines <= 0)
        return 0;
    const char* slash = strchr(path, '\\');
    int count = 0;
    // The root takes its backslash along: "c:\dos\bin" has it at index 2, so 3 characters are
    // copied, and "dos" and "bin" follow at levels 1 and 2.
    size_t rootLength = slash ? (size_t)(slash - path) + 1 : strlen(path);
    if (rootLength >= sizeof lines[0].text)
        rootLength = sizeof lines[0].text - 1;
    memcpy(lines[0].text, path, rootLength);
    lines[0].text[rootLength] = 0;
    if (slash == nullptr) {
        // A bare drive is shown as its root.
        if (rootLength + 1 < sizeof lines[0].text) {
            lines[0].text[rootLength] = '\\';
            lines[0].text[rootLength + 1] = 0;
        }
    }
    lines[0].level = 0;
    count = 1;
    const char* component = slash ? slash + 1 : nullptr;
    while (component != nullptr && *component && count < maxLines) {
        const char* next = strchr(component, '\\');
        size_t length = next ? (size_t)(next - component) : strlen(component);
        if (length >= sizeof lines[count].text)
            length = sizeof lines[count].text - 1;
        // An empty component, as between two backslashes, uses up no line or level.
        if (length > 0) {
            memcpy(lines[count].text, component, length);
            lines[count].text[length] = 0;
            lines[count].level = (int16_t)count;
            ++count;
        }
        component = next ? next + 1 : nullptr;
    }
    // Icons wait until the count is final, because the last line stored is the listed one, even
    // when maxLines cut the path short.
    for (int i = 0; i < count; ++i)
        lines[i].icon = (int16_t)(i == count - 1 ? IconListed : IconAncestor);
    return count;
}

int SubdirectoryLine(const char* entry, int depth, TreeLine* line)
{
    if (entry == nullptr || entry[0] != '[')
        return 0;
    const char* name = entry + 1;
    // This drops "[..]" and also any other name that begins with a dot.
    if (name[0] == '.' || name[0] == 0)
        return 0;
    const char* close = strchr(name, ']');
    size_t length = close ? (size_t)(close - name) : strlen(name);
    if (length == 0)
        return 0;
    if (length >= sizeof line->text)
        length = sizeof line->text - 1;
    memcpy(line->text, name, length);
    line->text[length] = 0;
    line->level = (int16_t)depth;
    line->icon = IconSubdirectory;
    return 1;
}

// Depth 5 gives 3, keeping two levels above it in view; depths 0 to 2 give 0.
int TreeTopIndex(int depth)
{
    return depth < 2 ? 0 : depth - 2;
}

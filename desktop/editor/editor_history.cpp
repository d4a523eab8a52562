/*
 * Turns a path into a fixed-column list entry and back, so the stored text itself is enough to
 * open the file again. Both directions rely on the same 19 columns before the directory.
 */
#include "desktop/editor/editor_history.h"

#include "desktop/core/desktop_settings.h"
#include "desktop/shell/command_history.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int directoryColumn = 19;  // after 16 columns of name and "-> "

}  // namespace

void formatHistoryEntry(const char* path, char* out, size_t outSize) {
    const char* slash = std::strrchr(path, '\\');
    const char* name = slash ? slash + 1 : path;
    if (!slash) {
        std::snprintf(out, outSize, "%-16s-> ", name);
    } else {
        // The directory keeps its backslash when it is a drive's root.
        int directoryLength = static_cast<int>(slash - path);
        // For "c:\a.txt" the length is 2 and grows to 3, giving "c:\"; for "c:\dos\a.txt" it stays
        // 6, giving "c:\dos".
        if (directoryLength > 0 && path[directoryLength - 1] == ':') directoryLength++;
        std::snprintf(out, outSize, "%-16s-> %.*s", name, directoryLength, path);
    }
    for (char* c = out; *c; c++)
        if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c + 32);
}

int pathOfHistoryEntry(const char* entry, char* out, size_t outSize) {
    size_t nameLength = std::strcspn(entry, " ");
    if (nameLength == 0) return 0;
    // An entry that ends by column 19 has no directory, and indexing it there could pass its
    // terminator.
    const char* directory = std::strlen(entry) > directoryColumn ? entry + directoryColumn : "";
    size_t directoryLength = std::strlen(directory);
    // "c:\" already ends with its backslash.
    bool hasSlash = directoryLength > 0 && directory[directoryLength - 1] == '\\';
    int n = std::snprintf(out, outSize, "%s%s%.*s", directory, hasSlash ? "" : "\\", static_cast<int>(nameLength), entry);
    // A path that was cut to fit also counts as failure, so no shortened name is used.
    return n > 0 && static_cast<size_t>(n) < outSize ? 1 : 0;
}

void addEditorHistory(const char* path) {
    char entry[commandHistorySize];
    formatHistoryEntry(path, entry, sizeof entry);
    historyAdd(Settings->editorHistory, entry);
}

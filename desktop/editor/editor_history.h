// The history of edited files: a newest-first list in the settings, one
// entry a file: its name padded to 16 columns, "-> " and its directory.
#pragma once

#include <cstddef>

// The entry for a path: "%-16s-> %s" of the name and the path, cut at the
// path's last backslash (kept after a drive colon), in lower case.
void formatHistoryEntry(const char* path, char* out, size_t outSize);
// The path an entry stands for: the directory part, a backslash and the
// name part. 1, or 0 when the entry holds no name.
int pathOfHistoryEntry(const char* entry, char* out, size_t outSize);
void addEditorHistory(const char* path);

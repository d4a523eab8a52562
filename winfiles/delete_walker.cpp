// The walker that empties a directory tree: files are deleted as they are
// found, each directory is removed when its last entry has been handled.
#include "winfiles/walkers.h"

#include <cstring>

DeleteWalker Deleter;

static int Append(char* text, const char* tail, const char* tail2)
{
    size_t length = strlen(text);
    size_t a = strlen(tail);
    size_t b = strlen(tail2);
    if (length + a + b + 1 > (size_t)LongPathSize)
        return 0;
    memcpy(text + length, tail, a);
    memcpy(text + length + a, tail2, b + 1);
    return 1;
}

int DeleteWalkerStart(DeleteWalker* walker, const char* directory, WalkReport* report)
{
    walker->report = report;
    walker->depth = -1;
    walker->first = 1;
    walker->directory[0] = 0;
    if (!Append(walker->directory, directory, "\\")) {
        ReportProblem(report, "Path too long: %s\n", directory);
        return 0;
    }
    walker->depth = 0;
    return 1;
}

// Cuts the current directory back to its parent, up to and including the
// backslash before its last part.
static void CutToParent(char* directory)
{
    size_t length = strlen(directory);
    if (length > 0 && directory[length - 1] == '\\')
        directory[--length] = 0;
    char* slash = strrchr(directory, '\\');
    if (slash != nullptr)
        slash[1] = 0;
}

int DeleteWalkerStep(DeleteWalker* walker)
{
    if (walker->depth < 0)
        return 0;
    FindRecord* record = &walker->stack[walker->depth];
    int more;
    if (walker->first) {
        walker->first = 0;
        char pattern[LongPathSize];
        strcpy(pattern, walker->directory);
        if (!Append(pattern, "*.*", "")) {
            ReportProblem(walker->report, "Path too long: %s\n", walker->directory);
            more = 0;
        } else {
            more = FindFirstEntry(pattern, 0x37, &record->search, &record->entry);
        }
    } else {
        more = FindNextEntry(&record->search, &record->entry);
    }

    if (!more) {
        --walker->depth;
        if (walker->depth < 0)
            return 0;
        size_t length = strlen(walker->directory);
        walker->directory[length - 1] = 0;
        RemoveDirectoryAt(walker->directory);
        walker->directory[length - 1] = '\\';
        CutToParent(walker->directory);
        return 1;
    }

    const char* name = WalkName(record);
    char path[LongPathSize];
    strcpy(path, walker->directory);
    if (!Append(path, name, "")) {
        ReportProblem(walker->report, "Path too long: %s\n", walker->directory);
        return 1;
    }
    if (record->entry.attrib & AttrDirectory) {
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            return 1;
        // A link goes, what it leads to stays.
        if (FoundIsLink(&record->search)) {
            if (!RemoveDirectoryAt(path))
                DeleteFileAt(path);
            return 1;
        }
        if (walker->depth + 1 >= WalkLevels) {
            ReportProblem(walker->report, "Too deeply nested: %s\n", path);
            return 1;
        }
        if (!Append(walker->directory, name, "\\")) {
            ReportProblem(walker->report, "Path too long: %s\n", path);
            return 1;
        }
        walker->first = 1;
        ++walker->depth;
        return 1;
    }
    // Files that refuse (read-only ones) stay, as does every directory
    // above them.
    DeleteFileAt(path);
    return 1;
}

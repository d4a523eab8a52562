// The stepwise search of a directory tree for matching file names.
#include "winfind/search_walker.h"

#include "winfind/search_logic.h"
#include "winshared/listing_logic.h"

#include <cstdio>
#include <cstring>

static int EnterLevel(SearchWalker* walker, const char* directory)
{
    if (walker->depth + 1 >= SearchLevels || strlen(directory) + 5 > (size_t)LongPathSize)
        return 0;
    SearchLevel* level = &walker->levels[++walker->depth];
    strcpy(level->directory, directory);
    LowerText(level->directory);
    level->phase = 0;
    level->sawDirectory = 0;
    return 1;
}

// A level's directory as a path to compare entries by: "" is the root of
// the current drive and "c:" the root of C:.
static void IdentityPath(const char* directory, char* out, size_t outSize)
{
    size_t length = strlen(directory);
    snprintf(out, outSize, "%s%s", directory, length == 0 || (length == 2 && directory[1] == ':') ? "\\" : "");
}

static int LeadsBackUp(const SearchWalker* walker, const char* directory)
{
    for (int d = 0; d <= walker->depth; ++d) {
        char ancestor[LongPathSize + 2];
        IdentityPath(walker->levels[d].directory, ancestor, sizeof ancestor);
        if (SameEntry(ancestor, directory))
            return 1;
    }
    return 0;
}

void SearchStart(SearchWalker* walker, const char* root, const char* pattern, int subdirectories)
{
    walker->depth = -1;
    walker->subdirectories = subdirectories;
    snprintf(walker->pattern, sizeof walker->pattern, "%s", pattern);
    EnterLevel(walker, root);
}

static void LeaveLevel(SearchWalker* walker)
{
    SearchLevel* level = &walker->levels[walker->depth];
    if (level->phase == 1 || level->phase == 3)
        FindEndEntries(&level->find);
    --walker->depth;
}

void SearchStop(SearchWalker* walker)
{
    while (walker->depth >= 0)
        LeaveLevel(walker);
}

int SearchStep(SearchWalker* walker, char* hit, size_t hitSize)
{
    if (walker->depth < 0)
        return -1;
    SearchLevel* level = &walker->levels[walker->depth];
    DirEntry entry;
    int more;
    if (level->phase == 0 || level->phase == 2) {
        char pattern[LongPathSize + 8];
        snprintf(pattern, sizeof pattern, "%s\\*.*", level->directory);
        more = FindFirstName(pattern, AttrDirectory, &level->find, &entry);
        ++level->phase;
    } else {
        more = FindNextEntry(&level->find, &entry);
    }

    if (!more) {
        // The search of this phase has ended and closed itself.
        if (level->phase == 1 && walker->subdirectories && level->sawDirectory) {
            level->phase = 2;
            return 0;
        }
        level->phase = 0;
        --walker->depth;
        return 0;
    }

    int isDirectory = (entry.attrib & AttrDirectory) != 0;
    if (level->phase == 1) {
        if (isDirectory) {
            if (entry.name[0] != '.')
                level->sawDirectory = 1;
            return 0;
        }
        if (!MatchPattern(walker->pattern, entry.name))
            return 0;
        char name[EntryNameSize];
        snprintf(name, sizeof name, "%s", entry.name);
        LowerText(name);
        int length = snprintf(hit, hitSize, "%s\\%s", level->directory, name);
        return length >= 0 && (size_t)length < hitSize ? 1 : 0;
    }
    if (isDirectory && entry.name[0] != '.') {
        char below[LongPathSize + EntryNameSize];
        snprintf(below, sizeof below, "%s\\%s", level->directory, entry.name);
        // A link is followed (the platform may show whole directories as
        // links), unless it leads back to a directory the search is in:
        // that would repeat the hits below it at every level, and two such
        // links would double them at each.
        if (FoundIsLink(&level->find) && LeadsBackUp(walker, below))
            return 0;
        // Deeper than the table, or too long: that directory is not searched.
        EnterLevel(walker, below);
    }
    return 0;
}

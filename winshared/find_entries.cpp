// Directory enumeration with DOS results on top of FindFirstFile.
#include "winshared/winshared.h"

#include <cstring>

static int ConvertEntry(const WIN32_FIND_DATAA* data, int withTimes, DirEntry* entry)
{
    // Lists show 8.3 names: the alias where the platform made one.
    const char* name = data->cAlternateFileName[0] ? data->cAlternateFileName : data->cFileName;
    size_t length = strlen(name);
    if (length == 0 || length >= sizeof entry->name)
        return 0;
    memcpy(entry->name, name, length + 1);
    entry->attrib = (uint8_t)(data->dwFileAttributes & 0x3F);
    if (data->nFileSizeHigh != 0 || data->nFileSizeLow > 0x7FFFFFFFu)
        entry->size = 0x7FFFFFFF;
    else
        entry->size = (int32_t)data->nFileSizeLow;
    FILETIME local;
    WORD date = 0, time = 0;
    if (!withTimes) {
        entry->date = 0;
        entry->time = 0;
        return 1;
    }
    if (!FileTimeToLocalFileTime(&data->ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &date, &time)) {
        // Outside the DOS range of 1980..2107: the nearest end of it.
        SYSTEMTIME st;
        int late = FileTimeToSystemTime(&data->ftLastWriteTime, &st) && st.wYear > 2107;
        date = late ? PackDosDate(2107, 12, 31) : PackDosDate(1980, 1, 1);
        time = late ? PackDosTime(23, 59, 58) : 0;
    }
    entry->date = date;
    entry->time = time;
    return 1;
}

// A host's name may hold a backslash or a slash, which in a path separate
// directories: "..\a.txt" would name a.txt of the parent, so that a walk
// deleted or wrote outside its tree. Such an entry goes by the 8.3 alias
// the platform made for it, or, when that holds one too, is passed over.
static int UsableName(WIN32_FIND_DATAA* data)
{
    if (strpbrk(data->cFileName, "\\/") == nullptr)
        return 1;
    if (data->cAlternateFileName[0] == 0 || strpbrk(data->cAlternateFileName, "\\/") != nullptr)
        return 0;
    lstrcpynA(data->cFileName, data->cAlternateFileName, sizeof data->cFileName);
    return 1;
}

static int TakeIfMatching(EntryFind* find, DirEntry* entry)
{
    return UsableName(&find->data) && AttributeMatches(find->data.dwFileAttributes & 0x3F, find->mask) &&
           ConvertEntry(&find->data, find->withTimes, entry);
}

int FindFirstEntry(const char* pattern, unsigned mask, EntryFind* find, DirEntry* entry)
{
    find->withTimes = 1;
    find->mask = mask;
    find->handle = FindFirstFileA(pattern, &find->data);
    if (find->handle == INVALID_HANDLE_VALUE)
        return 0;
    if (TakeIfMatching(find, entry))
        return 1;
    return FindNextEntry(find, entry);
}

int FindFirstName(const char* pattern, unsigned mask, EntryFind* find, DirEntry* entry)
{
    find->withTimes = 0;
    find->mask = mask;
    find->handle = FindFirstFileA(pattern, &find->data);
    if (find->handle == INVALID_HANDLE_VALUE)
        return 0;
    if (TakeIfMatching(find, entry))
        return 1;
    return FindNextEntry(find, entry);
}

int FindNextEntry(EntryFind* find, DirEntry* entry)
{
    if (find->handle == INVALID_HANDLE_VALUE)
        return 0;
    while (FindNextFileA(find->handle, &find->data))
        if (TakeIfMatching(find, entry))
            return 1;
    FindEndEntries(find);
    return 0;
}

void FindEndEntries(EntryFind* find)
{
    if (find->handle != INVALID_HANDLE_VALUE)
        FindClose(find->handle);
    find->handle = INVALID_HANDLE_VALUE;
}

const char* FoundName(const EntryFind* find)
{
    return find->data.cFileName;
}

int FoundIsLink(const EntryFind* find)
{
    return (find->data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

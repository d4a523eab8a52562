// The summary of a directory and its three texts.
#include "winshared/listing_logic.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// A DirectorySummary is cleared first, then gathers one entry at a time, and is finally printed
// into texts cut to the caller's buffers. The disk figures are not computed here: they stay zero
// unless the caller fills them in before the texts are made.
void SummaryStart(DirectorySummary* summary)
{
    memset(summary, 0, sizeof *summary);
}

void SummaryAddEntry(DirectorySummary* summary, const DirEntry* entry)
{
    if (entry->attrib & AttrDirectory) {
        // "." and ".." are not subdirectories; a root has neither.
        if (strcmp(entry->name, ".") != 0 && strcmp(entry->name, "..") != 0)
            ++summary->subdirectories;
    } else {
        ++summary->files;
    }
    // Adding in 64 bits lets the sum pass the 32-bit limit before it is held there: 2147483600
    // plus 100 gives 2147483647. A negative size counts as zero.
    int64_t total = (int64_t)summary->bytes + (entry->size > 0 ? entry->size : 0);
    summary->bytes = total > INT32_MAX ? INT32_MAX : (int32_t)total;
}

void SummaryPattern(const char* path, char* pattern, size_t patternSize)
{
    // "c:\" gives "c:\*.*", and "c:\dos" gives "c:\dos\*.*".
    snprintf(pattern, patternSize, "%s%s*.*", path, strlen(path) > 3 ? "\\" : "");
}

void SummaryPaneLine1(const DirectorySummary* summary, char* text, size_t textSize)
{
    snprintf(text, textSize, "%d File(s) %d Dir(s) -%7ld Bytes", (int)summary->files, (int)summary->subdirectories,
             (long)summary->bytes);
}

void SummaryPaneLine2(const DirectorySummary* summary, char* text, size_t textSize)
{
    // A KB is 1000 bytes here, rounded down: 1999 bytes show as 1.
    snprintf(text, textSize, "%lld KB Free", (long long)(summary->freeBytes / 1000));
}

void SummaryStatisticsText(const DirectorySummary* summary, char* text, size_t textSize)
{
    snprintf(text, textSize,
             "\n Number of Files in Directory     :\t%d File(s) \n\n Number of SubDirs in Directory:\t%d Subdir(s) "
             "\n\n Number of Bytes in Directory   :\t%ld Bytes \n\n Number of KBs Free on Disk\t :\t%lld KB \n\n Size "
             "of Disk in KBs (Total)\t :\t%lld KB",
             (int)summary->files, (int)summary->subdirectories, (long)summary->bytes,
             (long long)(summary->freeBytes / 1000), (long long)(summary->diskBytes / 1000));
}

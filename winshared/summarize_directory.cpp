// The summary of a directory: counts and bytes of its entries, free and
// total space of its drive, and the texts that show them.
#include "winshared/winshared.h"

int SummarizeDirectory(const char* path, char driveLetter, DirectorySummary* summary, SummaryTexts* texts)
{
    SummaryStart(summary);
    char pattern[ListPathSize + 8];
    SummaryPattern(path, pattern, sizeof pattern);
    EntryFind find;
    DirEntry entry;
    for (int more = FindFirstEntry(pattern, AttrDirectory, &find, &entry); more; more = FindNextEntry(&find, &entry))
        SummaryAddEntry(summary, &entry);

    char root[4] = {driveLetter, ':', '\\', 0};
    ULARGE_INTEGER available, total, totalFree;
    int ok = GetDiskFreeSpaceExA(root, &available, &total, &totalFree) ? 1 : 0;
    if (ok) {
        summary->freeBytes = available.QuadPart;
        summary->diskBytes = total.QuadPart;
    }
    SummaryPaneLine1(summary, texts->line1, sizeof texts->line1);
    SummaryPaneLine2(summary, texts->line2, sizeof texts->line2);
    SummaryStatisticsText(summary, texts->statistics, sizeof texts->statistics);
    return ok;
}

// The lines of a file list and the DOS date and time they show.
#include "winshared/listing_logic.h"

#include <cstdio>
#include <cstring>

// The eight long-form layouts: directory or file, day below 10 or not,
// minutes below 10 or not. "0%d" gives the leading zero.
static const char* const DirectoryFormats[4] = {
    "%-s %s %2d-0%d-%2d %2d:0%d%s",
    "%-s %s %2d-0%d-%2d %2d:%2d%s",
    "%-s %s %2d-%2d-%2d %2d:0%d%s",
    "%-s %s %2d-%2d-%2d %2d:%2d%s",
};
// The order must match `variant` in FormatFileLine. The size takes seven columns, as wide as the
// blanks passed for a directory, so the dates line up.
static const char* const FileFormats[4] = {
    "%-s %7ld %2d-0%d-%2d %2d:0%d%s",
    "%-s %7ld %2d-0%d-%2d %2d:%2d%s",
    "%-s %7ld %2d-%2d-%2d %2d:0%d%s",
    "%-s %7ld %2d-%2d-%2d %2d:%2d%s",
};

// The length is bounded, so a name without a NUL in its field is still read safely within it.
static void LowerName(const DirEntry* entry, char* name)
{
    size_t length = strnlen(entry->name, EntryNameSize - 1);
    memcpy(name, entry->name, length);
    name[length] = 0;
    LowerText(name);
}

void FormatFileLine(const DirEntry* entry, int form, char* text, size_t textSize)
{
    char name[EntryNameSize];
    LowerName(entry, name);
    if (form != LongForm) {
        snprintf(text, textSize, "%s", name);
        return;
    }
    char padded[EntryNameSize + 1];
    // Padding happens here because "%-s" in the layouts has no width.
    snprintf(padded, sizeof padded, "%-13s", name);

    // The date packs year, month and day in 7, 4 and 5 bits: 6823 gives month 5, day 7, year 93.
    int month = (entry->date >> 5) & 15;
    int day = entry->date & 31;
    int year = (entry->date >> 9) + 80;
    int hour = entry->time >> 11;
    int minute = (entry->time >> 5) & 63;
    // Chosen before the hour is reduced to 12-hour form: 0 becomes 12 am, 12 stays 12 pm and 13
    // becomes 1 pm.
    const char* half = hour >= 12 ? "pm" : "am";
    if (hour > 12)
        hour -= 12;
    if (hour == 0)
        hour = 12;
    // Day 7 and minute 30 give 0 + 1, the layout with a zero before the day only.
    int variant = (day < 10 ? 0 : 2) + (minute < 10 ? 0 : 1);
    if (entry->attrib & AttrDirectory)
        snprintf(text, textSize, DirectoryFormats[variant], padded, "       ", month, day, year, hour, minute, half);
    else
        snprintf(text, textSize, FileFormats[variant], padded, (long)entry->size, month, day, year, hour, minute, half);
}

int FileLineFromEntry(const DirEntry* entry, int form, FileLine* line)
{
    char text[LineTextSize];
    FormatFileLine(entry, form, text, sizeof text);
    // The directory's own entry gets no line. The second test catches the long form, where the
    // name is followed by padding.
    if (strcmp(text, ".") == 0 || strncmp(text, ". ", 2) == 0)
        return 0;
    // The text is already in lower case, so "SETUP.EXE" matches ".exe" too.
    if (entry->attrib & AttrDirectory)
        line->icon = (int16_t)(strstr(text, "..") ? IconParent : IconSubdirectory);
    else if (strstr(text, ".exe") || strstr(text, ".com") || strstr(text, ".bat"))
        line->icon = IconProgram;
    else
        line->icon = IconFile;
    // The parent's line holds two blanks in either form, leaving the icon to identify it.
    if (strcmp(entry->name, "..") == 0)
        memcpy(line->text, "  ", 3);
    else
        memcpy(line->text, text, strlen(text) + 1);
    line->level = 1;
    return 1;
}

uint16_t PackDosDate(int year, int month, int day)
{
    // Seven bits hold 1980 to 2107; years outside become the first or last day of that range.
    if (year < 1980)
        return (uint16_t)((1 << 5) | 1);
    if (year > 2107)
        return (uint16_t)((127 << 9) | (12 << 5) | 31);
    return (uint16_t)(((year - 1980) << 9) | (month << 5) | day);
}

uint16_t PackDosTime(int hour, int minute, int second)
{
    // Seconds are kept in steps of two, so 14:05:59 packs as 28672 + 160 + 29 = 28861.
    return (uint16_t)((hour << 11) | (minute << 5) | (second / 2));
}

#include "desktop/filemgr/listing_line.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int extensionColumn = 9;
constexpr int sizeColumn = 13;
constexpr int sizeWidth = 11;
constexpr int dateColumn = 24;
constexpr int flagsColumn = 42;

// Name part from column 0, extension from column 9; "." and ".." are
// names of their own.
void putName(const char* name, char* line) {
    std::memset(line, ' ', sizeColumn);
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
        std::memcpy(line, name, std::strlen(name));
        return;
    }
    int column = 0;
    const char* p = name;
    for (; *p && *p != '.' && column < 8; ++p) line[column++] = *p;
    while (*p && *p != '.') ++p;
    if (*p == '.') ++p;
    for (column = extensionColumn; *p && column < extensionColumn + 3; ++p) line[column++] = *p;
}

// "%9ld  " as the line's layout has it; a size of ten digits takes one of
// the two blanks, so the columns after it stay where they are.
void putSize(const DosFindData& found, char* line) {
    char text[24];
    if (found.attr & dosAttrDirectory) {
        std::snprintf(text, sizeof text, "%-11s", "<DIR>");
    } else {
        long size = static_cast<long>(found.size & 0x7FFFFFFFu);
        int length = std::snprintf(text, sizeof text, "%9ld  ", size);
        if (length > sizeWidth) std::snprintf(text, sizeof text, "%10ld ", size);
    }
    std::memcpy(line + sizeColumn, text, sizeWidth);
}

void putDateAndTime(const DosFindData& found, char* line) {
    uint16_t date = found.date;
    uint16_t time = found.time;
    int hours = dosTimeHours(time);
    int shownHours = hours % 12 == 0 ? 12 : hours % 12;
    char text[40];
    std::snprintf(text, sizeof text, "%.2d-%.2d-%.2d  %2d:%.2d%c  ", dosDateMonth(date) % 100,
                  dosDateDay(date) % 100, (dosDateYear(date) - 1900) % 100, shownHours % 100,
                  dosTimeMinutes(time) % 100, hours < 12 ? 'a' : 'p');
    std::memcpy(line + dateColumn, text, flagsColumn - dateColumn);
}

}  // namespace

void formatListingLine(const DosFindData& found, char (&line)[listingLineLength + 1]) {
    putName(found.name, line);
    putSize(found, line);
    putDateAndTime(found, line);
    uint8_t attributes = found.attr;
    line[flagsColumn] = attributes & dosAttrArchive ? 'a' : ' ';
    line[flagsColumn + 1] = attributes & dosAttrSystem ? 's' : ' ';
    line[flagsColumn + 2] = attributes & dosAttrHidden ? 'h' : ' ';
    line[flagsColumn + 3] = attributes & dosAttrReadOnly ? 'r' : ' ';
    line[listingLineLength] = 0;
}

void shortName(const char* line, char (&name)[13]) {
    int length = 0;
    bool afterBlanks = false;
    bool dotPlaced = false;
    for (int column = 0; column < sizeColumn && line[column]; ++column) {
        char c = line[column];
        if (c == ' ') {
            afterBlanks = length > 0;
            continue;
        }
        if (afterBlanks && !dotPlaced && length < 12) {
            name[length++] = '.';
            dotPlaced = true;
        }
        afterBlanks = false;
        if (length < 12) name[length++] = c;
    }
    name[length] = 0;
}

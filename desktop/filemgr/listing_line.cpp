#include "desktop/filemgr/listing_line.h"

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

// Right-aligned decimal digits of value in [at, at + width); no room is
// checked (the callers' widths hold their values).
void putNumber(char* line, int at, int width, long value, char pad) {
    for (int i = at + width - 1; i >= at; --i) {
        line[i] = value > 0 || i == at + width - 1 ? static_cast<char>('0' + value % 10) : pad;
        value /= 10;
    }
}

// "%9ld  " as the line's layout has it; a size of ten digits takes one of
// the two blanks, so the columns after it stay where they are.
void putSize(const DosFindData& found, char* line) {
    std::memset(line + sizeColumn, ' ', sizeWidth);
    if (found.attr & dosAttrDirectory) {
        std::memcpy(line + sizeColumn, "<DIR>", 5);
        return;
    }
    long size = static_cast<long>(found.size & 0x7FFFFFFFu);
    if (size > 999999999) putNumber(line, sizeColumn, 10, size, ' ');
    else putNumber(line, sizeColumn, 9, size, ' ');
}

// "%.2d-%.2d-%.2d  %2d:%.2d%c  ": month, day, year, a 12-hour clock.
void putDateAndTime(const DosFindData& found, char* line) {
    uint16_t date = found.date;
    uint16_t time = found.time;
    int hours = dosTimeHours(time);
    int shownHours = hours % 12 == 0 ? 12 : hours % 12;
    char* at = line + dateColumn;
    std::memset(at, ' ', 18);
    at[2] = '-';
    at[5] = '-';
    at[12] = ':';
    putNumber(at, 0, 2, dosDateMonth(date) % 100, '0');
    putNumber(at, 3, 2, dosDateDay(date) % 100, '0');
    putNumber(at, 6, 2, (dosDateYear(date) - 1900) % 100, '0');
    putNumber(at, 10, 2, shownHours, ' ');
    putNumber(at, 13, 2, dosTimeMinutes(time) % 100, '0');
    at[15] = hours < 12 ? 'a' : 'p';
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

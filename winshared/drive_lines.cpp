// Drive classification and the text of a drive line.
#include "winshared/listing_logic.h"

#include <cstring>

// Turns what the platform reports about a drive into the text and data of one drive line. The
// type, the letter taken from a list entry and the stored label are worked out separately, in the
// forms BuildDriveText takes. The functions share no state. Stored labels carry a dot after the
// eighth character, which BuildDriveText leaves out again.
DriveType DriveTypeFromPlatform(int drive, unsigned platformAnswer, int cdromAnswer)
{
    if (drive > 25 || drive < 0)
        return -1;
    if ((platformAnswer == 3 || platformAnswer == 4) && cdromAnswer)
        return 5;
    if (platformAnswer > 6)
        return 1;
    return (DriveType)platformAnswer;
}

char ScratchDriveLetter(const char* entry)
{
    // The form is "[-c-]"; the length test comes first so that entry[4] can be read.
    if (entry == nullptr || strlen(entry) < 5 || entry[0] != '[' || entry[1] != '-')
        return 0;
    char letter = entry[2];
    if (letter >= 'A' && letter <= 'Z')
        letter = (char)(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z' || entry[3] != '-' || entry[4] != ']')
        return 0;
    return letter;
}

void StoredLabelFromVolumeName(const char* volumeName, char* stored, size_t storedSize)
{
    if (storedSize == 0)
        return;
    stored[0] = 0;
    // 13 bytes hold eight characters, the dot, three more and the NUL; a smaller buffer gets an
    // empty label.
    if (volumeName == nullptr || storedSize < 13)
        return;
    size_t length = strlen(volumeName);
    if (length <= 8) {
        memcpy(stored, volumeName, length + 1);
        return;
    }
    memcpy(stored, volumeName, 8);
    stored[8] = '.';
    // At most three characters follow the dot: "BACKUPDISK99" is stored as "BACKUPDI.SK9".
    size_t rest = length - 8 > 3 ? 3 : length - 8;
    memcpy(stored + 9, volumeName + 8, rest);
    stored[9 + rest] = 0;
}

// Adds at most `count` characters and silently stops when only the NUL still fits; `text` must
// already be terminated.
static void Append(char* text, size_t size, const char* tail, size_t count)
{
    size_t length = strlen(text);
    while (count > 0 && *tail && length + 1 < size) {
        text[length++] = *tail++;
        --count;
    }
    text[length] = 0;
}

// `letter` must be lower case, since the drive number is its distance from 'a': 'c' gives 2.
void BuildDriveText(char letter, DriveType type, const char* storedLabel, const char* networkName, DriveLine* line)
{
    // Built in a wider buffer, then cut: the label and network name may
    // run past the 13 characters of the line.
    char text[96];
    text[0] = letter;
    memcpy(text + 1, ":  ", 4);
    if (type == 3 && storedLabel != nullptr && storedLabel[0]) {
        char label[EntryNameSize];
        strncpy(label, storedLabel, sizeof label - 1);
        // strncpy writes no NUL when the source fills the buffer.
        label[sizeof label - 1] = 0;
        LowerText(label);
        Append(text, sizeof text, label, 8);
        if (strlen(label) > 8 && label[8] == '.')
            Append(text, sizeof text, label + 9, 3);
    } else if (type == 4 && networkName != nullptr && networkName[0]) {
        char name[64];
        strncpy(name, networkName, sizeof name - 1);
        name[sizeof name - 1] = 0;
        LowerText(name);
        Append(text, sizeof text, name, sizeof name);
    }
    text[DriveTextLimit] = 0;
    memcpy(line->text, text, strlen(text) + 1);
    line->drive = (int16_t)(letter - 'a');
    line->type = type;
}

// The drive table from the environment. Defaults: C: is the home
// directory, Z: is "/". VESK_DRIVES adds or overrides drives:
//   X=/host/dir[,floppy][,remote][,label=NAME][,size=N]   a drive
//                                        (size: a diskette of N bytes, or NK, NM)
//   X=                                            no drive X: (drops a default)
//   B=phantom                                     B: is a second letter for A:
// Entries are separated by ';'; host directories cannot hold ';' or ','.
#include "platform/dos/dos_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace vdos {

// Builds the drive table in layers: every slot is emptied, the defaults go in where their
// directories exist, then the setting's entries are applied from left to right, so a later entry
// for a letter replaces an earlier one. An entry with a path is parsed into a local record that
// reaches the table only once its whole text has been accepted. A phantom B: is merely noted
// during the pass and filled in from A: at the end. The first bad entry ends the work with a
// message and -1, and the table then still holds what the earlier entries did.
static void complain(char* error, size_t errorSize, const char* entry, size_t entryLength,
                     const char* problem) {
    // The entry is a slice of the whole setting with no zero of its own, hence the explicit length
    // in the format.
    if (error && errorSize)
        snprintf(error, errorSize, "VESK_DRIVES: \"%.*s\" %s", static_cast<int>(entryLength), entry, problem);
}

// Only the first byte of each string is cleared, and currentHost is left alone, so setRoot has to
// end that one itself when it fills an uninitialised record.
void clearDrive(Drive* drive) {
    drive->present = drive->removable = drive->remote = drive->phantom = false;
    drive->label[0] = 0;
    drive->capacity = 0;
    drive->currentDir[0] = 0;
    drive->hostRoot[0] = 0;
}

// Both checks come before the first write to the drive: on false it is exactly as it was, which
// lets a default with no directory stay an empty slot.
static bool setRoot(Drive* drive, const char* path) {
    char real[PATH_MAX];
    // Resolves links and drops trailing slashes, which gives the canonical form hostRoot must
    // have.
    if (!realpath(path, real)) return false;
    struct stat st;
    if (stat(real, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    clearDrive(drive);
    drive->currentHost[0] = 0;
    drive->present = true;
    snprintf(drive->hostRoot, sizeof drive->hostRoot, "%s", real);
    return true;
}

// "360K", "1440K", "1M" or a byte count; false when it is none of these.
static bool readCapacity(const char* text, size_t length, uint64_t* capacity) {
    uint64_t value = 0;
    size_t i = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        // Checked after every digit, so value is at most 2^32 before the next step and neither the
        // multiplication by 10 nor the later one by 1024 * 1024 can overflow 64 bits.
        if (value > (uint64_t{1} << 32)) return false;
    }
    if (i == 0) return false;
    // A unit letter counts only as the very last character. "1440K" stops at i = 4 with length 5
    // and gives 1474560; "1.44M" stops at the dot and is refused.
    if (i + 1 == length && (text[i] == 'K' || text[i] == 'k')) value *= 1024;
    else if (i + 1 == length && (text[i] == 'M' || text[i] == 'm')) value *= 1024 * 1024;
    else if (i != length) return false;
    // The limit is applied again after scaling: 4096M is exactly 2^32 and passes, 4097M does not.
    if (value == 0 || value > (uint64_t{1} << 32)) return false;
    *capacity = value;
    return true;
}

static bool readLabel(const char* text, size_t length, char* label) {
    // Eleven characters and the zero fill Drive::label exactly.
    if (length == 0 || length > 11) return false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!isDosNameChar(c)) return false;
        label[i] = upperAscii(static_cast<char>(c));
    }
    label[length] = 0;
    return true;
}

// One "X=..." entry. 0, or -1 after writing the message.
static int readEntry(const char* entry, size_t length, Drive* table, bool* phantomB, char* error,
                     size_t errorSize) {
    const char* equals = static_cast<const char*>(memchr(entry, '=', length));
    if (!equals) {
        complain(error, errorSize, entry, length, "needs the form X=/host/dir");
        return -1;
    }
    char letter = upperAscii(entry[0]);
    // The '=' must be the second character, which also makes length - 2 below the exact length of
    // the value, never negative.
    if (equals != entry + 1 || letter < 'A' || letter > 'Z') {
        complain(error, errorSize, entry, length, "needs a drive letter A..Z before '='");
        return -1;
    }
    int d = letter - 'A';
    const char* value = equals + 1;
    size_t valueLength = length - 2;
    // Any later entry for B: cancels an earlier phantom, so "B=phantom;B=/x" ends with an ordinary
    // drive.
    if (d == 1) *phantomB = false;
    if (valueLength == 0) {
        clearDrive(&table[d]);
        return 0;
    }
    if (valueLength == 7 && strncasecmp(value, "phantom", 7) == 0) {
        if (d != 1) {
            complain(error, errorSize, entry, length, "names a phantom, which only B: can be");
            return -1;
        }
        clearDrive(&table[d]);
        *phantomB = true;
        return 0;
    }
    const char* comma = static_cast<const char*>(memchr(value, ',', valueLength));
    size_t pathLength = comma ? static_cast<size_t>(comma - value) : valueLength;
    char path[PATH_MAX];
    // A path as long as the buffer is refused too, because the zero needs a place.
    if (pathLength == 0 || value[0] != '/' || pathLength >= sizeof path) {
        complain(error, errorSize, entry, length, "needs an absolute host directory");
        return -1;
    }
    memcpy(path, value, pathLength);
    path[pathLength] = 0;
    // Starts uninitialised; setRoot gives it defined flags, label and capacity before the loop
    // below reads or changes them.
    Drive drive;
    if (!setRoot(&drive, path)) {
        complain(error, errorSize, entry, length, "names no existing host directory");
        return -1;
    }
    const char* end = value + valueLength;
    // A single trailing comma leaves nothing to parse and is accepted, while an empty flag between
    // two commas has length 0 and falls through to the unknown flag message.
    for (const char* flag = comma ? comma + 1 : end; flag < end;) {
        const char* next = static_cast<const char*>(memchr(flag, ',', static_cast<size_t>(end - flag)));
        if (!next) next = end;
        size_t flagLength = static_cast<size_t>(next - flag);
        if (flagLength == 6 && strncasecmp(flag, "floppy", 6) == 0) {
            drive.removable = true;
        } else if (flagLength == 6 && strncasecmp(flag, "remote", 6) == 0) {
            drive.remote = true;
        } else if (flagLength >= 6 && strncasecmp(flag, "label=", 6) == 0) {
            if (!readLabel(flag + 6, flagLength - 6, drive.label)) {
                complain(error, errorSize, entry, length, "needs a label of 1 to 11 valid characters");
                return -1;
            }
        } else if (flagLength >= 5 && strncasecmp(flag, "size=", 5) == 0) {
            if (!readCapacity(flag + 5, flagLength - 5, &drive.capacity)) {
                complain(error, errorSize, entry, length, "needs a size such as size=360K or size=1440K");
                return -1;
            }
        } else {
            char problem[128];
            snprintf(problem, sizeof problem, "has an unknown flag \"%.*s\" (floppy, remote, label=NAME, size=N)",
                     static_cast<int>(flagLength < 40 ? flagLength : 40), flag);
            complain(error, errorSize, entry, length, problem);
            return -1;
        }
        flag = next + 1;
    }
    table[d] = drive;
    return 0;
}

int readDriveSetting(const char* setting, const char* home, Drive* table, char* error, size_t errorSize) {
    for (int d = 0; d < driveCount; ++d) clearDrive(&table[d]);
    // The result is ignored on purpose: without a usable home directory there is simply no C: by
    // default.
    if (home && home[0] == '/') setRoot(&table[2], home);
    setRoot(&table[25], "/");
    bool phantomB = false;
    const char* phantomEntry = "B=phantom";
    size_t phantomLength = 9;
    for (const char* p = setting ? setting : ""; *p;) {
        const char* end = strchr(p, ';');
        if (!end) end = p + strlen(p);
        const char* start = p;
        const char* stop = end;
        while (start < stop && (*start == ' ' || *start == '\t')) ++start;
        while (stop > start && (stop[-1] == ' ' || stop[-1] == '\t')) --stop;
        // Blank entries are skipped, so doubled or trailing semicolons do no harm, and readEntry
        // can rely on at least one character.
        if (stop > start) {
            if (readEntry(start, static_cast<size_t>(stop - start), table, &phantomB, error, errorSize) != 0)
                return -1;
            // phantomB stays true while entries for other letters are read, so the letter is
            // checked to keep the text for the message that of the B: entry.
            if (phantomB && upperAscii(start[0]) == 'B') {
                phantomEntry = start;
                phantomLength = static_cast<size_t>(stop - start);
            }
        }
        p = *end ? end + 1 : end;
    }
    // Waits until all entries are read, so A: may be defined after B=phantom or replaced later,
    // and B: still copies its final state.
    if (phantomB) {
        if (!table[0].present) {
            complain(error, errorSize, phantomEntry, phantomLength, "needs a floppy drive A: to stand for");
            return -1;
        }
        // The copy carries A:'s host root, label and capacity; removable is then set even when A:
        // was given without the floppy flag.
        table[1] = table[0];
        table[1].phantom = true;
        table[1].removable = true;
    }
    bool any = false;
    for (int d = 0; d < driveCount; ++d) any = any || table[d].present;
    // Reached when the defaults are dropped and nothing replaces them, as with "C=;Z=".
    if (!any) {
        if (error && errorSize) snprintf(error, errorSize, "VESK_DRIVES: \"%s\" leaves no drive", setting);
        return -1;
    }
    return 0;
}

}  // namespace vdos

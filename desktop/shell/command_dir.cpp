// DIR: a directory's entries as the file manager lists them, or five
// names to a line with /W, paged with /P, then the totals.
#include "desktop/shell/shell_commands.h"

#include "console/file_guard.h"
#include "console/guarded_files.h"
#include "console/paths.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/filemgr/listing_line.h"
#include "desktop/shell/file_loop.h"
#include "desktop/shell/path_resolution.h"
#include "desktop/shell/shell_output.h"
#include "desktop/shell/shell_state.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Each long-form line is cut to this many characters.
constexpr int listedLineLength = 40;
constexpr int wideColumns = 5;
// A 12-character name in brackets takes 14 columns, which leaves at least two blanks between
// items.
constexpr int wideColumnWidth = 16;
constexpr uint8_t dirAttributes = dosAttrReadOnly | dosAttrArchive | dosAttrDirectory;

struct DirOptions {
    bool wide, paged;
    const char* path;
};

// 0, or 1 after printing why the command stops.
int readOptions(int count, char** tokens, DirOptions* options) {
    options->wide = options->paged = false;
    options->path = nullptr;
    // At most both switches and one path; a repeated switch or a second path is refused in the
    // loop below.
    if (count - 1 > 3) {
        printTooMany("aborting");
        return 1;
    }
    for (int i = 1; i < count; i++) {
        const char* t = tokens[i];
        bool* option = std::strcmp(t, "/W") == 0 ? &options->wide : std::strcmp(t, "/P") == 0 ? &options->paged : nullptr;
        if (option != nullptr) {
            if (*option) {
                printTooMany("aborting");
                return 1;
            }
            *option = true;
            continue;
        }
        if (options->path != nullptr) {
            printTooMany("aborting");
            return 1;
        }
        // Both known switches were taken out above, so whatever still starts with a slash is an
        // error.
        if (invalidSwitch(t)) return 1;
        options->path = t;
    }
    return 0;
}

// Printing a line of the listing: with /P the pause comes first. True
// when Ctrl-C at a pause ends the command.
bool listLine(bool paged, const char* text) {
    if (paged && shellPagePause()) return true;
    shellPrintLine(text);
    return false;
}

// Looks for the volume label in the root directory of the drive. The placeholder text stays when
// the search fails or the entry found lacks the volume attribute.
void volumeLine(char drive, char* out, int size) {
    char pattern[8];
    std::snprintf(pattern, sizeof pattern, "%c:\\*.*", drive);
    char label[16] = "<Undefined>";
    DosFindData found;
    if (guardedFindFirst(pattern, &found, dosAttrVolume) == 0 && (found.attr & dosAttrVolume)) {
        int n = 0;
        // A label comes back in the form of a file name, so its dot is dropped: "MYVOLUME.LAB"
        // reads MYVOLUMELAB.
        for (const char* p = found.name; *p != 0 && n < 12; p++)
            if (*p != '.') label[n++] = *p;
        label[n] = 0;
    }
    std::snprintf(out, static_cast<size_t>(size), " Volume in drive %c is %s", drive, label);
}

// Takes the letter from the path when it has one, else the current drive, which dosGetDrive counts
// from 0 for A.
char driveOf(const char* directory) {
    if (std::isalpha(static_cast<unsigned char>(directory[0])) && directory[1] == ':')
        return static_cast<char>(std::toupper(static_cast<unsigned char>(directory[0])));
    return static_cast<char>('A' + dosGetDrive());
}

// The name part DIR searches: a bare name looks for NAME.*.
void searchName(const char* name, char* out, int size) {
    if (name[0] == 0) {
        std::snprintf(out, static_cast<size_t>(size), "*.*");
    } else if (std::strchr(name, '.') == nullptr && !isReservedDeviceName(name)) {
        // "README" is searched as "README.*", while "A.TXT" and device names are used as they
        // stand.
        std::snprintf(out, static_cast<size_t>(size), "%s.*", name);
    } else {
        std::snprintf(out, static_cast<size_t>(size), "%s", name);
    }
}

}  // namespace

void commandDirectory(int count, char** tokens) {
    DirOptions options;
    if (readOptions(count, tokens, &options) != 0) return;
    ResolvedPath resolved;
    resolvePath(options.path != nullptr ? options.path : Settings->ShellWorkingDirectory, &resolved);
    // The shell's own directory is made current before the search. It must come before driveOf,
    // which falls back on the current drive.
    changeDriveAndDirectory(Settings->ShellWorkingDirectory);
    removeBackslash(resolved.directory);
    char name[dosMaxPath + 4];
    searchName(resolved.name, name, sizeof name);
    char pattern[2 * dosMaxPath + 8];
    joinPath(resolved.directory, name, pattern, sizeof pattern);
    char drive = driveOf(resolved.directory);

    // Lines are counted afresh for each listing, so that the first page is a full one.
    PageCounter = 0;
    shellPrintLine("");
    char line[shellLineWidth * 2];
    volumeLine(drive, line, sizeof line);
    if (listLine(options.paged, line)) return;
    std::snprintf(line, sizeof line, " Directory of %s", resolved.directory);
    if (listLine(options.paged, line) || listLine(options.paged, "")) return;

    int entries = 0;
    int64_t bytes = 0;
    // One row of five 16-character items, 80 characters and a NUL.
    char wide[wideColumns * wideColumnWidth + 1] = "";
    int wideUsed = 0;
    FileLoop loop = {};
    while (nextMatchingFile(&loop, pattern, dirAttributes)) {
        entries++;
        bytes += loop.found.size;
        if (options.wide) {
            char item[wideColumnWidth + 8];
            if (loop.found.attr & dosAttrDirectory) {
                char bracketed[16];
                std::snprintf(bracketed, sizeof bracketed, "[%s]", loop.found.name);
                std::snprintf(item, sizeof item, "%-16s", bracketed);
            } else {
                std::snprintf(item, sizeof item, "%-16s", loop.found.name);
            }
            // The format pads to at least 16 characters and exactly 16 are copied, without a NUL,
            // so items sit side by side.
            std::memcpy(wide + wideUsed * wideColumnWidth, item, wideColumnWidth);
            // Ends the row after each item, so that an unfinished row can be printed as it is. The
            // third item goes to offset 32 and the NUL to 48.
            wide[++wideUsed * wideColumnWidth] = 0;
            if (wideUsed == wideColumns) {
                // Reset before printing, so that a full last row is not printed again after the
                // loop.
                wideUsed = 0;
                if (listLine(options.paged, wide)) return;
            }
        } else {
            char listing[listingLineLength + 1];
            formatListingLine(loop.found, listing);
            listing[listedLineLength] = 0;
            if (listLine(options.paged, listing)) return;
        }
        // With /P, Ctrl-C is noticed at the pauses; without it there are none, so the keyboard is
        // checked after each entry.
        if (!options.paged && shellBreakCheck()) return;
    }
    if (wideUsed > 0 && listLine(options.paged, wide)) return;
    // An empty result ends here, without the totals or the free space.
    if (entries == 0) {
        if (listLine(options.paged, "File not found") || listLine(options.paged, "")) return;
        return;
    }
    std::snprintf(line, sizeof line, "%9d file(s)%12lld bytes", entries, static_cast<long long>(bytes));
    if (listLine(options.paged, line)) return;
    DosDiskFree room;
    // dosDiskFree numbers drives from 1, so 'C' is passed as 3.
    if (dosDiskFree(drive - 'A' + 1, &room) == dosOk) {
        // The first factor is widened so that the whole product is 64-bit: 60000 clusters of 128
        // sectors of 512 bytes make 3932160000, more than a signed 32-bit int holds.
        uint64_t free = static_cast<uint64_t>(room.freeClusters) * room.sectorsPerCluster * room.bytesPerSector;
        // Width 29 is the 9 + 8 + 12 columns of the totals line, so both byte counts end in the
        // same column.
        std::snprintf(line, sizeof line, "%29llu bytes free", static_cast<unsigned long long>(free));
        listLine(options.paged, line);
    }
}

/*
 * Turns the text of a setup description into a SetupDescription in one forward pass, stopping at
 * the first line it refuses. ParseDescription cuts the text into trimmed lines, lets bracketed
 * headings choose the current section, and hands each other line to that section's reader. The
 * readers split a line into pieces that still point into the caller's text, check them, and copy
 * them into fixed-size fields, so the result outlives the text. They share a Reader, through which
 * a refusal and its line number reach the caller. Whether an item's files have a known directory
 * is left to CheckItemsPlaced, which needs the finished tables.
 */
#include "winsetup/setup_description.h"

#include <cstring>

namespace {

// Lines before the first heading (sectionNone) and under unknown headings (sectionIgnored) are
// skipped without a format check.
enum Section { sectionNone, sectionApps, sectionDirs, sectionFiles, sectionPmInfo, sectionIgnored };

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A piece of a line: start and length, trimmed of blanks and tabs.
struct Piece {
    // Not zero-terminated: string functions that look for a terminator would run on into the rest
    // of the description.
    const char* start;
    size_t length;
};

Piece Trimmed(const char* start, size_t length) {
    while (length > 0 && IsBlank(*start)) {
        start++;
        length--;
    }
    while (length > 0 && IsBlank(start[length - 1])) length--;
    return {start, length};
}

// Splits at every `separator` into at most `most` pieces; returns how many
// there are (most + 1 when there would be more).
int Split(Piece line, char separator, Piece* pieces, int most) {
    int count = 0;
    const char* start = line.start;
    const char* end = line.start + line.length;
    for (;;) {
        const char* stop = start;
        while (stop < end && *stop != separator) stop++;
        // Tested only once another piece is known to exist, so nothing is written past `pieces`.
        // With `most` 4, "a,b,c,d" gives 4, while "a,b,c,d," gives 5 because a trailing separator
        // starts one more, empty piece. An empty line counts as one empty piece.
        if (count == most) return most + 1;
        pieces[count++] = Trimmed(start, static_cast<size_t>(stop - start));
        if (stop == end) return count;
        start = stop + 1;
    }
}

// Copies a piece into a field of `size` bytes; 0 when it does not fit.
int CopyField(Piece piece, char* field, size_t size) {
    // Equal length is refused too, since the terminating zero needs a byte; the field is then left
    // as it was.
    if (piece.length >= size) return 0;
    std::memcpy(field, piece.start, piece.length);
    field[piece.length] = 0;
    return 1;
}

// The leading digits of a piece. `required`: at least one digit, and the
// piece holds nothing else; the value must fit `limit`.
int ReadNumber(Piece piece, bool required, uint32_t limit, uint32_t* value) {
    uint32_t number = 0;
    size_t i = 0;
    for (; i < piece.length && piece.start[i] >= '0' && piece.start[i] <= '9'; i++) {
        number = number * 10 + static_cast<uint32_t>(piece.start[i] - '0');
        // Checking after every digit keeps the product from wrapping: with limit 65535, "65536"
        // goes from 6553 to 65536 and is refused there.
        if (number > limit) return 0;
    }
    if (required && (i == 0 || i != piece.length)) return 0;
    *value = number;
    return 1;
}

// Whether a piece holds a double quote: no Program Manager command can
// carry one, so a value that goes into a command may not.
bool HoldsQuote(Piece piece) { return std::memchr(piece.start, '"', piece.length) != nullptr; }

struct Reader {
    SetupDescription* out;
    SetupProblem* problem;
    int line;
};

// Returns 0 so that a reader can refuse and leave in one statement. ReadDescription passes the
// refusal on as the number of the message to show.
int Refuse(Reader* r, int refusal) {
    r->problem->refusal = refusal;
    r->problem->line = r->line;
    return 0;
}

int ReadAppsLine(Reader* r, Piece line) {
    const char* equals = static_cast<const char*>(std::memchr(line.start, '=', line.length));
    if (equals == nullptr) return Refuse(r, refusedMalformedLine);
    Piece key = Trimmed(line.start, static_cast<size_t>(equals - line.start));
    Piece value = Trimmed(equals + 1, static_cast<size_t>(line.start + line.length - equals - 1));
    char name[maxDescriptionLine + 1];
    // The result needs no check: ParseDescription has already refused lines longer than
    // maxDescriptionLine, and the buffer is one byte larger than that.
    CopyField(key, name, sizeof name);
    SetupApps& apps = r->out->apps;
    if (SameTextCaseless(name, "AppName")) {
        if (!CopyField(value, apps.appName, sizeof apps.appName)) return Refuse(r, refusedTooLong);
    } else if (SameTextCaseless(name, "DefDir")) {
        // A directory that does not fit is not a refusal; the field keeps its earlier content.
        CopyField(value, apps.defDir, sizeof apps.defDir);
    } else if (SameTextCaseless(name, "SpaceNeeded")) {
        // Only read and kept: leading digits, as far as they go.
        uint32_t number = 0;
        for (size_t i = 0; i < value.length && value.start[i] >= '0' && value.start[i] <= '9'; i++)
            number = number * 10 + static_cast<uint32_t>(value.start[i] - '0');
        apps.spaceNeeded = number;
    } else if (SameTextCaseless(name, "DefPMGroup")) {
        Piece parts[2];
        apps.groupLine = r->line;
        int count = Split(value, ',', parts, 2);
        if (count > 2) return Refuse(r, refusedMalformedLine);
        // In "TOOLS.GRP,My Tools" the group file comes first and may be empty, in which case
        // FormatCreateGroup leaves it out; the name after the comma is required.
        if (count < 2 || parts[1].length == 0) return Refuse(r, refusedNoGroup);
        if (HoldsQuote(value)) return Refuse(r, refusedMalformedLine);
        if (!CopyField(parts[0], apps.groupFile, sizeof apps.groupFile) ||
            !CopyField(parts[1], apps.groupName, sizeof apps.groupName))
            return Refuse(r, refusedTooLong);
    }
    return 1;
}

int ReadDirsLine(Reader* r, Piece line) {
    // The path is everything after the first '='.
    const char* equals = static_cast<const char*>(std::memchr(line.start, '=', line.length));
    if (equals == nullptr) return Refuse(r, refusedMalformedLine);
    Piece key = Trimmed(line.start, static_cast<size_t>(equals - line.start));
    Piece path = Trimmed(equals + 1, static_cast<size_t>(line.start + line.length - equals - 1));
    uint32_t number = 0;
    if (!ReadNumber(key, true, 0xFFFF, &number) || HoldsQuote(path)) return Refuse(r, refusedMalformedLine);
    if (r->out->directoryCount == maxSetupDirectories) return Refuse(r, refusedTooMany);
    SetupDirectory& d = r->out->directories[r->out->directoryCount];
    if (!CopyField(path, d.path, sizeof d.path)) return Refuse(r, refusedTooLong);
    // Numbers may repeat: DirectoryOfFile takes the last directory with a given number, but the
    // first file entry with a given name.
    d.number = static_cast<uint16_t>(number);
    // Counted only after every field is stored, so a refused line never leaves a half-filled entry
    // within the count.
    r->out->directoryCount++;
    return 1;
}

int ReadFilesLine(Reader* r, Piece line) {
    Piece parts[5];
    if (Split(line, ',', parts, 5) != 5) return Refuse(r, refusedMalformedLine);
    uint32_t directory = 0, number = 0;
    if (!ReadNumber(parts[2], true, 0xFFFF, &directory) || !ReadNumber(parts[3], true, 0xFFFF, &number))
        return Refuse(r, refusedMalformedLine);
    // This is the name by which DirectoryOfFile finds the entry. Quotes are not checked here,
    // because commands take their file names from the items.
    if (parts[1].length == 0) return Refuse(r, refusedMalformedLine);
    if (r->out->fileCount == maxSetupFiles) return Refuse(r, refusedTooMany);
    SetupFile& f = r->out->files[r->out->fileCount];
    if (!CopyField(parts[0], f.name, sizeof f.name) || !CopyField(parts[1], f.file, sizeof f.file))
        return Refuse(r, refusedTooLong);
    f.directoryNumber = static_cast<uint16_t>(directory);
    f.number = static_cast<uint16_t>(number);
    f.flag = parts[4].length > 0 && (parts[4].start[0] == 'Y' || parts[4].start[0] == 'y');
    f.line = r->line;
    r->out->fileCount++;
    return 1;
}

int ReadPmInfoLine(Reader* r, Piece line) {
    Piece parts[4];
    int count = Split(line, ',', parts, 4);
    // Split leaves unused pieces unset, so parts[2] and parts[3] may be read only after `count`
    // shows they exist.
    if (count < 2 || count > 4 || parts[0].length == 0 || HoldsQuote(line)) return Refuse(r, refusedMalformedLine);
    uint32_t index = 0;
    if (count == 4 && parts[3].length > 0 && !ReadNumber(parts[3], true, 0xFFFF, &index))
        return Refuse(r, refusedMalformedLine);
    if (r->out->itemCount == maxSetupItems) return Refuse(r, refusedTooMany);
    SetupItem& item = r->out->items[r->out->itemCount];
    if (!CopyField(parts[0], item.programFile, sizeof item.programFile) ||
        !CopyField(parts[1], item.description, sizeof item.description))
        return Refuse(r, refusedTooLong);
    // An empty icon file makes IconFileOf fall back to the program file.
    item.iconFile[0] = 0;
    if (count >= 3 && !CopyField(parts[2], item.iconFile, sizeof item.iconFile)) return Refuse(r, refusedTooLong);
    item.iconIndex = static_cast<uint16_t>(index);
    item.line = r->line;
    r->out->itemCount++;
    return 1;
}

// Headings must match exactly, case included, unlike the keys under [Apps]: "[apps]" starts an
// ignored section.
Section SectionOf(Piece header) {
    static const struct {
        const char* text;
        Section section;
    } headers[] = {
        {"[Apps]", sectionApps}, {"[Dirs]", sectionDirs}, {"[Files]", sectionFiles}, {"[PM Info]", sectionPmInfo}};
    for (const auto& h : headers)
        if (std::strlen(h.text) == header.length && std::memcmp(h.text, header.start, header.length) == 0)
            return h.section;
    return sectionIgnored;
}

}  // namespace

bool SameTextCaseless(const char* a, const char* b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (; *a && *b; a++, b++)
        if (lower(*a) != lower(*b)) return false;
    // True only if both texts ended together, so "App" does not equal "AppName".
    return *a == *b;
}

int ParseDescription(const char* text, size_t length, SetupDescription* out, SetupProblem* problem) {
    // Sets the counts to zero and the texts to empty, which later code reads as not given.
    std::memset(out, 0, sizeof *out);
    problem->refusal = refusedNone;
    problem->line = 0;
    if (length > static_cast<size_t>(maxDescriptionBytes)) {
        problem->refusal = refusedTooLarge;
        return 0;
    }
    Reader r = {out, problem, 0};
    Section section = sectionNone;
    const char* end = text + length;
    for (const char* start = text; start < end;) {
        const char* stop = start;
        while (stop < end && *stop != '\n' && *stop != 0) stop++;
        size_t lineLength = static_cast<size_t>(stop - start);
        // Trimming does not remove a carriage return; left in place, it would make "[End]" six
        // characters long and unrecognised.
        if (lineLength > 0 && start[lineLength - 1] == '\r') lineLength--;
        // Blank and comment lines count too, so reported numbers agree with the file.
        r.line++;
        Piece line = Trimmed(start, lineLength);
        bool lastLine = stop == end || *stop == 0;
        start = lastLine ? end : stop + 1;
        if (line.length == 0 || line.start[0] == ';') continue;
        // Measured after trimming and after comments are passed over, but applied in ignored
        // sections as well.
        if (line.length > static_cast<size_t>(maxDescriptionLine)) return Refuse(&r, refusedTooLong);
        if (line.start[0] == '[') {
            // Nothing after this heading is read, though the group check below still runs.
            if (line.length == 5 && std::memcmp(line.start, "[End]", 5) == 0) break;
            section = SectionOf(line);
            continue;
        }
        int ok = 1;
        switch (section) {
        case sectionApps: ok = ReadAppsLine(&r, line); break;
        case sectionDirs: ok = ReadDirsLine(&r, line); break;
        case sectionFiles: ok = ReadFilesLine(&r, line); break;
        case sectionPmInfo: ok = ReadPmInfoLine(&r, line); break;
        default: break;
        }
        if (!ok) return 0;
    }
    if (out->apps.groupName[0] == 0) {
        problem->refusal = refusedNoGroup;
        problem->line = 0;
        return 0;
    }
    return 1;
}

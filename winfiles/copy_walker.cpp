// The walker that copies a directory tree: directories are created as
// they are found, files are copied with their dates and attributes.
#include "winfiles/walkers.h"

#include <cstring>

CopyWalker Copier;

// The walker's own copy buffer, one per program.
static char TreeBuffer[CopyBlockSize];

// Joins three parts into a buffer of LongPathSize bytes, ending zero included. When they do not
// fit it returns 0 and leaves the buffer untouched.
static int Compose(char* out, const char* a, const char* b, const char* c)
{
    size_t la = strlen(a), lb = strlen(b), lc = strlen(c);
    if (la + lb + lc + 1 > (size_t)LongPathSize)
        return 0;
    memcpy(out, a, la);
    memcpy(out + la, b, lb);
    memcpy(out + la + lb, c, lc + 1);
    return 1;
}

// A file name cannot contain '?', so a name that shows one would not lead back to the file; the
// name in the entry is used instead.
const char* WalkName(const FindRecord* record)
{
    const char* own = FoundName(&record->search);
    return strchr(own, '?') != nullptr ? record->entry.name : own;
}

// Copies until a read returns 0 bytes. On failure, failedRead tells the caller which side to name
// in its report.
int CopyContents(FileHandle source, FileHandle target, char* buffer, size_t bufferSize, int* failedRead)
{
    *failedRead = 0;
    for (;;) {
        long got = ReadBlock(source, buffer, bufferSize);
        if (got < 0) {
            *failedRead = 1;
            return 0;
        }
        if (got == 0)
            return 1;
        long done = 0;
        // A write may take only part of the block, so the rest is offered again; a count of 0 is a
        // failure, or the loop would never end.
        while (done < got) {
            long written = WriteBlock(target, buffer + done, (size_t)(got - done));
            if (written <= 0)
                return 0;
            done += written;
        }
    }
}

// Must succeed before CopyWalkerStep is called. The depth stays -1 until the roots fit, so
// stepping after a failed start returns 0 at once.
int CopyWalkerStart(CopyWalker* walker, const char* sourceRoot, const char* targetRoot, WalkReport* report)
{
    walker->report = report;
    walker->depth = -1;
    walker->first = 1;
    // The relative path begins and ends with a backslash throughout the walk: root "C:\A",
    // relative "\SUB\" and name "X.TXT" join to "C:\A\SUB\X.TXT".
    strcpy(walker->relative, "\\");
    if (!Compose(walker->sourceRoot, sourceRoot, "\\", "") || !Compose(walker->targetRoot, targetRoot, "\\", "")) {
        ReportProblem(report, "Path too long: %s\n", sourceRoot);
        return 0;
    }
    // The roots are kept without the backslash; the relative path has it.
    walker->sourceRoot[strlen(walker->sourceRoot) - 1] = 0;
    walker->targetRoot[strlen(walker->targetRoot) - 1] = 0;
    MakeDirectory(walker->targetRoot);
    walker->depth = 0;
    return 1;
}

// Opens the source before creating the target, so a source that cannot be opened leaves the target
// alone. Once the target is open, a failed copy or close deletes it.
int CopyOneFile(CopyWalker* walker, const FindRecord* record, const char* name)
{
    char source[LongPathSize], target[LongPathSize];
    if (!Compose(source, walker->sourceRoot, walker->relative, name)) {
        ReportProblem(walker->report, "Path too long: %s\n", name);
        return 0;
    }
    if (!Compose(target, walker->targetRoot, walker->relative, name)) {
        ReportProblem(walker->report, "Path too long: %s\n", source);
        return 0;
    }
    FileHandle in = OpenForReading(source);
    if (in == NoFile) {
        ReportProblem(walker->report, "Failed to open %s\n", source);
        return 0;
    }
    unsigned attrib = record->entry.attrib & (AttrReadOnly | AttrHidden | AttrSystem | AttrArchive);
    int replaced;
    FileHandle out = CreateForWriting(target, attrib, &replaced);
    if (out == NoFile) {
        CloseFile(in);
        ReportProblem(walker->report, "Failed to create %s\n", target);
        return 0;
    }
    // Every byte there is: the find record's size stops at 2 GB.
    int failedRead;
    if (!CopyContents(in, out, TreeBuffer, sizeof TreeBuffer, &failedRead)) {
        CloseFile(in);
        CloseFile(out);
        DeleteFileAt(target);
        ReportProblem(walker->report, failedRead ? "Unable to read %s\n" : "Unable to write %s\n",
                      failedRead ? source : target);
        return 0;
    }
    FileStamp stamp;
    // The stamp is set after the contents, since writing would change the file's time again. A
    // stamp that cannot be read is not reported.
    if (ReadStamp(in, &stamp))
        WriteStamp(out, &stamp);
    CloseFile(in);
    // Closing may be the point where a delayed write fails, so its failure counts as a failed
    // copy.
    if (!CloseFile(out)) {
        DeleteFileAt(target);
        ReportProblem(walker->report, "Unable to write %s\n", target);
        return 0;
    }
    // Hidden, system and archive came with a new file; read-only can only
    // come now, and a file without any attribute is made so explicitly.
    if (replaced || (attrib & AttrReadOnly) || attrib == 0)
        SetEntryAttributes(target, attrib);
    return 1;
}

// Handles one entry for each call and returns 1 while the walk goes on, 0 once the root directory
// is exhausted. Problems with single entries go to the report and do not stop the walk.
int CopyWalkerStep(CopyWalker* walker)
{
    if (walker->depth < 0)
        return 0;
    // Each level has its own search record, so a parent's search continues where it stopped when
    // the walk comes back up.
    FindRecord* record = &walker->stack[walker->depth];
    int more;
    if (walker->first) {
        walker->first = 0;
        char pattern[LongPathSize];
        if (!Compose(pattern, walker->sourceRoot, walker->relative, "*.*")) {
            ReportProblem(walker->report, "Path too long: %s\n", walker->relative);
            // A pattern that does not fit is treated like an empty directory: the walk goes back
            // up one level.
            more = 0;
        } else {
            more = FindFirstEntry(pattern, 0x37, &record->search, &record->entry);
        }
    } else {
        more = FindNextEntry(&record->search, &record->entry);
    }

    if (!more) {
        --walker->depth;
        if (walker->depth < 0)
            return 0;
        size_t length = strlen(walker->relative);
        // Drops the last directory: "\A\B\" loses its final backslash, then is cut after the one
        // before B, leaving "\A\".
        walker->relative[length - 1] = 0;
        strrchr(walker->relative, '\\')[1] = 0;
        return 1;
    }

    const char* name = WalkName(record);
    if (!(record->entry.attrib & AttrDirectory)) {
        CopyOneFile(walker, record, name);
        return 1;
    }
    // Entering these would walk the same directory again or climb out of the tree.
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return 1;
    char source[LongPathSize], target[LongPathSize];
    if (!Compose(source, walker->sourceRoot, walker->relative, name) ||
        !Compose(target, walker->targetRoot, walker->relative, name)) {
        ReportProblem(walker->report, "Path too long: %s\n", name);
        return 1;
    }
    // What a link leads to is not part of this tree.
    if (FoundIsLink(&record->search)) {
        ReportProblem(walker->report, "Not copied, a link: %s\n", source);
        return 1;
    }
    if (walker->depth + 1 >= WalkLevels) {
        ReportProblem(walker->report, "Too deeply nested: %s\n", source);
        return 1;
    }
    size_t length = strlen(walker->relative);
    // The 2 is for the closing backslash and the ending zero.
    if (length + strlen(name) + 2 > (size_t)LongPathSize) {
        ReportProblem(walker->report, "Path too long: %s\n", source);
        return 1;
    }
    MakeDirectory(target);
    memcpy(walker->relative + length, name, strlen(name));
    // Two bytes: the backslash and its ending zero, which closes the longer path.
    memcpy(walker->relative + length + strlen(name), "\\", 2);
    // The next step then starts a new search in the directory just entered instead of continuing
    // this one.
    walker->first = 1;
    ++walker->depth;
    return 1;
}

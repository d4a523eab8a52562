// Copy, move, delete, create and rename of one selected name.
#include "winfiles/file_operations.h"

#include "winfiles/walkers.h"
#include "winshared/listing_logic.h"

#include <cstring>

// Block size of the copies of single files.
static const size_t FileBlockSize = CopyBlockSize;

static int CopyTree(const char* source, const char* target, WalkReport* report)
{
    int before = report->problems;
    if (!CopyWalkerStart(&Copier, source, target, report))
        return 0;
    while (CopyWalkerStep(&Copier)) {
    }
    return report->problems == before;
}

static void DeleteTree(const char* directory, WalkReport* report)
{
    if (!DeleteWalkerStart(&Deleter, directory, report))
        return;
    while (DeleteWalkerStep(&Deleter)) {
    }
    RemoveDirectoryAt(directory);
}

static int CopySingleFile(const char* source, const char* target, int move, WalkReport* report)
{
    // The same file under two spellings is left alone: opening the target
    // for writing would empty the source.
    if (SameEntry(source, target))
        return 1;
    FileHandle in = OpenForReading(source);
    if (in == NoFile) {
        ReportProblem(report, "Failed to open %s\n", source);
        return 0;
    }
    char* block = (char*)AllocateBlock(FileBlockSize);
    if (block == nullptr) {
        CloseFile(in);
        ReportProblem(report, "Not enough memory to copy %s\n", source);
        return 0;
    }
    // A copy at the top takes the attributes it is created with.
    int replaced;
    FileHandle out = CreateForWriting(target, 0, &replaced);
    if (out == NoFile) {
        FreeBlock(block);
        CloseFile(in);
        ReportProblem(report, "Failed to create %s\n", target);
        return 0;
    }
    int failedRead;
    int copied = CopyContents(in, out, block, FileBlockSize, &failedRead);
    FreeBlock(block);
    FileStamp stamp;
    if (copied && ReadStamp(in, &stamp))
        WriteStamp(out, &stamp);
    CloseFile(in);
    if (!CloseFile(out) && copied) {
        copied = 0;
        failedRead = 0;
    }
    if (!copied) {
        DeleteFileAt(target);
        ReportProblem(report, failedRead ? "Unable to read %s\n" : "Unable to write %s\n", failedRead ? source : target);
        return 0;
    }
    if (move)
        DeleteFileAt(source);
    return 1;
}

int CopyName(const char* sourceDirectory, const char* targetDirectory, const char* name, int move,
             WalkReport* report)
{
    if (!IsEntryName(name))
        return 1;
    char source[LongPathSize], target[LongPathSize];
    if (!JoinPath(sourceDirectory, name, source, sizeof source)) {
        ReportProblem(report, "Path too long: %s\n", name);
        return 0;
    }
    PathInfo info;
    QueryPath(source, &info);
    if (!info.exists) {
        ReportProblem(report, "Failed to open %s\n", source);
        return 0;
    }
    // The copy keeps the entry's own name, of which the list shows the 8.3
    // form; a name the program's code page cannot spell stays as listed.
    char own[LongPathSize];
    if (!OwnName(source, own, sizeof own) || strchr(own, '?') != nullptr)
        strcpy(own, name);
    if (!JoinPath(targetDirectory, own, target, sizeof target)) {
        ReportProblem(report, "Path too long: %s\n", source);
        return 0;
    }

    if (!info.directory)
        return CopySingleFile(source, target, move, report);

    // Never into itself: a tree copied inside itself would grow forever.
    char sourceFull[LongPathSize], targetFull[LongPathSize];
    if (!CanonicalPath(source, sourceFull, sizeof sourceFull) ||
        !CanonicalPath(target, targetFull, sizeof targetFull)) {
        ReportProblem(report, "Path too long: %s\n", source);
        return 0;
    }
    if (PathIsInside(sourceFull, targetFull) || SameEntry(source, target))
        return 1;
    int whole = CopyTree(source, target, report);
    if (move && whole) {
        // A link is taken away, never what it leads to.
        if (PathIsLink(source)) {
            if (!RemoveDirectoryAt(source))
                DeleteFileAt(source);
        } else {
            DeleteTree(source, report);
        }
    }
    return 1;
}

void DeleteName(const char* directory, const char* name, WalkReport* report)
{
    if (!IsEntryName(name))
        return;
    char path[LongPathSize];
    if (!JoinPath(directory, name, path, sizeof path))
        return;
    PathInfo info;
    QueryPath(path, &info);
    if (!info.exists)
        return;
    if (!info.directory) {
        DeleteFileAt(path);
    } else if (PathIsLink(path)) {
        if (!RemoveDirectoryAt(path))
            DeleteFileAt(path);
    } else {
        DeleteTree(path, report);
    }
}

int CreateName(const char* directory, const char* name, int asDirectory)
{
    if (!IsEntryName(name))
        return 0;
    char path[LongPathSize];
    if (!JoinPath(directory, name, path, sizeof path))
        return 0;
    PathInfo info;
    QueryPath(path, &info);
    if (asDirectory)
        return info.exists && info.directory ? 0 : MakeDirectory(path);
    // Never truncates what is there: a new file or nothing.
    return info.exists && !info.directory ? 0 : CreateNewFile(path);
}

int RenameName(const char* sourceDirectory, const char* oldName, const char* targetDirectory, const char* newName)
{
    if (!IsEntryName(oldName) || !IsEntryName(newName))
        return 0;
    char source[LongPathSize], target[LongPathSize];
    if (!JoinPath(sourceDirectory, oldName, source, sizeof source) ||
        !JoinPath(targetDirectory, newName, target, sizeof target))
        return 0;
    // A rename stays on its drive, also where two drives share a disk.
    char sourceFull[LongPathSize], targetFull[LongPathSize];
    if (!CanonicalPath(source, sourceFull, sizeof sourceFull) || !CanonicalPath(target, targetFull, sizeof targetFull))
        return 0;
    if ((sourceFull[0] | 0x20) != (targetFull[0] | 0x20) || sourceFull[1] != targetFull[1])
        return 0;
    return RenameEntry(source, target);
}

long long NameSize(const char* directory, const char* name)
{
    char path[LongPathSize];
    if (!IsEntryName(name) || !JoinPath(directory, name, path, sizeof path))
        return 0;
    PathInfo info;
    QueryPath(path, &info);
    return info.exists && !info.directory ? (long long)info.size : 0;
}

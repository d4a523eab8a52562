// The file services on the Win32 file calls.
#include "winshared/file_services.h"

#include <cstring>

// Wraps the Win32 calls for paths, open files, memory blocks and time stamps behind plain results:
// 1 or 0, NoFile for a failed open, -1 for a failed transfer. Path functions take names and leave
// no handle open. A file handle comes from OpenForReading or CreateForWriting, goes through
// ReadBlock, WriteBlock and the stamp functions, and ends in CloseFile. Blocks from AllocateBlock
// go back through FreeBlock, which finds the global handle again from the pointer.
void QueryPath(const char* path, PathInfo* info)
{
    // Cleared before the query, so a failed query leaves a complete record that says nothing is
    // there.
    info->exists = 0;
    info->directory = 0;
    info->size = 0;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return;
    info->exists = 1;
    info->directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // The size comes in two halves: high 1 and low 0 give 4294967296. A directory keeps the 0 set
    // above.
    if (!info->directory)
        info->size = ((uint64_t)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

// Access 0 asks for no data, and full sharing keeps this handle from blocking other users. A link
// is followed, so it compares as its target. The caller closes the handle.
static HANDLE OpenForIdentity(const char* path)
{
    // Directories open only with backup semantics; nothing is read.
    return CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Two spellings, or two hard links, name one entry when volume serial and file index agree. Both
// handles stay open until the comparison is done, since an index may be reused after a deletion. 0
// also covers a path that could not be opened.
int SameEntry(const char* first, const char* second)
{
    HANDLE a = OpenForIdentity(first);
    if (a == INVALID_HANDLE_VALUE)
        return 0;
    HANDLE b = OpenForIdentity(second);
    int same = 0;
    if (b != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION ia, ib;
        if (GetFileInformationByHandle(a, &ia) && GetFileInformationByHandle(b, &ib))
            same = ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
                   ia.nFileIndexLow == ib.nFileIndexLow;
        CloseHandle(b);
    }
    CloseHandle(a);
    return same;
}

int CanonicalPath(const char* path, char* out, size_t outSize)
{
    char full[LongPathSize];
    DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
    // On a short buffer the call returns the size it needs, so the upper test catches truncation
    // as well as failure.
    if (length == 0 || length >= sizeof full || length < 3)
        return 0;
    // The long spelling of the part that exists, then the rest as given:
    // the last part of a target often does not exist yet.
    char head[LongPathSize];
    memcpy(head, full, length + 1);
    size_t headLength = length;
    // Strips one trailing part per round until something exists. With "C:\Docume~1\new.txt" and
    // only the directory present, head becomes "C:\Docume~1" and headLength 11, which leaves
    // "\new.txt" as the tail.
    while (GetFileAttributesA(head) == INVALID_FILE_ATTRIBUTES) {
        char* slash = strrchr(head, '\\');
        if (slash == nullptr)
            return 0;
        // Cutting at the root's own backslash would leave "C:", which means the current directory
        // of that drive. The backslash is therefore kept, and the tail starts after it at offset
        // 3.
        if (slash - head <= 2) {
            head[3] = 0; // the drive root
            headLength = 3;
            break;
        }
        *slash = 0;
        headLength = (size_t)(slash - head);
    }
    char resolved[LongPathSize];
    DWORD resolvedLength = GetLongPathNameA(head, resolved, sizeof resolved);
    if (resolvedLength == 0 || resolvedLength >= sizeof resolved)
        return 0;
    const char* tail = full + headLength;
    size_t tailLength = strlen(tail);
    // resolvedLength leaves out the terminator, hence the extra 1; the second copy brings the
    // terminator along with the tail.
    if (resolvedLength + tailLength + 1 > outSize)
        return 0;
    memcpy(out, resolved, resolvedLength);
    memcpy(out + resolvedLength, tail, tailLength + 1);
    return 1;
}

// The directory search reports the last part as the file system stores it, so the case typed in
// the path is replaced by the real one. A path with wildcards yields its first match.
int OwnName(const char* path, char* out, size_t outSize)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path, &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    FindClose(find);
    size_t length = strlen(data.cFileName);
    if (length + 1 > outSize)
        return 0;
    memcpy(out, data.cFileName, length + 1);
    return 1;
}

// Reads the attributes of the link itself, not of its target. Any reparse point counts, junctions
// included; a path that cannot be queried gives 0.
int PathIsLink(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

int MakeDirectory(const char* path)
{
    return CreateDirectoryA(path, nullptr) ? 1 : 0;
}

// Succeeds only on an empty directory, so a tree has to be emptied from the bottom up.
int RemoveDirectoryAt(const char* path)
{
    return RemoveDirectoryA(path) ? 1 : 0;
}

// Handles from OpenForReading and CreateForWriting do not share deletion, so they must be closed
// before their file can go.
int DeleteFileAt(const char* path)
{
    return DeleteFileA(path) ? 1 : 0;
}

// An existing target makes the call fail instead of being replaced.
int RenameEntry(const char* from, const char* to)
{
    return MoveFileA(from, to) ? 1 : 0;
}

int SetEntryAttributes(const char* path, unsigned attrib)
{
    // Other bits are dropped: 0x31 becomes 0x21. With none of the four left,
    // FILE_ATTRIBUTE_NORMAL, valid only by itself, clears them all.
    DWORD value = attrib & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_ARCHIVE);
    return SetFileAttributesA(path, value ? value : FILE_ATTRIBUTE_NORMAL) ? 1 : 0;
}

FileHandle OpenForReading(const char* path)
{
    // Other readers are admitted while this handle is open, writers are not; a file already open
    // for writing fails here.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr);
    return file == INVALID_HANDLE_VALUE ? NoFile : (FileHandle)file;
}

// The read-only bit is left out, so a caller who wants it sets it with SetEntryAttributes.
static DWORD CreationFlags(DWORD attributes)
{
    attributes &= FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    return (attributes ? attributes : FILE_ATTRIBUTE_NORMAL) | FILE_FLAG_SEQUENTIAL_SCAN;
}

FileHandle CreateForWriting(const char* path, unsigned attrib, int* replaced)
{
    // A new file first: one call where nothing is in the way, the common
    // case of a copy, and on some platforms far the cheapest.
    *replaced = 0;
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, CreationFlags(attrib), nullptr);
    if (file != INVALID_HANDLE_VALUE)
        return (FileHandle)file;
    // Only a name already taken leads to the second attempt; any other error is final.
    if (GetLastError() != ERROR_FILE_EXISTS)
        return NoFile;
    // A read-only file is never overwritten, also where the platform would
    // let its administrator do it. A hidden or system file is replaced
    // only when asked for with those attributes, so they are asked for.
    DWORD existing = GetFileAttributesA(path);
    if (existing == INVALID_FILE_ATTRIBUTES || (existing & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return NoFile;
    // An existing hidden file (0x02) and a wanted archive bit (0x20) give 0x22. CREATE_ALWAYS
    // empties the old file as it opens, which is why the caller is told through replaced.
    DWORD flags = CreationFlags(attrib | (existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)));
    file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return NoFile;
    *replaced = 1;
    return (FileHandle)file;
}

int CreateNewFile(const char* path)
{
    // CREATE_NEW tests and creates in one step, so of two callers racing for a name just one gets
    // 1.
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    CloseHandle(file);
    return 1;
}

// 0 means the end of the file and -1 an error. The count may be smaller than size, and size must
// fit a positive long.
long ReadBlock(FileHandle file, void* buffer, size_t size)
{
    DWORD got = 0;
    if (!ReadFile((HANDLE)file, buffer, (DWORD)size, &got, nullptr))
        return -1;
    return (long)got;
}

long WriteBlock(FileHandle file, const void* buffer, size_t size)
{
    DWORD written = 0;
    if (!WriteFile((HANDLE)file, buffer, (DWORD)size, &written, nullptr))
        return -1;
    // A short write is no error here; the caller compares the count with size.
    return (long)written;
}

int CloseFile(FileHandle file)
{
    return CloseHandle((HANDLE)file) ? 1 : 0;
}

// A movable global block, locked while it is used, as the platform's own
// copy routines of old did.
void* AllocateBlock(size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == nullptr)
        return nullptr;
    // A movable block's handle is not its address. Just the locked pointer leaves this function,
    // and a block that cannot be locked is freed at once.
    void* memory = GlobalLock(block);
    if (memory == nullptr)
        GlobalFree(block);
    return memory;
}

void FreeBlock(void* memory)
{
    if (memory == nullptr)
        return;
    // Recovers the handle from the pointer, then undoes the lock before freeing.
    HGLOBAL block = GlobalHandle(memory);
    if (block == nullptr)
        return;
    GlobalUnlock(block);
    GlobalFree(block);
}

int ReadStamp(FileHandle file, FileStamp* stamp)
{
    FILETIME written;
    if (!GetFileTime((HANDLE)file, nullptr, nullptr, &written))
        return 0;
    // The last write time as one number of 100-nanosecond steps; WriteStamp splits it the same
    // way. The two null arguments leave creation and access times out of it.
    stamp->value = ((uint64_t)written.dwHighDateTime << 32) | written.dwLowDateTime;
    return 1;
}

int WriteStamp(FileHandle file, const FileStamp* stamp)
{
    FILETIME written;
    written.dwLowDateTime = (DWORD)stamp->value;
    written.dwHighDateTime = (DWORD)(stamp->value >> 32);
    return SetFileTime((HANDLE)file, nullptr, nullptr, &written) ? 1 : 0;
}

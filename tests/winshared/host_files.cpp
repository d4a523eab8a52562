// File services on the host's POSIX calls, for the native tests.
#include "tests/winshared/host_files.h"

#include "winshared/file_services.h"
#include "winshared/listing_logic.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <ctime>

std::string HostRoot;
long long HostWriteLimit = -1;
int HostNoMemory = 0;
// Added up over all files and never set back here, so HostWriteLimit is measured against
// everything written since the tests began.
static long long written = 0;

// A part of a path in the case it has on the host; names are found in any
// case, as under DOS.
static std::string HostCase(const std::string& folder, const std::string& part)
{
    struct stat st;
    // An exact match wins over one in another case. lstat also finds a link whose target is gone.
    if (lstat((folder + "/" + part).c_str(), &st) == 0)
        return part;
    DIR* directory = opendir(folder.c_str());
    // A part that is not found keeps the spelling given, which lets the path of a file still to be
    // created be formed.
    std::string found = part;
    if (directory == nullptr)
        return found;
    while (dirent* d = readdir(directory))
        if (strcasecmp(d->d_name, part.c_str()) == 0) {
            found = d->d_name;
            break;
        }
    closedir(directory);
    return found;
}

std::string HostPath(const std::string& dosPath)
{
    if (dosPath.size() < 2 || dosPath[1] != ':')
        return dosPath;
    std::string host = HostRoot + "/" + (char)tolower((unsigned char)dosPath[0]);
    std::string part;
    // Runs one step past the end so that the last part is added too. Each part is looked up in the
    // host folder reached so far, and empty parts from doubled or trailing backslashes are
    // dropped.
    for (size_t i = 2; i <= dosPath.size(); ++i) {
        if (i < dosPath.size() && dosPath[i] != '\\') {
            part += dosPath[i];
            continue;
        }
        if (!part.empty())
            host += "/" + HostCase(host, part);
        part.clear();
    }
    return host;
}

static int IsDriveRoot(const std::string& dos)
{
    // A drive root is "c:\", three characters with its backslash.
    return dos.size() <= 3;
}

static int FillEntry(EntryFind* find, const char* folder, const char* name, DirEntry* entry)
{
    std::string path = std::string(folder) + "/" + name;
    struct stat link, target;
    if (lstat(path.c_str(), &link) != 0)
        return 0;
    // Links show the type, size and time of their target. If the target cannot be reached the link
    // itself is described, and being neither directory nor regular file it gets AttrSystem.
    int followed = stat(path.c_str(), &target) == 0;
    const struct stat& st = followed ? target : link;
    unsigned attrib = 0;
    if (S_ISDIR(st.st_mode))
        attrib |= AttrDirectory;
    else if (S_ISREG(st.st_mode))
        attrib |= AttrArchive;
    else
        attrib |= AttrSystem;
    if (name[0] == '.' && strcmp(name, ".") != 0 && strcmp(name, "..") != 0)
        attrib |= AttrHidden;
    if (!(st.st_mode & S_IWUSR))
        attrib |= AttrReadOnly;
    // An entry the mask leaves out is reported like a missing one, and find and entry are still
    // untouched at this point.
    if (!AttributeMatches(attrib, find->mask))
        return 0;
    size_t length = strlen(name);
    if (length >= LongPathSize)
        return 0;
    memcpy(find->name, name, length + 1);
    find->isLink = S_ISLNK(link.st_mode);
    // The entry has room only for a short name, so a long one is cut there; the full name stays in
    // find for FoundName.
    size_t shortLength = length < sizeof entry->name - 1 ? length : sizeof entry->name - 1;
    memcpy(entry->name, name, shortLength);
    entry->name[shortLength] = 0;
    entry->attrib = (uint8_t)attrib;
    // Sizes over 2 GB - 1 are held at that value, because the field is a signed 32-bit number.
    entry->size = st.st_size > 0x7FFFFFFF ? 0x7FFFFFFF : (int32_t)st.st_size;
    struct tm local;
    localtime_r(&st.st_mtime, &local);
    entry->date = PackDosDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    entry->time = PackDosTime(local.tm_hour, local.tm_min, local.tm_sec);
    return 1;
}

int FindFirstName(const char* pattern, unsigned mask, EntryFind* find, DirEntry* entry)
{
    return FindFirstEntry(pattern, mask, find, entry);
}

int FindFirstEntry(const char* pattern, unsigned mask, EntryFind* find, DirEntry* entry)
{
    find->withTimes = 1;
    find->mask = mask;
    find->directory = nullptr;
    find->single = 0;
    std::string dos = pattern;
    size_t slash = dos.rfind('\\');
    if (slash == std::string::npos)
        return 0;
    // The backslash stays on the folder, as IsDriveRoot counts it and HostPath ignores it.
    std::string folderDos = dos.substr(0, slash + 1);
    std::string last = dos.substr(slash + 1);
    std::string folder = HostPath(folderDos);
    if (folder.size() + 1 > sizeof find->folder)
        return 0;
    strcpy(find->folder, folder.c_str());
    // Only "*.*" lists the folder. Any other last part is taken as one literal name, and as
    // directory stays null, a following FindNextEntry finds nothing.
    if (last != "*.*") {
        find->single = 1;
        return FillEntry(find, find->folder, last.c_str(), entry);
    }
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return 0;
    // Stays open until FindNextEntry reaches the end, so a caller that stops earlier must call
    // FindEndEntries.
    find->directory = directory;
    // The root of a drive has no "." and ".." entries, as under DOS.
    find->single = IsDriveRoot(folderDos) ? 2 : 0;
    return FindNextEntry(find, entry);
}

int FindNextEntry(EntryFind* find, DirEntry* entry)
{
    if (find->directory == nullptr)
        return 0;
    while (struct dirent* d = readdir((DIR*)find->directory)) {
        // The value 2 marks the listing of a drive root, set by FindFirstEntry.
        if (find->single == 2 && (strcmp(d->d_name, ".") == 0 || strcmp(d->d_name, "..") == 0))
            continue;
        if (FillEntry(find, find->folder, d->d_name, entry))
            return 1;
    }
    FindEndEntries(find);
    return 0;
}

void FindEndEntries(EntryFind* find)
{
    if (find->directory != nullptr)
        closedir((DIR*)find->directory);
    // Set to null so that a second call, or one after FindNextEntry has closed the folder itself,
    // does nothing.
    find->directory = nullptr;
}

const char* FoundName(const EntryFind* find)
{
    return find->name;
}

int FoundIsLink(const EntryFind* find)
{
    return find->isLink;
}

void QueryPath(const char* path, PathInfo* info)
{
    struct stat st;
    // Follows links, so a link to a missing target counts as not existing, though PathIsLink still
    // sees it.
    info->exists = stat(HostPath(path).c_str(), &st) == 0;
    info->directory = info->exists && S_ISDIR(st.st_mode);
    info->size = info->exists && !info->directory ? (uint64_t)st.st_size : 0;
}

int SameEntry(const char* first, const char* second)
{
    struct stat a, b;
    // Device and inode together name one file, so two spellings, or a link and its target, count
    // as the same entry. If either path is missing the answer is 0.
    return stat(HostPath(first).c_str(), &a) == 0 && stat(HostPath(second).c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

int CanonicalPath(const char* path, char* out, size_t outSize)
{
    // DOS paths here are full already; "." and ".." parts are resolved.
    std::string text = path;
    if (text.size() < 2 || text[1] != ':')
        return 0;
    std::string parts[64];
    int depth = 0;
    std::string part;
    for (size_t i = 2; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\\') {
            part += text[i];
            continue;
        }
        // A ".." at the root stays at the root. In "c:\a\..\b", a is stored, the ".." takes depth
        // back to 0, and b overwrites it, giving "c:\b".
        if (part == "..") {
            if (depth > 0)
                --depth;
        } else if (!part.empty() && part != ".") {
            if (depth == 64)
                return 0;
            parts[depth++] = part;
        }
        part.clear();
    }
    // The root keeps its backslash, while longer results end without one.
    std::string result = text.substr(0, 2) + "\\";
    for (int d = 0; d < depth; ++d)
        result += (d ? "\\" : "") + parts[d];
    if (result.size() + 1 > outSize)
        return 0;
    memcpy(out, result.c_str(), result.size() + 1);
    return 1;
}

int OwnName(const char* path, char* out, size_t outSize)
{
    std::string text = path;
    size_t slash = text.rfind('\\');
    std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    struct stat st;
    // The name is returned as the caller spelled it, not as the host has it; the host is asked
    // only whether the entry exists.
    if (lstat(HostPath(path).c_str(), &st) != 0 || name.size() + 1 > outSize)
        return 0;
    memcpy(out, name.c_str(), name.size() + 1);
    return 1;
}

int PathIsLink(const char* path)
{
    struct stat st;
    return lstat(HostPath(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int MakeDirectory(const char* path)
{
    return mkdir(HostPath(path).c_str(), 0777) == 0;
}

int RemoveDirectoryAt(const char* path)
{
    return rmdir(HostPath(path).c_str()) == 0;
}

int DeleteFileAt(const char* path)
{
    std::string host = HostPath(path);
    struct stat st;
    // lstat looks at the link and not its target, so a link to a directory is deleted as a link,
    // while a real directory is refused.
    if (lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return 0;
    // The write permission of a link's target does not matter, since unlink removes only the link.
    if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))
        return 0;
    return unlink(host.c_str()) == 0;
}

int RenameEntry(const char* from, const char* to)
{
    // Refused across drives, although on the host both are only folders under HostRoot and rename
    // could succeed.
    if (tolower((unsigned char)from[0]) != tolower((unsigned char)to[0]))
        return 0;
    std::string target = HostPath(to);
    struct stat st;
    // POSIX rename would silently replace an existing file, so a taken name is refused first.
    if (lstat(target.c_str(), &st) == 0)
        return 0;
    return rename(HostPath(from).c_str(), target.c_str()) == 0;
}

int SetEntryAttributes(const char* path, unsigned attrib)
{
    std::string host = HostPath(path);
    struct stat st;
    if (stat(host.c_str(), &st) != 0)
        return 0;
    mode_t mode = st.st_mode & 07777;
    // Read-only takes the write bit from everyone, but clearing it gives back only the owner's:
    // 0664 becomes 0444 and then 0644.
    mode = (attrib & AttrReadOnly) ? (mode & ~(mode_t)0222) : (mode | S_IWUSR);
    return chmod(host.c_str(), mode) == 0;
}

FileHandle OpenForReading(const char* path)
{
    int fd = open(HostPath(path).c_str(), O_RDONLY);
    struct stat st;
    // POSIX lets a directory be opened for reading, so it is turned away here, after its
    // descriptor is closed.
    if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
        close(fd);
        return NoFile;
    }
    return fd < 0 ? NoFile : (FileHandle)fd;
}

FileHandle CreateForWriting(const char* path, unsigned, int* replaced)
{
    std::string host = HostPath(path);
    struct stat st;
    *replaced = lstat(host.c_str(), &st) == 0;
    // A read-only file cannot be overwritten under DOS either.
    if (stat(host.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR))
        return NoFile;
    // An existing file is emptied at once, before the first block is written.
    int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    return fd < 0 ? NoFile : (FileHandle)fd;
}

int CreateNewFile(const char* path)
{
    // O_EXCL makes the check and the creation one step: the call fails if the name is taken and
    // never opens an existing file.
    int fd = open(HostPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return 0;
    close(fd);
    return 1;
}

long ReadBlock(FileHandle file, void* buffer, size_t size)
{
    ssize_t got = read((int)file, buffer, size);
    // At the end of the file this is 0, which callers must tell apart from -1 for a failed read.
    return got < 0 ? -1 : (long)got;
}

long WriteBlock(FileHandle file, const void* buffer, size_t size)
{
    if (HostWriteLimit >= 0) {
        if (written >= HostWriteLimit)
            return -1;
        // The last block before the limit is written in part. With a limit of 10 and 8 bytes
        // written, a block of 5 writes 2 and returns 2, and the next call returns -1.
        if ((long long)size > HostWriteLimit - written)
            size = (size_t)(HostWriteLimit - written);
    }
    ssize_t done = write((int)file, buffer, size);
    if (done < 0)
        return -1;
    written += done;
    return (long)done;
}

int CloseFile(FileHandle file)
{
    return close((int)file) == 0;
}

void* AllocateBlock(size_t size)
{
    return HostNoMemory ? nullptr : malloc(size);
}

void FreeBlock(void* block)
{
    free(block);
}

int ReadStamp(FileHandle file, FileStamp* stamp)
{
    struct stat st;
    if (fstat((int)file, &st) != 0)
        return 0;
    // Seconds and nanoseconds go into one count of nanoseconds, which WriteStamp splits again by
    // the same factor.
    stamp->value = (uint64_t)st.st_mtim.tv_sec * 1000000000ull + (uint64_t)st.st_mtim.tv_nsec;
    return 1;
}

int WriteStamp(FileHandle file, const FileStamp* stamp)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time alone; only the modification time in the second element is set.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = (time_t)(stamp->value / 1000000000ull);
    times[1].tv_nsec = (long)(stamp->value % 1000000000ull);
    return futimens((int)file, times) == 0;
}

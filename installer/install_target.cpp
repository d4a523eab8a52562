/*
 * Turns what the user typed, the program's own location and PATH into DOS paths. A path is made
 * absolute by entering the directory and reading back where that led, after which the drive's old
 * directory is restored. The results are text cut to the caller's buffer, and joinDosPath supplies
 * the backslash that the source directory comes without.
 */
#include "installer/install_target.h"

#include "platform/dos/dos.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Plain ASCII folding, independent of the locale; bytes above 0x7F pass unchanged.
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Cuts to outSize - 1 characters and always ends with a zero. outSize must be at least 1, and the
// two buffers must not overlap.
void copyText(char* out, size_t outSize, const char* text, size_t length) {
    if (length >= outSize) length = outSize - 1;
    std::memcpy(out, text, length);
    out[length] = 0;
}

// Enters a directory and reads back where that led ("X:\DIR"), then goes
// back to where the drive was. 0, or -1 when it cannot be entered.
int enterDirectory(const char* path, char* absolute, size_t absoluteSize) {
    int drive = dosGetDrive();
    // A drive prefix overrides the default drive: "d:\x" gives 3. Other text before a colon falls
    // outside 0 to 25 and is refused below.
    if (path[0] != 0 && path[1] == ':') drive = upperAscii(path[0]) - 'A';
    if (drive < 0 || drive > 25 || !dosDriveExists(drive)) return -1;
    char before[dosMaxCurrentDir + 4];
    before[0] = static_cast<char>('A' + drive);
    before[1] = ':';
    before[2] = '\\';
    // The current directory comes without drive or leading backslash, so it is read in behind the
    // "X:\" prepared above. The drive number here counts from 1.
    if (dosGetCurrentDir(drive + 1, before + 3) != dosOk) return -1;
    if (dosChangeDir(path[0] != 0 ? path : ".") != dosOk) return -1;
    char now[dosMaxCurrentDir];
    int rc = dosGetCurrentDir(drive + 1, now);
    // Goes back before rc is tested, so that a failed read doesn't leave the drive in the wrong
    // directory.
    dosChangeDir(before);
    if (rc != dosOk) return -1;
    // Drive 2 with "VESK" gives "C:\VESK"; in the root the name is empty and "C:\" remains.
    std::snprintf(absolute, absoluteSize, "%c:\\%s", 'A' + drive, now);
    return 0;
}

}  // namespace

int sourceDirectoryOf(const char* argv0, char* out, size_t outSize) {
    char host[4096];
    char dos[dosMaxPath + 1];
    // readlink adds no closing zero, so one byte is kept free for it. argv0 is used only when the
    // link can't be read.
    ssize_t n = readlink("/proc/self/exe", host, sizeof host - 1);
    if (n > 0) {
        host[n] = 0;
        if (dosFromHostPath(host, dos, sizeof dos) != dosOk) return -1;
    } else {
        copyText(dos, sizeof dos, argv0, std::strlen(argv0));
    }
    const char* slash = std::strrchr(dos, '\\');
    // "A:\INSTALL.EXE" is cut to "A:", without the backslash; sameDirectory and joinDosPath both
    // allow for that.
    size_t length = slash != nullptr ? static_cast<size_t>(slash - dos) : 0;
    if (length > 78) length = 78;
    copyText(out, outSize, dos, length);
    return 0;
}

void resolveTarget(const char* typed, char* out, size_t outSize) {
    char path[targetPathSize * 2];
    copyText(path, sizeof path, typed, std::strlen(typed));
    // A final backslash names the same directory (but "X:\" and "\" stay).
    size_t length = std::strlen(path);
    while (length > 1 && path[length - 1] == '\\' && !(length == 3 && path[1] == ':')) path[--length] = 0;

    char whole[targetPathSize * 5];
    // Failing here is the usual case for a new directory, which install creates later.
    if (enterDirectory(path, whole, sizeof whole) != 0) {
        // The parent ends at the last backslash (kept when it is the
        // root's) or after a drive's colon.
        const char* slash = std::strrchr(path, '\\');
        // Splits the path into parent and last component. "C:\A\B" gives "C:\A" and "B"; "C:\NEW"
        // keeps the root's backslash and gives "C:\" and "NEW"; a bare "NEW" has an empty parent,
        // which enterDirectory takes as the current directory.
        size_t parentLength = 0, lastStart = 0;
        if (slash != nullptr) {
            parentLength = static_cast<size_t>(slash - path);
            if (parentLength == 0 || (parentLength == 2 && path[1] == ':')) parentLength++;
            lastStart = static_cast<size_t>(slash - path) + 1;
        } else if (length >= 2 && path[1] == ':') {
            // "D:NEW" splits into "D:" and "NEW", so it lands in the current directory of drive D.
            parentLength = lastStart = 2;
        }
        char parent[targetPathSize * 2];
        copyText(parent, sizeof parent, path, parentLength);
        char absolute[targetPathSize * 2];
        if (enterDirectory(parent, absolute, sizeof absolute) == 0) copyText(parent, sizeof parent, absolute, std::strlen(absolute));
        joinDosPath(whole, sizeof whole, parent, path + lastStart);
    }
    size_t i = 0;
    for (; whole[i] != 0 && i + 1 < outSize; i++) out[i] = upperAscii(whole[i]);
    out[i] = 0;
}

void joinDosPath(char* out, size_t outSize, const char* directory, const char* name) {
    size_t length = std::strlen(directory);
    bool joined = length > 0 && directory[length - 1] == '\\';
    std::snprintf(out, outSize, "%s%s%s", directory, joined ? "" : "\\", name);
}

// Compares the text without regard to case or one final backslash. Nothing is resolved, so both
// paths should be absolute.
bool sameDirectory(const char* a, const char* b) {
    size_t la = std::strlen(a), lb = std::strlen(b);
    if (la > 0 && a[la - 1] == '\\') la--;
    if (lb > 0 && b[lb - 1] == '\\') lb--;
    if (la != lb) return false;
    for (size_t i = 0; i < la; i++)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

int pathListText(const char* path, char* out, size_t outSize) {
    if (path == nullptr || outSize < 2) return -1;
    size_t used = 0;
    // Lower-cases as it copies and silently stops one byte short of the end, which leaves room for
    // the closing zero.
    auto append = [&](const char* text, size_t length) {
        for (size_t i = 0; i < length && used + 1 < outSize; i++) out[used++] = lowerAscii(text[i]);
    };
    char first = upperAscii(path[0]);
    // A semicolon or a leading drive letter marks a DOS list, so a single "C:\DOS" isn't split at
    // its colon.
    bool dosForm = std::strchr(path, ';') != nullptr || (first >= 'A' && first <= 'Z' && path[1] == ':');
    if (dosForm) {
        append(path, std::strlen(path));
        append("\n", 1);
        // "C:\DOS;C:\BIN" becomes the lines "c:\dos" and "c:\bin".
        for (size_t i = 0; i < used; i++)
            if (out[i] == ';') out[i] = '\n';
    } else {
        // A Linux PATH: each directory that a DOS drive reaches.
        for (const char* p = path;;) {
            const char* colon = std::strchr(p, ':');
            size_t length = colon != nullptr ? static_cast<size_t>(colon - p) : std::strlen(p);
            char host[4096];
            char dos[dosMaxPath + 1];
            // Empty and overlong entries are skipped. The rest are copied out, because the
            // conversion needs a string that ends where the entry does.
            if (length > 0 && length < sizeof host) {
                std::memcpy(host, p, length);
                host[length] = 0;
                if (dosFromHostPath(host, dos, sizeof dos) == dosOk) {
                    append(dos, std::strlen(dos));
                    append("\n", 1);
                }
            }
            if (colon == nullptr) break;
            p = colon + 1;
        }
        // When no entry has a DOS name, the list is still one blank line and the result 0.
        if (used == 0) append("\n", 1);
    }
    out[used] = 0;
    return 0;
}

// Linux programs take host paths. A command line written for DOS names
// files the DOS way (the pickers hand out "C:\DOCS\NOTES.TXT" or
// "NOTES.TXT"), so the words that are DOS names of existing places (and
// full DOS paths of new files in existing directories) are given to
// Linux programs by their host paths, and DOS wildcards are
// expanded against the DOS directory as a shell would expand them.
#include "platform/dos/dos.h"
#include "platform/vcom/vcom.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

bool hasLowerCase(const char* w) {
    for (; *w; w++)
        if (std::islower(static_cast<unsigned char>(*w))) return true;
    return false;
}

// A name the way DOS lists one: upper case, a dot, no path.
bool looksLikeListedName(const char* w) {
    return std::strchr(w, '.') != nullptr && std::strchr(w, '/') == nullptr && !hasLowerCase(w) && w[0] != '.' &&
           w[0] != '-';
}

bool looksLikeDosPath(const char* w) {
    bool drive = std::isalpha(static_cast<unsigned char>(w[0])) && w[1] == ':' && w[2] == '\\';
    return drive || (std::strchr(w, '\\') != nullptr && std::strchr(w, '/') == nullptr);
}

// A listed name that starts with '-' ("-RF", "-OUT.TXT"): a file of the
// current directory that a program would take for its options.
bool looksLikeListedDashName(const char* w) {
    return w[0] == '-' && w[1] != 0 && std::strpbrk(w, "/\\:") == nullptr && !hasLowerCase(w);
}

// A device name alone ("CON", "NUL") names a host file only when one is
// there.
bool looksLikeDeviceFile(const char* w) {
    return std::strpbrk(w, "/\\:") == nullptr && !hasLowerCase(w) && dosIsDeviceName(w);
}

bool existingHost(const char* dosName, char* host, size_t hostSize) {
    return dosToHostPath(dosName, host, hostSize) == dosOk && std::strncmp(host, "/dev/", 5) != 0 &&
           access(host, F_OK) == 0;
}

// A full DOS path ("C:\OUT\NEW.TXT") into a directory that exists: a file
// a program is to create there.
bool newFileHost(const char* dosName, char* host, size_t hostSize) {
    bool full = std::isalpha(static_cast<unsigned char>(dosName[0])) && dosName[1] == ':' && dosName[2] == '\\';
    if (!full || dosToHostPath(dosName, host, hostSize) != dosOk || std::strncmp(host, "/dev/", 5) == 0) return false;
    char parent[vcomPathMax];
    std::snprintf(parent, sizeof parent, "%s", host);
    char* slash = std::strrchr(parent, '/');
    if (slash == nullptr) return false;
    *(slash == parent ? slash + 1 : slash) = 0;
    return access(parent, F_OK) == 0;
}

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// One match of a wildcard, before sorting.
struct Match {
    char host[vcomPathMax];
};
constexpr int matchMax = 1024;
Match matches[matchMax];

bool matchBefore(const Match& a, const Match& b) { return std::strcmp(a.host, b.host) < 0; }

}  // namespace

bool hostWordFor(const char* word, char* out, size_t outSize) {
    char host[vcomPathMax];
    if (looksLikeListedDashName(word)) {
        if (!existingHost(word, host, sizeof host)) return false;
        return std::snprintf(out, outSize, "./%s", baseName(host)) < static_cast<int>(outSize);
    }
    bool candidate = looksLikeDosPath(word) || (looksLikeListedName(word) && access(word, F_OK) != 0) ||
                     (looksLikeDeviceFile(word) && access(word, F_OK) != 0);
    if (!candidate || !(existingHost(word, host, sizeof host) || newFileHost(word, host, sizeof host))) return false;
    return std::snprintf(out, outSize, "%s", host) < static_cast<int>(outSize);
}

int expandWildcard(const char* pattern, VcomSpawn* s) {
    // The directory part stays as written; the names come from DOS.
    const char* name = pattern;
    for (const char* p = pattern; *p; p++)
        if (*p == '\\' || (*p == ':' && p == pattern + 1)) name = p + 1;
    size_t dirLength = static_cast<size_t>(name - pattern);
    if (dirLength + 13 >= vcomLineMax || std::strchr(name, '/') != nullptr) return 0;
    DosFindData found;
    int count = 0;
    constexpr uint8_t filesAndDirectories = dosAttrReadOnly | dosAttrDirectory | dosAttrArchive;
    for (int rc = dosFindFirst(pattern, filesAndDirectories, &found); rc == dosOk; rc = dosFindNext(&found)) {
        if (std::strcmp(found.name, ".") == 0 || std::strcmp(found.name, "..") == 0) continue;
        if (count == matchMax) return -1;
        char dosPath[vcomLineMax];
        std::snprintf(dosPath, sizeof dosPath, "%.*s%s", static_cast<int>(dirLength), pattern, found.name);
        char host[vcomPathMax];
        if (dosToHostPath(dosPath, host, sizeof host) != dosOk) continue;
        // As a shell gives them: relative to where the pattern was.
        const char* shown = dirLength == 0 ? baseName(host) : host;
        const char* dashPrefix = dirLength == 0 && shown[0] == '-' ? "./" : "";
        int n = std::snprintf(matches[count].host, sizeof matches[count].host, "%s%.*s", dashPrefix,
                              static_cast<int>(sizeof matches[count].host - 3), shown);
        if (n > 0 && static_cast<size_t>(n) < sizeof matches[count].host) count++;
    }
    std::sort(matches, matches + count, matchBefore);
    for (int i = 0; i < count; i++)
        if (spawnAdd(s, matches[i].host) != 0) return -1;
    return count;
}

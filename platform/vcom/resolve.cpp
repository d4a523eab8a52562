// Finding the program a command word names, as DOS finds it: the current
// directory first, then PATH, trying .COM, .EXE and .BAT in that order; and
// telling what kind of program a host file is.
#include "platform/dos/dos.h"
#include "platform/vcom/vcom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* dosExtensions[] = {".COM", ".EXE", ".BAT"};

bool endsWithCaseless(const char* text, const char* end) {
    size_t a = std::strlen(text), b = std::strlen(end);
    return a >= b && strcasecmp(text + a - b, end) == 0;
}

bool isRegularFile(const char* host) {
    struct stat st;
    return stat(host, &st) == 0 && S_ISREG(st.st_mode);
}

// A candidate in a DOS directory ("" is the current one): 0 and its host
// path when it exists as a file.
int findDosCandidate(const char* dir, const char* name, char* host, size_t hostSize) {
    char path[vcomLineMax];
    size_t dirLength = std::strlen(dir);
    bool joined = dirLength == 0 || dir[dirLength - 1] == '\\' || dir[dirLength - 1] == ':';
    if (std::snprintf(path, sizeof path, "%s%s%s", dir, joined ? "" : "\\", name) >= static_cast<int>(sizeof path))
        return -1;
    uint8_t attrs = 0;
    if (dosGetAttributes(path, &attrs) != dosOk || (attrs & (dosAttrDirectory | dosAttrVolume)) != 0) return -1;
    if (dosToHostPath(path, host, hostSize) != dosOk) return -1;
    return isRegularFile(host) ? 0 : -1;
}

// The same in a host directory of a Linux PATH: the name as typed or in
// lower case, as Linux files are usually named.
int findHostCandidate(const char* dir, const char* name, char* host, size_t hostSize) {
    char lower[vcomLineMax];
    size_t n = 0;
    for (; name[n] && n + 1 < sizeof lower; n++)
        lower[n] = (name[n] >= 'A' && name[n] <= 'Z') ? static_cast<char>(name[n] - 'A' + 'a') : name[n];
    lower[n] = 0;
    const char* forms[] = {lower, name};
    for (const char* form : forms) {
        if (form == name && std::strcmp(lower, name) == 0) break;  // tried already
        if (std::snprintf(host, hostSize, "%s/%s", dir, form) >= static_cast<int>(hostSize)) continue;
        if (isRegularFile(host)) return 0;
    }
    return -1;
}

// Whether a DOS directory ("" is the current one) may hold any of the
// candidates made from a name without an extension: one search for
// NAME.* (which matches NAME too) instead of one lookup per candidate.
// Only a search that surely found nothing says no.
bool mayHoldCandidates(const char* dir, const char* name) {
    char pattern[vcomLineMax];
    size_t dirLength = std::strlen(dir);
    bool joined = dirLength == 0 || dir[dirLength - 1] == '\\' || dir[dirLength - 1] == ':';
    if (std::snprintf(pattern, sizeof pattern, "%s%s%s.*", dir, joined ? "" : "\\", name) >= static_cast<int>(sizeof pattern))
        return true;
    DosFindData found;
    int rc = dosFindFirstNames(pattern, dosAttrReadOnly | dosAttrHidden | dosAttrSystem | dosAttrArchive, &found);
    if (rc == dosErrFileNotFound || rc == dosErrNoMoreFiles) return false;
    while (rc == dosOk) rc = dosFindNext(&found);  // the search's hold on the listing ends with it
    return true;
}

// What looking for a word in a host directory of PATH found: which of its
// candidates (or none), kept with the directory's stamps. While they stay
// the same, the directory holds the same names, and one stat of it stands
// for the lookups (most words are found late in PATH, if at all). Only
// stamps that were at least a step old when the lookup was made are
// trusted: a change within the step they last moved in leaves them alone.
struct PathLookup {
    char dir[vcomPathMax];
    char word[64];
    dev_t device;
    ino_t inode;
    timespec modified;
    timespec changed;
    int found;  // the candidate, -1 none
    uint32_t lastUse;
};

constexpr int pathLookupSlots = 64;
PathLookup pathLookups[pathLookupSlots];
uint32_t pathLookupClock;

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

PathLookup* knownLookup(const char* dir, const char* word, const struct stat& st) {
    for (PathLookup& l : pathLookups) {
        if (l.lastUse == 0 || std::strcmp(l.word, word) != 0 || std::strcmp(l.dir, dir) != 0) continue;
        if (l.device != st.st_dev || l.inode != st.st_ino || !sameTime(l.modified, st.st_mtim) ||
            !sameTime(l.changed, st.st_ctim))
            return nullptr;
        l.lastUse = ++pathLookupClock;
        return &l;
    }
    return nullptr;
}

void rememberLookup(const char* dir, const char* word, const struct stat& st, int found) {
    if (std::strlen(dir) >= sizeof pathLookups[0].dir || std::strlen(word) >= sizeof pathLookups[0].word) return;
    if (!dosStampsSettled(st)) return;
    PathLookup* slot = &pathLookups[0];
    for (PathLookup& l : pathLookups) {
        if (l.lastUse != 0 && std::strcmp(l.word, word) == 0 && std::strcmp(l.dir, dir) == 0) {
            slot = &l;
            break;
        }
        if (l.lastUse < slot->lastUse) slot = &l;
    }
    std::snprintf(slot->dir, sizeof slot->dir, "%s", dir);
    std::snprintf(slot->word, sizeof slot->word, "%s", word);
    slot->device = st.st_dev;
    slot->inode = st.st_ino;
    slot->modified = st.st_mtim;
    slot->changed = st.st_ctim;
    slot->found = found;
    slot->lastUse = ++pathLookupClock;
}

bool hasDosProgramExtension(const char* name) {
    return endsWithCaseless(name, ".com") || endsWithCaseless(name, ".exe") || endsWithCaseless(name, ".bat");
}

// A found file is a program when its name says so (.COM, .EXE, .BAT) or
// its owner may execute it; the kind comes from its first bytes.
bool acceptFound(const char* host, bool dosExtension, VcomResolved* out) {
    if (!dosExtension && !isExecutableFile(host)) return false;
    uint8_t kind = classifyHostFile(host);
    if (kind == kindNotFound) return false;
    out->kind = kind;
    std::snprintf(out->host, sizeof out->host, "%s", host);
    return true;
}

// A host path as a command word: "/usr/bin/env", "./run", "~/bin/x".
int resolveHostPath(const char* word, VcomResolved* out) {
    char path[vcomPathMax];
    if (word[0] == '~') {
        const char* home = std::getenv("HOME");
        if (word[1] != '/' || home == nullptr || home[0] == 0) return -1;
        if (std::snprintf(path, sizeof path, "%s%s", home, word + 1) >= static_cast<int>(sizeof path)) return -1;
    } else if (word[0] == '/') {
        if (std::snprintf(path, sizeof path, "%s", word) >= static_cast<int>(sizeof path)) return -1;
    } else {
        char cwd[vcomPathMax];
        if (getcwd(cwd, sizeof cwd) == nullptr) return -1;
        const char* relative = std::strncmp(word, "./", 2) == 0 ? word + 2 : word;
        if (std::snprintf(path, sizeof path, "%s/%s", cwd, relative) >= static_cast<int>(sizeof path)) return -1;
    }
    if (!isRegularFile(path)) return -1;
    return acceptFound(path, hasDosProgramExtension(path), out) ? 0 : -1;
}

}  // namespace

bool isExecutableFile(const char* host) {
    struct stat st;
    return stat(host, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) != 0;
}

uint8_t classifyHostFile(const char* host) {
    if (endsWithCaseless(host, ".bat")) return kindBatch;
    int fd = open(host, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return access(host, X_OK) == 0 ? kindNative : kindNotFound;
    uint8_t head[64];
    ssize_t n = read(fd, head, sizeof head);
    uint8_t kind = kindUnknown;
    if (n >= 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') {
        kind = kindNative;
    } else if (n >= 2 && head[0] == '#' && head[1] == '!') {
        kind = kindNative;
    } else if (n >= 2 && ((head[0] == 'M' && head[1] == 'Z') || (head[0] == 'Z' && head[1] == 'M'))) {
        kind = kindDosOnly;
        if (n >= 0x40) {
            uint32_t peOffset = static_cast<uint32_t>(head[0x3C]) | static_cast<uint32_t>(head[0x3D]) << 8 |
                                static_cast<uint32_t>(head[0x3E]) << 16 | static_cast<uint32_t>(head[0x3F]) << 24;
            uint8_t signature[4];
            if (pread(fd, signature, sizeof signature, static_cast<off_t>(peOffset)) == 4 &&
                std::memcmp(signature, "PE\0\0", 4) == 0)
                kind = kindWindows;
        }
    }
    close(fd);
    return kind;
}

int splitPathVariable(const char* value, char* storage, size_t storageSize, char** entries, int maxEntries,
                      bool* dosForm) {
    *dosForm = false;
    if (value == nullptr || *value == 0 || storageSize == 0) return 0;
    char first = value[0] >= 'a' && value[0] <= 'z' ? static_cast<char>(value[0] - 'a' + 'A') : value[0];
    *dosForm = std::strchr(value, ';') != nullptr || (first >= 'A' && first <= 'Z' && value[1] == ':');
    char separator = *dosForm ? ';' : ':';
    size_t length = std::strlen(value);
    if (length >= storageSize) length = storageSize - 1;
    std::memcpy(storage, value, length);
    storage[length] = 0;
    int count = 0;
    char* p = storage;
    while (count < maxEntries) {
        char* end = std::strchr(p, separator);
        if (end != nullptr) *end = 0;
        while (*p == ' ') p++;
        if (*p != 0) entries[count++] = p;
        if (end == nullptr) break;
        p = end + 1;
    }
    return count;
}

int resolveCommand(const char* word, VcomResolved* out) {
    out->kind = kindNotFound;
    out->host[0] = 0;
    if (word[0] == 0 || hasWildcard(word)) return -1;
    bool hostStyle = word[0] == '/' || word[0] == '~' || std::strncmp(word, "./", 2) == 0 ||
                     std::strncmp(word, "../", 3) == 0;
    if (hostStyle) return resolveHostPath(word, out);
    if (std::strchr(word, '/') != nullptr || word[0] == '.') return -1;

    // The directory part: up to the last backslash, or a bare "X:".
    char dir[vcomLineMax];
    const char* name = word;
    const char* slash = std::strrchr(word, '\\');
    if (slash != nullptr) name = slash + 1;
    else if (word[0] != 0 && word[1] == ':') name = word + 2;
    size_t dirLength = static_cast<size_t>(name - word);
    if (dirLength >= sizeof dir || *name == 0) return -1;
    std::memcpy(dir, word, dirLength);
    dir[dirLength] = 0;

    // With .COM, .EXE and .BAT first, as DOS tries them; then the name as
    // it is, which must be executable unless it has one of those.
    char candidates[4][vcomLineMax];
    bool dosExtension[4] = {true, true, true, false};
    int candidateCount = 0;
    if (std::strchr(name, '.') == nullptr) {
        for (const char* ext : dosExtensions) std::snprintf(candidates[candidateCount++], vcomLineMax, "%s%s", name, ext);
    }
    std::snprintf(candidates[candidateCount], vcomLineMax, "%s", name);
    dosExtension[candidateCount] = hasDosProgramExtension(name);
    candidateCount++;

    char host[vcomPathMax];
    bool extensionsTried = candidateCount > 1;
    // The current directory, or the one the word names.
    bool here = !extensionsTried || mayHoldCandidates(dir, name);
    for (int c = 0; c < candidateCount && here; c++) {
        if (findDosCandidate(dir, candidates[c], host, sizeof host) != 0) continue;
        if (acceptFound(host, dosExtension[c], out)) return 0;
    }
    if (dirLength > 0) return -1;

    // Then PATH: DOS directories as DOS finds names in them, host ones
    // with the names as Linux programs are usually written.
    char storage[4096];
    char* entries[64];
    bool dosForm = false;
    int count = splitPathVariable(std::getenv("PATH"), storage, sizeof storage, entries, 64, &dosForm);
    for (int e = 0; e < count; e++) {
        bool hostDir = entries[e][0] == '/';
        struct stat st;
        bool stamped = hostDir && stat(entries[e], &st) == 0 && S_ISDIR(st.st_mode);
        if (hostDir && !stamped) continue;
        PathLookup* known = stamped ? knownLookup(entries[e], name, st) : nullptr;
        if (known != nullptr && known->found < 0) continue;
        if (known != nullptr) {
            int c = known->found;
            // A program that is no longer one (its mode changed) is looked
            // for again below.
            if (findHostCandidate(entries[e], candidates[c], host, sizeof host) == 0 &&
                acceptFound(host, dosExtension[c], out))
                return 0;
        }
        bool accepted = false;
        if (!hostDir && extensionsTried && !mayHoldCandidates(entries[e], name)) continue;
        int acceptedCandidate = -1;
        bool refused = false;  // a file that may become a program (chmod) without the directory changing
        for (int c = 0; c < candidateCount && !accepted; c++) {
            bool found = hostDir ? findHostCandidate(entries[e], candidates[c], host, sizeof host) == 0
                                 : findDosCandidate(entries[e], candidates[c], host, sizeof host) == 0;
            accepted = found && acceptFound(host, dosExtension[c], out);
            if (accepted) acceptedCandidate = c;
            if (found && !accepted) refused = true;
        }
        if (stamped && !refused) rememberLookup(entries[e], name, st, acceptedCandidate);
        if (accepted) return 0;
    }
    return -1;
}

bool onHostPath(const char* name, char* found, size_t foundSize) {
    char storage[4096];
    char* entries[64];
    bool dosForm = false;
    int count = splitPathVariable(std::getenv("PATH"), storage, sizeof storage, entries, 64, &dosForm);
    if (dosForm) return false;
    for (int e = 0; e < count; e++) {
        if (std::snprintf(found, foundSize, "%s/%s", entries[e], name) >= static_cast<int>(foundSize)) continue;
        if (isRegularFile(found) && access(found, X_OK) == 0) return true;
    }
    return false;
}

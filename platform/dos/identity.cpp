// What a DOS path is on the host, for commands that must not copy a file
// onto itself or a tree into itself: two drive letters, an alias and its
// long name, or a symbolic link can all lead to one host file.
#include "platform/dos/dos_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vdos {

// The canonical host path of what a DOS path names, links resolved. A
// missing last part is kept as it would be created, below its canonical
// parent.
static bool canonicalOf(const char* path, char* out, size_t outSize) {
    Resolved resolved;
    if (resolveDosPath(path, 0, &resolved) != dosOk) return false;
    char real[PATH_MAX];
    if (realpath(resolved.host, real)) return snprintf(out, outSize, "%s", real) < static_cast<int>(outSize);
    if (resolved.exists) {
        // A dangling link: the place the link itself occupies.
        snprintf(real, sizeof real, "%s", resolved.host);
        char* slash = strrchr(real, '/');
        if (!slash || slash == real) return false;
        *slash = 0;
        char parent[PATH_MAX];
        if (!realpath(real, parent)) return false;
        return snprintf(out, outSize, "%s/%s", strcmp(parent, "/") == 0 ? "" : parent, slash + 1) <
               static_cast<int>(outSize);
    }
    char parent[hostPathSize];
    memcpy(parent, resolved.host, resolved.parentLength);
    parent[resolved.parentLength] = 0;
    if (!realpath(parent, real)) return false;
    const char* name = resolved.host + resolved.parentLength;
    while (*name == '/') ++name;
    return snprintf(out, outSize, "%s/%s", strcmp(real, "/") == 0 ? "" : real, name) < static_cast<int>(outSize);
}

void keepModelHostName(Resolved& target, const Resolved& model) {
    if (target.exists || !model.exists || target.device != deviceNone || model.device != deviceNone) return;
    if (target.path.count == 0 || model.path.count == 0) return;
    if (strcmp(target.path.parts[target.path.count - 1], model.path.parts[model.path.count - 1]) != 0) return;
    const char* hostName = strrchr(model.host, '/') + 1;
    if (strcmp(hostName, target.host + target.parentLength + (target.host[target.parentLength] == '/' ? 1 : 0)) == 0)
        return;  // the same spelling either way
    char candidate[hostPathSize];
    memcpy(candidate, target.host, target.parentLength);
    candidate[target.parentLength] = 0;
    if (!appendHostName(candidate, sizeof candidate, hostName)) return;
    struct stat st;
    if (lstat(candidate, &st) == 0) return;  // that host name means another file there
    memcpy(target.host, candidate, strlen(candidate) + 1);
}

}  // namespace vdos

using namespace vdos;

bool dosSameFile(const char* a, const char* b) {
    Resolved first;
    Resolved second;
    if (resolveDosPath(a, 0, &first) != dosOk || resolveDosPath(b, 0, &second) != dosOk) return false;
    if (!first.exists || !second.exists) return false;
    struct stat one;
    struct stat two;
    if (stat(first.host, &one) != 0 && lstat(first.host, &one) != 0) return false;
    if (stat(second.host, &two) != 0 && lstat(second.host, &two) != 0) return false;
    return one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

bool dosPathWithin(const char* path, const char* directory) {
    char inner[hostPathSize];
    char outer[hostPathSize];
    if (!canonicalOf(path, inner, sizeof inner) || !canonicalOf(directory, outer, sizeof outer)) return false;
    if (strcmp(outer, "/") == 0) return true;
    size_t length = strlen(outer);
    return strncmp(inner, outer, length) == 0 && (inner[length] == 0 || inner[length] == '/');
}

bool dosIsLink(const char* path) {
    Resolved resolved;
    if (resolveDosPath(path, 0, &resolved) != dosOk || !resolved.exists || resolved.path.count == 0) return false;
    struct stat st;
    return lstat(resolved.host, &st) == 0 && S_ISLNK(st.st_mode);
}

// DOS attributes of host files. Read-only is the owner's missing write
// permission, hidden a leading dot, system anything that is neither a
// regular file nor a directory. Archive, and hidden or system set
// explicitly, live in the extended attribute user.DOSATTRIB as text
// ("0x20"); without it a regular file counts as archived, which is also
// all a file system without extended attributes can report.
#include "platform/dos/dos_internal.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vdos {

static const char attributeName[] = "user.DOSATTRIB";

bool readStoredAttributes(const char* hostPath, int fd, uint8_t* stored) {
    char text[32];
    ssize_t length = fd >= 0 ? fgetxattr(fd, attributeName, text, sizeof text - 1)
                             : getxattr(hostPath, attributeName, text, sizeof text - 1);
    if (length <= 0) return false;
    text[length] = 0;
    char* end;
    unsigned long value = strtoul(text, &end, 16);  // takes the "0x" too
    if (end == text) return false;
    *stored = static_cast<uint8_t>(value) & storedAttributeBits;
    return true;
}

bool storeAttributes(const char* hostPath, int fd, uint8_t stored) {
    char text[16];
    int length = snprintf(text, sizeof text, "0x%x", stored & storedAttributeBits);
    int rc = fd >= 0 ? fsetxattr(fd, attributeName, text, static_cast<size_t>(length), 0)
                     : setxattr(hostPath, attributeName, text, static_cast<size_t>(length), 0);
    return rc == 0;
}

uint8_t attributesFrom(mode_t mode, const char* hostName, bool hasStored, uint8_t stored) {
    uint8_t attrs = 0;
    bool regular = S_ISREG(mode);
    bool directory = S_ISDIR(mode);
    if (directory) attrs |= dosAttrDirectory;
    else if (!regular) attrs |= dosAttrSystem;
    if (!(mode & S_IWUSR) && (regular || directory)) attrs |= dosAttrReadOnly;
    if (hostName[0] == '.') attrs |= dosAttrHidden;
    if (regular || directory) {
        if (hasStored) attrs |= stored;
        else if (regular) attrs |= dosAttrArchive;
    }
    return attrs;
}

uint8_t hostAttributes(const char* hostPath, const char* hostName, const struct stat& st) {
    uint8_t stored = 0;
    bool hasStored = (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) && readStoredAttributes(hostPath, -1, &stored);
    return attributesFrom(st.st_mode, hostName, hasStored, stored);
}

// getxattrat (Linux 6.13): the lookup starts at the directory, not at /.
// Where the kernel lacks it, the full path is walked as before.
#ifdef __linux__
struct XattrArgs {
    uint64_t value;
    uint32_t size;
    uint32_t flags;
};
constexpr long getxattratCall = 464;
// Read by the readers of entry_details.cpp side by side.
static std::atomic<bool> getxattratMissing{false};
#endif

bool readStoredAttributesAt(int dirFd, const char* hostDir, const char* name, uint8_t* stored) {
#ifdef __linux__
    if (!getxattratMissing && dirFd >= 0) {
        char text[32];
        XattrArgs args{reinterpret_cast<uint64_t>(text), sizeof text - 1, 0};
        long length = syscall(getxattratCall, dirFd, name, 0, attributeName, &args, sizeof args);
        if (length >= 0 || errno != ENOSYS) {
            if (length <= 0) return false;
            text[length] = 0;
            char* end;
            unsigned long value = strtoul(text, &end, 16);
            if (end == text) return false;
            *stored = static_cast<uint8_t>(value) & storedAttributeBits;
            return true;
        }
        getxattratMissing = true;
    }
#endif
    char path[hostPathSize];
    snprintf(path, sizeof path, "%s", hostDir);
    if (!appendHostName(path, sizeof path, name)) return false;
    return readStoredAttributes(path, -1, stored);
}

}  // namespace vdos

using namespace vdos;

int dosGetAttributes(const char* path, uint8_t* attrs) {
    Resolved resolved;
    int rc = resolveDosPath(path, resolveDevices, &resolved);
    if (rc != dosOk) return rc;
    if (resolved.device != deviceNone || !resolved.exists) return dosErrFileNotFound;
    if (resolved.path.count == 0) {
        *attrs = dosAttrDirectory;
        return dosOk;
    }
    if (!resolved.statOk) return dosErrFileNotFound;
    *attrs = hostAttributes(resolved.host, strrchr(resolved.host, '/') + 1, resolved.st);
    return dosOk;
}

// The volume and directory bits cannot be set (a directory may pass its
// own 10h back). Hidden and system bits that a file system without
// extended attributes cannot keep are dropped without an error, as a
// network drive would.
int dosSetAttributes(const char* path, uint8_t attrs) {
    Resolved resolved;
    int rc = resolveDosPath(path, resolveDevices, &resolved);
    if (rc != dosOk) return rc;
    if (resolved.device != deviceNone || !resolved.exists || !resolved.statOk) return dosErrFileNotFound;
    if (resolved.path.count == 0) return dosErrAccessDenied;
    bool directory = S_ISDIR(resolved.st.st_mode);
    if (attrs & (dosAttrVolume | 0xC0)) return dosErrAccessDenied;
    if ((attrs & dosAttrDirectory) && !directory) return dosErrAccessDenied;
    if (!directory && !S_ISREG(resolved.st.st_mode)) return dosErrAccessDenied;
    mode_t mode = resolved.st.st_mode & 07777;
    mode_t wanted = (attrs & dosAttrReadOnly) ? (mode & ~S_IWUSR) : (mode | S_IWUSR);
    if (wanted != mode && chmod(resolved.host, wanted) != 0) return dosErrAccessDenied;
    // Stored only where it changes what the file shows: a regular file
    // without the attribute already counts as archived, a directory as
    // nothing more than a directory.
    uint8_t bits = attrs & storedAttributeBits;
    uint8_t stored = 0;
    bool hasStored = readStoredAttributes(resolved.host, -1, &stored);
    uint8_t shown = hasStored ? stored : (directory ? 0 : dosAttrArchive);
    if (bits != shown || (hasStored && stored != bits)) storeAttributes(resolved.host, -1, bits);
    return dosOk;
}

bool dosIsExecutableFile(const char* path) {
    Resolved resolved;
    if (resolveDosPath(path, 0, &resolved) != dosOk || !resolved.exists || !resolved.statOk) return false;
    return S_ISREG(resolved.st.st_mode) && (resolved.st.st_mode & S_IXUSR) != 0;
}

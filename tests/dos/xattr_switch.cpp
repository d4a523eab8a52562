// Definitions that take the place of the C library's extended-attribute
// calls in this test program, so that a test can make the file system
// "lose" its extended attributes. Otherwise they pass straight to the
// kernel.
#include "tests/dos/xattr_switch.h"

#include <cerrno>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

bool xattrUnsupported = false;

extern "C" {

int setxattr(const char* path, const char* name, const void* value, size_t size, int flags) noexcept {
    if (xattrUnsupported) {
        errno = ENOTSUP;
        return -1;
    }
    return static_cast<int>(syscall(SYS_setxattr, path, name, value, size, flags));
}

int fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) noexcept {
    if (xattrUnsupported) {
        errno = ENOTSUP;
        return -1;
    }
    return static_cast<int>(syscall(SYS_fsetxattr, fd, name, value, size, flags));
}

ssize_t getxattr(const char* path, const char* name, void* value, size_t size) noexcept {
    if (xattrUnsupported) {
        errno = ENOTSUP;
        return -1;
    }
    return syscall(SYS_getxattr, path, name, value, size);
}

ssize_t fgetxattr(int fd, const char* name, void* value, size_t size) noexcept {
    if (xattrUnsupported) {
        errno = ENOTSUP;
        return -1;
    }
    return syscall(SYS_fgetxattr, fd, name, value, size);
}

}  // extern "C"

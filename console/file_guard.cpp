#include "console/file_guard.h"

#include "console/drive_map.h"
#include "platform/dos/dos.h"

#include <strings.h>

namespace {

constexpr const char* reservedDeviceNames[] = {"CON", "PRN", "NUL", "AUX", "CLOCK$"};

bool hasDriveLetter(const char* path) {
    char c = path[0];
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':';
}

// DOS takes '/' as a separator and "X:NAME" as NAME on X:, so both end a
// component here too; otherwise "C:NUL" or "DIR/CON" would reach the device.
const char* lastComponent(const char* path) {
    const char* last = hasDriveLetter(path) ? path + 2 : path;
    for (const char* p = last; *p; ++p)
        if (*p == '\\' || *p == '/') last = p + 1;
    return last;
}

}  // namespace

bool isReservedDeviceName(const char* path) {
    if (!path) return false;
    const char* name = lastComponent(path);
    for (const char* device : reservedDeviceNames)
        if (strcasecmp(name, device) == 0) return true;
    return false;
}

bool namesPhantomDrive(const char* path) {
    if (!path || !phantomFloppyPresent()) return false;
    if (hasDriveLetter(path)) return path[0] == 'B' || path[0] == 'b';
    return dosGetDrive() == 1;
}

bool guardRefuses(const char* path, bool checkDevice) {
    if (!path) return true;
    if (checkDevice && isReservedDeviceName(path)) return true;
    return namesPhantomDrive(path);
}

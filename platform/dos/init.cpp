// Set-up of the emulated DOS from the environment. May be called again;
// each call starts from a clean state (handles, searches, listings,
// printers) and keeps the old one when a setting is malformed.
#include "platform/dos/dos_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

using namespace vdos;

static Drive parsedDrives[driveCount];

// The drive covering the host working directory most closely becomes
// current, with that directory (or its deepest ancestor that fits DOS's
// 63 characters) current on it.
static void chooseCurrentDirectory() {
    for (int d = 0; d < driveCount; ++d) {
        drives[d].currentDir[0] = 0;
        if (drives[d].present) memcpy(drives[d].currentHost, drives[d].hostRoot, strlen(drives[d].hostRoot) + 1);
    }
    currentDrive = -1;
    char cwd[hostPathSize];
    DosPath path;
    bool complete;
    char host[hostPathSize];
    if (getcwd(cwd, sizeof cwd) &&
        hostToDosPath(cwd, dosMaxCurrentDir - 1, &path, &complete, host, sizeof host) == dosOk) {
        Drive& drive = drives[path.drive];
        if (formatDirForm(path, path.count, drive.currentDir, sizeof drive.currentDir)) {
            snprintf(drive.currentHost, sizeof drive.currentHost, "%s", host);
        } else {
            drive.currentDir[0] = 0;
        }
        currentDrive = path.drive;
    }
    if (currentDrive < 0) {
        for (int d = 0; d < driveCount && currentDrive < 0; ++d)
            if (drives[d].present && !drives[d].phantom) currentDrive = d;
    }
    followHostDirectory();
}

int dosInit(char* error, size_t errorSize) {
    if (error && errorSize) error[0] = 0;
    // The first time there is no earlier state to keep, and the table is
    // read in place: a program starts without touching a copy of it.
    static bool drivesSet = false;
    Drive* table = drivesSet ? parsedDrives : drives;
    bool refused = readDriveSetting(getenv("VESK_DRIVES"), getenv("HOME"), table, error, errorSize) != 0;
    PrinterPort printers[printerPorts];
    for (int port = 0; port < printerPorts && !refused; ++port) {
        char name[16];
        snprintf(name, sizeof name, "VESK_LPT%d", port + 1);
        refused = readPrinterSetting(port, getenv(name), &printers[port], error, errorSize) != 0;
    }
    if (refused) {
        if (!drivesSet)
            for (Drive& drive : drives) clearDrive(&drive);
        return -1;
    }
    resetHandles();
    resetSearches();
    resetListings();
    // Before any directory is read: its watch goes in the handed instance.
    if (const char* handed = getenv("VESK_WATCHES")) {
        char* end = nullptr;
        long fd = strtol(handed, &end, 10);
        if (end != handed && *end == 0 && fd > 2 && fd < 65536) dosUseWatchInstance(static_cast<int>(fd));
        unsetenv("VESK_WATCHES");
    }
    replacePrinters(printers);
    if (table != drives) memcpy(drives, parsedDrives, sizeof drives);
    drivesSet = true;
    phantomActiveLetter = 1;
    chooseCurrentDirectory();
    return 0;
}

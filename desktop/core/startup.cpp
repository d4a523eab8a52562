/*
 * Brings the desktop up and hands over to the main loop. desktopMain starts the machine and DOS
 * layers, settles the home directory, reserves the fixed memory blocks, starts the console,
 * installs hooks and menus, loads the configuration and draws the first screen. The order matters:
 * the configuration is loaded after the Settings and entry blocks exist, and errors up to the
 * console's start go to stderr with a non-zero exit status. The globals defined here are shared
 * with the rest of the desktop.
 */
#include "desktop/core/startup.h"

#include "console/block_pool.h"
#include "console/console.h"
#include "console/drive_map.h"
#include "console/input.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/config.h"
#include "desktop/core/dialog_hooks.h"
#include "desktop/core/pulldown.h"
#include "desktop/menus/entries.h"
#include "desktop/menus/menu_window.h"
#include "desktop/settings/design.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/exit.h"
#include "desktop/core/main_loop.h"
#include "desktop/core/window_table.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int16_t ReturnMode = 0;
char HomeDirectory[homeDirectorySize];
int16_t RedrawLevel = 0;
int16_t FocusEditorPending = 0;
// After loading, -1 leads to the repair step and 0 to the offer of a sample configuration.
int16_t ConfigState = -1;

DesktopSettings* Settings = nullptr;
WindowRecord* WindowTable = nullptr;
uint8_t* EntryTableBlock = nullptr;
uint8_t* EntryDefinitionBlock = nullptr;
uint8_t* SecondDefinitionBlock = nullptr;
uint8_t* CalculatorBlock = nullptr;

namespace {

constexpr size_t maxVeskSetting = 68;
constexpr size_t maxProgramPath = 78;
// Far memory that must remain after the fixed blocks, and what is left
// untouched for the run time.
constexpr size_t minimumFarMemory = 80000;
constexpr size_t runTimeReserve = 64000;

// Cuts at the smaller of the limit and the buffer less its terminator, and always terminates, so
// outSize must be at least 1.
void copyCut(char* out, size_t outSize, const char* text, size_t limit) {
    size_t n = std::strlen(text);
    if (n > limit) n = limit;
    if (n >= outSize) n = outSize - 1;
    std::memcpy(out, text, n);
    out[n] = 0;
}

}  // namespace

// Return mode needs exactly one argument, a lone dash; with it, the stored shell directory is left
// as it was.
int returnModeFrom(int argc, const char* const* argv) {
    return argc == 2 && std::strcmp(argv[1], "-") == 0 ? 1 : 0;
}

// A VESK setting wins over the program's path. The result is -1 only for a host path without a DOS
// name; longer texts are cut here, which is why checkHomeDirectory runs first and refuses them.
int homeDirectoryFrom(const char* veskSetting, const char* programPath, char* out, size_t outSize) {
    if (veskSetting != nullptr) {
        if (veskSetting[0] == '/') {
            // A Linux user naturally writes a host path; it means the same
            // directory under its DOS name.
            char dosName[dosMaxPath + 1];
            if (dosFromHostPath(veskSetting, dosName, sizeof dosName) != 0) return -1;
            copyCut(out, outSize, dosName, maxVeskSetting);
            return 0;
        }
        copyCut(out, outSize, veskSetting, maxVeskSetting);
        return 0;
    }
    copyCut(out, outSize, programPath, maxProgramPath);
    // Drops the file name: C:\VESK\VESK.EXE becomes C:\VESK.
    char* slash = std::strrchr(out, '\\');
    if (slash != nullptr) *slash = 0;
    return 0;
}

// Tests the setting in its DOS form and writes the reason into error on failure. No setting at all
// passes, since the program's own directory is used then.
int checkHomeDirectory(const char* veskSetting, char* error, size_t errorSize) {
    if (veskSetting == nullptr) return 0;
    char dosName[dosMaxPath + 1];
    const char* home = veskSetting;
    if (veskSetting[0] == '/') {
        if (dosFromHostPath(veskSetting, dosName, sizeof dosName) != 0) {
            std::snprintf(error, errorSize, "VESK: \"%.200s\" is on no DOS drive", veskSetting);
            return -1;
        }
        home = dosName;
    }
    // A cut path would be some other directory.
    if (std::strlen(home) > maxVeskSetting) {
        std::snprintf(error, errorSize, "VESK: \"%.200s\" is longer than %d characters", veskSetting,
                      static_cast<int>(maxVeskSetting));
        return -1;
    }
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(home[0])));
    // Only a path with a colon in second place is tested for its drive; dosDriveExists counts from
    // 0, so C is asked as 2.
    if (home[0] != 0 && home[1] == ':' && (letter < 'A' || letter > 'Z' || !dosDriveExists(letter - 'A'))) {
        std::snprintf(error, errorSize, "VESK: \"%.200s\" is on no DOS drive", veskSetting);
        return -1;
    }
    // A missing directory is the launch's message 24; a file or a device
    // can never hold the desktop's files.
    uint8_t attributes = 0;
    bool exists = dosGetAttributes(home, &attributes) == 0;
    if (dosIsDeviceName(home) || (exists && (attributes & dosAttrDirectory) == 0)) {
        std::snprintf(error, errorSize, "VESK: \"%.200s\" is not a directory", veskSetting);
        return -1;
    }
    return 0;
}

// Reserves the six fixed blocks first and sets the globals only once all six are there. The order
// of sizes must match the assignments below; the two definition blocks have the same size.
int reserveDesktopMemory() {
    void* blocks[6];
    const size_t sizes[6] = {settingsBlockSize,        windowTableBlockSize,     entryTableBlockSize,
                             entryDefinitionBlockSize, entryDefinitionBlockSize, calculatorBlockSize};
    for (int i = 0; i < 6; i++) {
        blocks[i] = pcFarReserve(sizes[i]);
        if (blocks[i] == nullptr) return -1;
    }
    Settings = static_cast<DesktopSettings*>(blocks[0]);
    WindowTable = static_cast<WindowRecord*>(blocks[1]);
    EntryTableBlock = static_cast<uint8_t*>(blocks[2]);
    EntryDefinitionBlock = static_cast<uint8_t*>(blocks[3]);
    SecondDefinitionBlock = static_cast<uint8_t*>(blocks[4]);
    CalculatorBlock = static_cast<uint8_t*>(blocks[5]);
    size_t rest = pcFarMemoryFree();
    if (rest < minimumFarMemory) return -1;
    // The pool takes what is left after rounding down to whole blocks and holding back the
    // reserve. At the minimum of 80000 bytes that is at most 16000.
    size_t poolBytes = rest - rest % poolBlockSize - runTimeReserve;
    void* pool = pcFarReserve(poolBytes);
    if (pool == nullptr) return -1;
    poolInit(static_cast<uint8_t*>(pool), static_cast<int32_t>(poolBytes / poolBlockSize));
    return 0;
}

namespace {

// Asks the system for the running program's path, since argv[0] may be a bare name, and falls back
// to argv[0] when the link cannot be read or has no DOS name.
int programDosPath(const char* argv0, char* out, size_t outSize) {
    char host[4096];
    ssize_t n = readlink("/proc/self/exe", host, sizeof host - 1);
    if (n <= 0) {
        copyCut(out, outSize, argv0, outSize - 1);
        return 0;
    }
    // readlink does not terminate its result; the buffer was offered one byte short to leave room
    // for this.
    host[n] = 0;
    if (dosFromHostPath(host, out, outSize) != 0) copyCut(out, outSize, argv0, outSize - 1);
    return 0;
}

void storeShellWorkingDirectory() {
    char dir[dosMaxCurrentDir + 1];
    int drive = dosGetDrive();
    if (dosGetCurrentDir(0, dir) != 0) dir[0] = 0;
    char full[dosMaxPath + 4];
    // Drive and root are put in front of the directory: drive 2 with WORK gives C:\WORK. If the
    // directory cannot be read, the drive's root is stored.
    std::snprintf(full, sizeof full, "%c:\\%s", 'A' + drive, dir);
    copyCut(Settings->ShellWorkingDirectory, sizeof Settings->ShellWorkingDirectory, full, 68);
}

void prepareWindows() {
    // Locking on entry needs a password; without one the desktop opens unlocked.
    if (Settings->lockOnEntry && Settings->password[0] != 0) Settings->desktopLocked = 1;
    composeStatusText();
    recountMenuWindows();
    // The accessories start their own state here as they arrive; locked
    // windows become icons with the locks.
    redraw();
}

}  // namespace

int desktopMain(int argc, const char* const* argv) {
    char error[256];
    // dosInit runs only if the machine layer started, so error holds the message of whichever
    // failed first.
    if (pcPowerOn(error, sizeof error) != 0 || dosInit(error, sizeof error) != 0) {
        std::fprintf(stderr, "vesk: %s\n", error);
        return 2;
    }
    // Wherever the program ends, the interpreter that started it continues
    // in the directory it left.
    std::atexit([] { dosPublishCurrentDirectories(); });
    ReturnMode = static_cast<int16_t>(returnModeFrom(argc, argv));
    char programPath[dosMaxPath + 1] = "";
    const char* vesk = dosGetEnv("VESK");
    // Naming the program's own directory reads every directory on its
    // way; only needed without VESK.
    if (vesk == nullptr) programDosPath(argc > 0 ? argv[0] : "vesk", programPath, sizeof programPath);
    if (checkHomeDirectory(vesk, error, sizeof error) != 0) {
        std::fprintf(stderr, "vesk: %s\n", error);
        return 2;
    }
    if (homeDirectoryFrom(vesk, programPath, HomeDirectory, sizeof HomeDirectory) != 0) {
        std::fprintf(stderr, "vesk: VESK: \"%s\" is on no DOS drive\n", vesk);
        return 2;
    }
    // When the single-floppy fix-up applies, a home directory on B is moved to A.
    if (singleFloppyFixUp() && (HomeDirectory[0] == 'B' || HomeDirectory[0] == 'b')) HomeDirectory[0] = 'A';
    if (reserveDesktopMemory() != 0) {
        std::fputs("Insufficient memory to run Vesk\n", stderr);
        return 1;
    }
    if (startConsole(desktopConsole, error, sizeof error) != 0) {
        std::fprintf(stderr, "vesk: %s\n", error);
        return 2;
    }
    pcSetTerminateHandler(terminateBySignal);
    installDialogHooks();
    ScreenFitChanged = screenFitChanged;
    // Must come before the first menu can open, as the Window and Help rows start with no items.
    installFixedMenus();
    installMenuWindow();
    bindEntryBlocks();
    loadConfiguration();
    int viewport = ViewportTop;
    setVideoMode(Settings->colourScheme, Settings->extendedLines != 0);
    // The viewport loaded with the configuration is put back after the mode is set, then checked:
    // a position outside 0 to shadowRows - 1 - ScreenRows becomes 0.
    ViewportTop = viewport;
    if (ViewportTop < 0 || ViewportTop > shadowRows - 1 - ScreenRows) ViewportTop = 0;
    setMouseWindow(0, 0, screenColumns, ScreenRows);
    // Makes the first redraw, in prepareWindows, copy the whole screen.
    RedrawLevel = redrawAll;
    if (!ReturnMode) storeShellWorkingDirectory();
    prepareWindows();
    // Repair and the sample offer wait until the desktop is drawn, so they appear over it.
    if (ConfigState == -1) repairConfiguration();
    if (ConfigState == 0) offerSampleConfiguration();
    runMainLoop();
    return 0;
}

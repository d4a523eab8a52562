#include "desktop/program/startup.h"

#include "console/console.h"
#include "console/copy_text.h"
#include "console/drive_map.h"
#include "console/input.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/config.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_table.h"
#include "desktop/program/config_dialogs.h"
#include "desktop/program/dialog_hooks.h"
#include "desktop/program/exit.h"
#include "desktop/program/kind_registry.h"
#include "desktop/program/main_loop.h"
#include "desktop/program/pulldown_items.h"
#include "desktop/settings/design.h"
#include "desktop/settings/locks.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr size_t maxVeskSetting = 68;
constexpr size_t maxProgramPath = 78;

}  // namespace

int returnModeFrom(int argc, const char* const* argv) {
    return argc == 2 && std::strcmp(argv[1], "-") == 0 ? 1 : 0;
}

int homeDirectoryFrom(const char* veskSetting, const char* programPath, char* out, size_t outSize) {
    if (veskSetting != nullptr) {
        if (veskSetting[0] == '/') {
            // A Linux user naturally writes a host path; it means the same
            // directory under its DOS name.
            char dosName[dosMaxPath + 1];
            if (dosFromHostPath(veskSetting, dosName, sizeof dosName) != 0) return -1;
            copyText(out, outSize, dosName, maxVeskSetting);
            return 0;
        }
        copyText(out, outSize, veskSetting, maxVeskSetting);
        return 0;
    }
    copyText(out, outSize, programPath, maxProgramPath);
    char* slash = std::strrchr(out, '\\');
    if (slash != nullptr) *slash = 0;
    return 0;
}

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

namespace {

int programDosPath(const char* argv0, char* out, size_t outSize) {
    char host[4096];
    ssize_t n = readlink("/proc/self/exe", host, sizeof host - 1);
    if (n <= 0) {
        copyText(out, outSize, argv0);
        return 0;
    }
    host[n] = 0;
    if (dosFromHostPath(host, out, outSize) != 0) copyText(out, outSize, argv0);
    return 0;
}

void storeShellWorkingDirectory() {
    char dir[dosMaxCurrentDir + 1];
    int drive = dosGetDrive();
    if (dosGetCurrentDir(0, dir) != 0) dir[0] = 0;
    char full[dosMaxPath + 4];
    std::snprintf(full, sizeof full, "%c:\\%s", 'A' + drive, dir);
    copyText(Settings->ShellWorkingDirectory, full, 68);
}

void prepareWindows() {
    if (Settings->lockOnEntry && Settings->password[0] != 0) Settings->desktopLocked = 1;
    composeStatusText();
    // Every kind starts its state for this run (menu windows recount their
    // entries); locked windows become icons with the locks.
    startWindowKinds();
    if (Settings->desktopLocked) applyLocks();
    redraw();
    startedWindowKinds();
}

}  // namespace

int desktopMain(int argc, const char* const* argv) {
    char error[256];
    if (pcPowerOn(error, sizeof error) != 0 || dosInit(error, sizeof error) != 0) {
        std::fprintf(stderr, "vesk: %s\n", error);
        return 2;
    }
    // Starting reads the home directory many times over (vesk.cfg, the
    // windows' directories), just after the last launch changed it: once.
    dosSnapshotBegin();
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
    if (singleFloppyFixUp() && (HomeDirectory[0] == 'B' || HomeDirectory[0] == 'b')) HomeDirectory[0] = 'A';
    if (reserveDesktopMemory() != 0) {
        std::fputs("Insufficient memory to run Vesk\n", stderr);
        return 1;
    }
    // A second desktop would overwrite the first one's windows and entries
    // when it ends: it stops before it takes the terminal.
    if (holdConfiguration() != 0) {
        std::fputs("Vesk is already running in this home directory\n", stderr);
        return 2;
    }
    if (startConsole(desktopConsole, error, sizeof error) != 0) {
        std::fprintf(stderr, "vesk: %s\n", error);
        return 2;
    }
    pcSetTerminateHandler(terminateBySignal);
    installDialogHooks();
    ScreenFitChanged = screenFitChanged;
    installFixedMenus();
    registerWindowKinds();
    loadConfiguration();
    int viewport = ViewportTop;
    setVideoMode(Settings->colourScheme, Settings->extendedLines != 0);
    ViewportTop = viewport;
    if (ViewportTop < 0 || ViewportTop > shadowRows - 1 - ScreenRows) ViewportTop = 0;
    setMouseWindow(0, 0, screenColumns, ScreenRows);
    RedrawLevel = redrawAll;
    if (!ReturnMode) storeShellWorkingDirectory();
    prepareWindows();
    dosSnapshotEnd();
    if (ConfigState == -1) repairConfiguration();
    if (ConfigState == 0) offerSampleConfiguration();
    runMainLoop();
    return 0;
}

/*
 * Brings the desktop's parts up inside a test process and takes them down again. The start goes
 * from the PC and DOS through the desktop's memory to the console, then adds the hooks and
 * whatever the settings ask for. Its environment variables are process-wide, so the stop unsets
 * them.
 */
#include "tests/support/headless_desktop.h"

#include "console/console.h"
#include "console/screen.h"
#include "console/dialog.h"
#include "desktop/core/desktop_state.h"
#include "desktop/filemgr/drives.h"
#include "desktop/filemgr/picker.h"
#include "desktop/menus/entries.h"
#include "desktop/program/dialog_hooks.h"
#include "desktop/program/kind_registry.h"
#include "desktop/program/pulldown_items.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "tests/support/headless_script.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

std::string makeTemporaryDirectory(const char* prefix) {
    // mkdtemp writes the final name over the six X's, so the pattern has to be a writable string.
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return "";
    char real[PATH_MAX];
    return realpath(pattern.c_str(), real) != nullptr ? real : pattern;
}

int removeTemporaryDirectory(const std::string& dir) {
    // makeTemporaryDirectory gives "" on failure, so clearing up after that counts as done.
    if (dir.empty()) return 0;
    // Made open again first: a test may leave parts read-only.
    std::string cmd = "chmod -R u+rwx '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'";
    return std::system(cmd.c_str()) == 0 ? 0 : -1;
}

void startHeadlessDesktop(const HeadlessDesktopSettings& settings) {
    stopConsole();
    pcPowerOff();
    setenv("VESK_DRIVES", settings.drives.c_str(), 1);
    setenv("VESK_ADAPTER", "vga", 1);
    char error[200];
    // A failed ASSERT returns from this function at once, so no later part starts on top of one
    // that did not.
    ASSERT_EQ(pcPowerOn(error, sizeof error), 0) << error;
    ASSERT_EQ(dosInit(error, sizeof error), 0) << error;
    ASSERT_EQ(reserveDesktopMemory(), 0);
    std::strcpy(HomeDirectory, "C:\\");
    ReturnMode = 0;
    ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0) << error;
    ASSERT_EQ(startConsole(desktopConsole, error, sizeof error), 0) << error;
    if (settings.scriptedSteps) scriptInstall();
    installDialogHooks();
    if (settings.menusAndKinds) {
        installFixedMenus();
        registerWindowKinds();
        std::memset(EntryTable, 0, entryTableBlockSize);
    }
    setVideoMode(13, false);
    ViewportTop = 0;
    if (settings.pickerDrives) {
        DialogCallbacks.listBackspace = pickerBackspace;
        // Drives count from 0 for A:, so 2 is C:.
        dosSetDrive(2);
        dosChangeDir("\\");
        detectDrives();
    }
}

void stopHeadlessDesktop() {
    stopConsole();
    pcPowerOff();
    unsetenv("VESK_DRIVES");
    unsetenv("VESK_ADAPTER");
}

#include "desktop_fixture.h"

#include "console/console.h"
#include "console/dialog.h"
#include "console/screen.h"
#include "desktop/core/config.h"
#include "desktop/core/desktop_state.h"
#include "desktop/menus/entries.h"
#include "desktop/program/dialog_hooks.h"
#include "desktop/program/kind_registry.h"
#include "desktop/program/pulldown_items.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

void DesktopTest::SetUp() {
    char dir[] = "/tmp/vesk-desk-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    root = dir;
    pcPowerOff();
    setenv("VESK_DRIVES", ("C=" + root).c_str(), 1);
    setenv("VESK_ADAPTER", "vga", 1);
    char error[200];
    ASSERT_EQ(pcPowerOn(error, sizeof error), 0) << error;
    ASSERT_EQ(dosInit(error, sizeof error), 0) << error;
    ASSERT_EQ(reserveDesktopMemory(), 0);
    std::strcpy(HomeDirectory, "C:\\");
    ReturnMode = 0;
    ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0) << error;
    ASSERT_EQ(startConsole(desktopConsole, error, sizeof error), 0) << error;
    installDialogHooks();
    installFixedMenus();
    registerWindowKinds();
    std::memset(EntryTable, 0, entryTableBlockSize);
    setVideoMode(13, false);
    ViewportTop = 0;
}

void DesktopTest::TearDown() {
    stopConsole();
    pcPowerOff();
    unsetenv("VESK_DRIVES");
    unsetenv("VESK_ADAPTER");
    std::string cmd = "rm -rf '" + root + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

long DesktopTest::fileSize(const std::string& name) const {
    struct stat st;
    return stat(hostFile(name).c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::string DesktopTest::fileBytes(const std::string& name) const {
    std::ifstream in(hostFile(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void DesktopTest::writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(hostFile(name), std::ios::binary);
    out << bytes;
}

void DesktopTest::load() { loadConfiguration(); }

#include "tests/filemgr/filemgr_fixture.h"

#include "console/console.h"
#include "console/dialog.h"
#include "console/screen.h"
#include "desktop/core/desktop_state.h"
#include "desktop/program/dialog_hooks.h"
#include "desktop/program/startup.h"
#include "desktop/filemgr/drives.h"
#include "desktop/filemgr/picker.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>

std::vector<std::string> FileManagerTest::messages;
bool FileManagerTest::starved = false;

namespace {

std::deque<std::function<void()>> steps;

void onStarved() {
    const DialogForm& box = DialogForms[formMessage];
    if (box.titles[0] != nullptr) {
        FileManagerTest::messages.push_back(box.titles[0]);
        pcHeadlessPushKeystroke(keyEnter);
        return;
    }
    if (steps.empty()) {
        FileManagerTest::starved = true;
        pcHeadlessPushKeystroke(keyEsc);
        return;
    }
    std::function<void()> step = steps.front();
    steps.pop_front();
    step();
}

std::string makeTemporary() {
    char dir[] = "/tmp/vesk-fm-XXXXXX";
    if (mkdtemp(dir) == nullptr) return "";
    char real[PATH_MAX];
    return realpath(dir, real) ? real : dir;
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    chmod(path, 0755);
    return remove(path);
}

void removeTree(const std::string& root) {
    if (!root.empty()) nftw(root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

void FileManagerTest::SetUp() {
    driveC = makeTemporary();
    driveD = makeTemporary();
    ASSERT_FALSE(driveC.empty());
    ASSERT_FALSE(driveD.empty());
    for (int port = 1; port <= 3; ++port) setenv(("VESK_LPT" + std::to_string(port)).c_str(), "", 1);
    restart();
}

void FileManagerTest::restart() {
    steps.clear();
    messages.clear();
    starved = false;
    stopConsole();
    pcPowerOff();
    std::string drives = "C=" + driveC + ";D=" + driveD + ";Z=";
    if (!extraDrives.empty()) drives += ";" + extraDrives;
    setenv("VESK_DRIVES", drives.c_str(), 1);
    setenv("VESK_ADAPTER", "vga", 1);
    char error[200];
    ASSERT_EQ(pcPowerOn(error, sizeof error), 0) << error;
    ASSERT_EQ(dosInit(error, sizeof error), 0) << error;
    ASSERT_EQ(reserveDesktopMemory(), 0);
    std::strcpy(HomeDirectory, "C:\\");
    ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0) << error;
    ASSERT_EQ(startConsole(desktopConsole, error, sizeof error), 0) << error;
    installDialogHooks();
    DialogCallbacks.listBackspace = pickerBackspace;
    setVideoMode(13, false);
    ViewportTop = 0;
    pcHeadlessSetStarvedHandler(onStarved);
    dosSetDrive(2);
    dosChangeDir("\\");
    detectDrives();
    setPickerTitle("");
}

void FileManagerTest::TearDown() {
    EXPECT_FALSE(starved) << "the program waited for input the script did not give\n" << screenDump();
    EXPECT_TRUE(steps.empty()) << "steps left over";
    EXPECT_EQ(pcHeadlessPending(), 0) << "script events left over";
    steps.clear();
    stopConsole();
    pcPowerOff();
    (void)!chdir("/");
    unsetenv("VESK_DRIVES");
    unsetenv("VESK_ADAPTER");
    for (int port = 1; port <= 3; ++port) unsetenv(("VESK_LPT" + std::to_string(port)).c_str());
    for (const std::string& m : mounts) umount2(m.c_str(), MNT_DETACH);
    removeTree(driveC);
    removeTree(driveD);
}

std::string FileManagerTest::mountSmallDisk(int kilobytes, std::string* why) {
    std::string dir = makeTemporary();
    std::string options = "size=" + std::to_string(kilobytes) + "k";
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        *why = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
        rmdir(dir.c_str());
        return "";
    }
    mounts.push_back(dir);
    return dir;
}

void FileManagerTest::makeDirectory(const std::string& root, const std::string& path) {
    std::string cmd = "mkdir -p '" + root + "/" + path + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

void FileManagerTest::makeFile(const std::string& root, const std::string& path, const std::string& content) {
    std::ofstream out(root + "/" + path, std::ios::binary);
    out << content;
    ASSERT_TRUE(out.good()) << path;
}

std::string FileManagerTest::readFile(const std::string& root, const std::string& path) {
    std::ifstream in(root + "/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileManagerTest::exists(const std::string& root, const std::string& path) {
    struct stat st;
    return lstat((root + "/" + path).c_str(), &st) == 0;
}

std::vector<std::string> FileManagerTest::names(const std::string& dir) {
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return out;
    while (struct dirent* e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) out.push_back(e->d_name);
    closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

void FileManagerTest::key(KeyCode k) { pcHeadlessPushKeystroke(k); }

void FileManagerTest::type(const char* text) {
    for (const char* p = text; *p != 0; p++) key(static_cast<uint8_t>(*p));
}

void FileManagerTest::then(std::function<void()> step) { steps.push_back(std::move(step)); }

std::string FileManagerTest::screenText(int row, int column, int length) {
    std::string s;
    for (int i = 0; i < length && column + i < 80; i++)
        s += static_cast<char>(pcVideoCells()[row * 80 + column + i].ch);
    return s;
}

std::string FileManagerTest::screenDump() {
    std::string out;
    for (int r = 0; r < ScreenRows; r++) out += screenText(r, 0, 80) + "\n";
    return out;
}

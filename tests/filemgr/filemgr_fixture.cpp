/*
 * Runs the file manager without a screen, on temporary host directories that stand for DOS drives.
 * SetUp makes the directories and restart starts the desktop on them; a test that changes
 * extraDrives or a printer variable calls restart again. When the program runs out of input, a
 * handler either answers a message box and records its title or runs the next step of the script.
 * TearDown checks that script and input were used up exactly, then stops the desktop and removes
 * the directories.
 */
#include "tests/filemgr/filemgr_fixture.h"

#include "console/console.h"
#include "console/dialog.h"
#include "console/screen.h"
#include "desktop/core/desktop_state.h"
#include "desktop/filemgr/picker.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "tests/support/headless_desktop.h"
#include "tests/support/headless_script.h"

#include <dirent.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// Static because the handler below is a plain function with no fixture object at hand.
std::vector<std::string> FileManagerTest::messages;
bool& FileManagerTest::starved = ScriptStarved;

namespace {

// A message box up is recorded and answered; else the script goes on.
void onStarved() {
    // A title in the message form is the sign that a box is up. Answering it returns early, so a
    // message does not use up a step of the script.
    const DialogForm& box = DialogForms[formMessage];
    if (box.titles[0] != nullptr) {
        FileManagerTest::messages.push_back(box.titles[0]);
        pcHeadlessPushKeystroke(keyEnter);
        return;
    }
    scriptRunNextStep();
}

}  // namespace

void FileManagerTest::SetUp() {
    driveC = makeTemporaryDirectory("vesk-fm");
    driveD = makeTemporaryDirectory("vesk-fm");
    ASSERT_FALSE(driveC.empty());
    ASSERT_FALSE(driveD.empty());
    // Emptied so that printer settings from the caller's environment do not reach the tests.
    for (int port = 1; port <= 3; ++port) setenv(("VESK_LPT" + std::to_string(port)).c_str(), "", 1);
    restart();
}

void FileManagerTest::restart() {
    scriptClear();
    messages.clear();
    HeadlessDesktopSettings settings;
    settings.drives = "C=" + driveC + ";D=" + driveD + ";Z=";
    if (!extraDrives.empty()) settings.drives += ";" + extraDrives;
    settings.pickerDrives = true;
    ASSERT_NO_FATAL_FAILURE(startHeadlessDesktop(settings));
    pcHeadlessSetStarvedHandler(onStarved);
    setPickerTitle("");
}

void FileManagerTest::TearDown() {
    // These checks come before scriptClear, which would wipe the leftovers they look for.
    EXPECT_FALSE(starved) << "the program waited for input the script did not give\n" << screenDump();
    EXPECT_EQ(scriptStepsLeft(), 0) << "steps left over";
    EXPECT_EQ(pcHeadlessPending(), 0) << "script events left over";
    scriptClear();
    stopHeadlessDesktop();
    (void)!chdir("/");
    for (int port = 1; port <= 3; ++port) unsetenv(("VESK_LPT" + std::to_string(port)).c_str());
    for (const std::string& m : mounts) {
        // The detaching unmount works even while something still holds the disk open; the mount
        // point can be removed only afterwards.
        umount2(m.c_str(), MNT_DETACH);
        rmdir(m.c_str());
    }
    removeTemporaryDirectory(driveC);
    removeTemporaryDirectory(driveD);
}

std::string FileManagerTest::mountSmallDisk(int kilobytes, std::string* why) {
    std::string dir = makeTemporaryDirectory("vesk-fm");
    std::string options = "size=" + std::to_string(kilobytes) + "k";
    // On failure the reason is taken from errno before rmdir can change it, and the empty result
    // tells the test to skip.
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        *why = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
        rmdir(dir.c_str());
        return "";
    }
    mounts.push_back(dir);
    return dir;
}

void FileManagerTest::makeDirectory(const std::string& root, const std::string& path) {
    // The quotes let names with spaces through, such as "Old Stuff".
    std::string cmd = "mkdir -p '" + root + "/" + path + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

void FileManagerTest::makeFile(const std::string& root, const std::string& path, const std::string& content) {
    std::ofstream out(root + "/" + path, std::ios::binary);
    out << content;
    ASSERT_TRUE(out.good()) << path;
}

// A file that is missing reads as empty, so a test that must tell the two apart uses exists.
std::string FileManagerTest::readFile(const std::string& root, const std::string& path) {
    std::ifstream in(root + "/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileManagerTest::exists(const std::string& root, const std::string& path) {
    struct stat st;
    // With lstat a dangling link counts as existing, which stat would deny.
    return lstat((root + "/" + path).c_str(), &st) == 0;
}

std::vector<std::string> FileManagerTest::names(const std::string& dir) {
    std::vector<std::string> out;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return out;
    while (struct dirent* e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) out.push_back(e->d_name);
    closedir(d);
    // readdir promises no order, and the tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
}

void FileManagerTest::key(KeyCode k) { scriptKey(k); }

void FileManagerTest::type(const char* text) { scriptText(text); }

void FileManagerTest::then(std::function<void()> step) { scriptStep(std::move(step)); }

std::string FileManagerTest::screenText(int row, int column, int length) { return videoRowText(row, column, length); }

std::string FileManagerTest::screenDump() {
    std::string out;
    for (int r = 0; r < ScreenRows; r++) out += screenText(r, 0, 80) + "\n";
    return out;
}

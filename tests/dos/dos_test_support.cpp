/*
 * Builds and removes the temporary host tree each DOS test runs in, and wraps host and DOS calls
 * so tests can compare both views of the same files. SetUp makes the directories first and then
 * calls start, which sets the drive variable and host directory before dosInit. Host helpers
 * bypass the DOS layer. The DOS helpers return text or a result code instead of asserting, so a
 * test can expect an error as easily as a success.
 */
#include "tests/dos/dos_test_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// Called by nftw for each entry. A non-zero result from remove ends the walk.
static int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    chmod(path, 0755);  // read-only files and directories go too
    return remove(path);
}

void DosTree::SetUp() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/vesk-dos-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    char real[PATH_MAX];
    // The real path is kept because tests compare it with getcwd, which returns a path without
    // symbolic links.
    ASSERT_NE(realpath(pattern, real), nullptr);
    root = real;
    c = root + "/c";
    d = root + "/d";
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(d));
    for (int port = 1; port <= 3; ++port) setenv(("VESK_LPT" + std::to_string(port)).c_str(), "", 1);
    start(("C=" + c + ";D=" + d).c_str(), c);
}

void DosTree::TearDown() {
    (void)!chdir("/");
    unsetenv("VESK_DRIVES");
    // An empty root means SetUp failed before it had a directory. Depth first removes contents
    // before their directory, and FTW_PHYS keeps the walk from following links out of the tree.
    if (!root.empty()) nftw(root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void DosTree::start(const char* setting, const std::string& cwd) {
    if (setting) setenv("VESK_DRIVES", setting, 1);
    else unsetenv("VESK_DRIVES");
    // A failed ASSERT here returns from start only; the calling test goes on unless it checks for
    // fatal failures.
    ASSERT_EQ(chdir(cwd.c_str()), 0) << cwd;
    char error[200];
    ASSERT_EQ(dosInit(error, sizeof error), 0) << error;
}

void writeHostFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void makeHostDir(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

bool hostExists(const std::string& path) {
    struct stat st;
    // lstat looks at the entry itself, so a dangling link counts as existing.
    return lstat(path.c_str(), &st) == 0;
}

void setHostModified(const std::string& path, time_t seconds) {
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

std::string hostWorkingDirectory() {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? cwd : "";
}

std::vector<std::string> hostNames(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (struct dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
    // readdir returns names in no fixed order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

void nextBirthTick() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

// The search state travels in dta from the first call to the next ones. An error on the first call
// becomes the result; a later one just ends the list.
std::string findNames(const char* spec, uint8_t attrs) {
    DosFindData dta;
    std::string names;
    int rc = dosFindFirst(spec, attrs, &dta);
    if (rc != dosOk) return "<error " + std::to_string(rc) + ">";
    while (rc == dosOk) {
        if (!names.empty()) names += ' ';
        names += dta.name;
        rc = dosFindNext(&dta);
    }
    return names;
}

std::string dosContents(const char* path) {
    int handle;
    int rc = dosOpen(path, dosOpenRead, &handle);
    if (rc != dosOk) return "<error " + std::to_string(rc) + ">";
    std::string text;
    char buffer[4096];
    uint32_t done;
    while (dosRead(handle, buffer, sizeof buffer, &done) == dosOk && done > 0) text.append(buffer, done);
    dosClose(handle);
    return text;
}

int dosPut(const char* path, const std::string& content) {
    int handle;
    int rc = dosCreate(path, 0, &handle);
    if (rc != dosOk) return rc;
    uint32_t done;
    rc = dosWrite(handle, content.data(), static_cast<uint32_t>(content.size()), &done);
    dosClose(handle);
    return rc;
}

std::string dosCurrentDir(int drive) {
    char dir[dosMaxCurrentDir];
    int rc = dosGetCurrentDir(drive, dir);
    return rc == dosOk ? dir : "<error " + std::to_string(rc) + ">";
}

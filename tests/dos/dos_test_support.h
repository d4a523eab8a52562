// Helpers for the emulated DOS tests: a real temporary tree per test, host
// file helpers, and short forms of the DOS calls the tests repeat.
#pragma once

#include "platform/dos/dos.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// A fresh directory under /tmp with c/ and d/ as drives C: and D: and the
// host working directory in c/. Removed at the end of the test.
class DosTree : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // dosInit with VESK_DRIVES = setting (unset when null) from host
    // directory cwd; fails the test when dosInit refuses.
    void start(const char* setting, const std::string& cwd);
    std::string root;  // the temporary directory
    std::string c;     // root/c, drive C:
    std::string d;     // root/d, drive D:
};

void writeHostFile(const std::string& path, const std::string& content);
std::string readHostFile(const std::string& path);
void makeHostDir(const std::string& path);
bool hostExists(const std::string& path);
void setHostModified(const std::string& path, time_t seconds);
std::string hostWorkingDirectory();
// Sorted names in a host directory.
std::vector<std::string> hostNames(const std::string& dir);
// Waits long enough that the next file is born in a later clock tick.
void nextBirthTick();

// All names find first/next return for spec, space separated in order.
std::string findNames(const char* spec, uint8_t attrs);
// Contents of a DOS file, or "<error N>".
std::string dosContents(const char* path);
// Creates a DOS file with the given contents; returns the DOS result.
int dosPut(const char* path, const std::string& content);
std::string dosCurrentDir(int drive);

// The file manager's logic in-process on the headless PC: drives C: and
// D: on fresh temporary directories, the desktop's memory and dialog
// hooks, the numbered messages it shows recorded (each answered with a
// key), scripted keys, and optionally a small file system of its own for
// full-disk cases.
#pragma once

#include "console/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class FileManagerTest : public testing::Test {
protected:
    std::string driveC, driveD;  // host directories of C: and D:
    void SetUp() override;
    void TearDown() override;
    // Extra VESK_DRIVES entries and settings; call restart() after
    // changing them.
    std::string extraDrives;
    void restart();

    // Mounts a tmpfs of `kilobytes` and returns its host directory, or ""
    // with the reason in `why` when this machine does not allow it.
    std::string mountSmallDisk(int kilobytes, std::string* why);

public:
    // Host files below a drive's root ("SUB/A.TXT").
    static void makeDirectory(const std::string& root, const std::string& path);
    static void makeFile(const std::string& root, const std::string& path, const std::string& content = "x");
    static std::string readFile(const std::string& root, const std::string& path);
    static bool exists(const std::string& root, const std::string& path);
    static std::vector<std::string> names(const std::string& dir);

    // Texts of the message boxes shown so far, in order.
    static std::vector<std::string> messages;

    static void key(KeyCode k);
    static void type(const char* text);
    // Runs when the program next waits for input the script does not give
    // and no message box is up; without a step left an Esc is given and
    // the test fails.
    static void then(std::function<void()> step);
    static bool& starved;

    static std::string screenText(int row, int column, int length);
    // The whole screen, one line per row, for failure messages.
    static std::string screenDump();

private:
    std::vector<std::string> mounts;
};

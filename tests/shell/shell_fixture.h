// The DOS shell in-process on the headless PC: drives C: and D: on fresh
// temporary directories, a shell window in slot 0, command lines run as
// Enter runs them, scripted keys, and the buffer read back as text.
#pragma once

#include "console/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ShellTest : public testing::Test {
protected:
    std::string driveC, driveD;  // host directories of C: and D:
    std::string printerFile;     // what LPT1 prints into
    void SetUp() override;
    void TearDown() override;

    // Host files and directories below a drive's root ("SUB/A.TXT").
    void makeDirectory(const std::string& path, const std::string& root = "") const;
    void makeFile(const std::string& path, const std::string& bytes = "", const std::string& root = "") const;
    bool hostExists(const std::string& path, const std::string& root = "") const;
    std::string hostBytes(const std::string& path, const std::string& root = "") const;

    // Types the line into the command line and presses Enter.
    void run(const std::string& line);
    // What the last run printed after its echo line.
    std::vector<std::string> output() const;
    // The echo line of the last run.
    std::string echo() const;
    // Every line of the buffer, 0 .. line count - 1 (up to the first NUL).
    static std::vector<std::string> buffer();
    static int lineCount();
    // The text area's rows as the window draws them (the client area),
    // after drawing it as the main loop does after a key.
    static std::string textRow(int row);

public:
    static void key(KeyCode k);
    static void keys(std::initializer_list<KeyCode> ks);
    static void type(const std::string& text);
    // The mouse as the terminal reports it, at a screen cell.
    static void mouseDown(int column, int row);
    static void mouseUp(int column, int row);
    static void mouseMove(int column, int row);
    // Keys the script gave that nothing has read yet.
    static int keysLeft();
    // Set when a command waited for a key the script never gave (an Esc
    // is given then).
    static bool& starved;

protected:
    // The DOS current drive and directory, "C:\SUB".
    static std::string currentDirectory();
    static std::string workingDirectory();
    void setWorkingDirectory(const std::string& path);

    // Sets the window's height (text rows = height - 4) and re-lays it out.
    static void setWindowHeight(int height);

private:
    int countBefore = 0;
};

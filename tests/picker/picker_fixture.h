// The picker in-process on the headless PC: drives C: and D: on fresh
// temporary directories, the desktop's memory and dialog hooks, scripted
// keys and clicks, and steps that look at the screen while the picker
// waits for input.
#pragma once

#include "console/dialog.h"
#include "console/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class PickerTest : public testing::Test {
protected:
    std::string driveC, driveD;  // host directories of C: and D:
    void SetUp() override;
    void TearDown() override;
    // Extra VESK_DRIVES entries for a test that needs other drives; call
    // restart() after changing it.
    std::string extraDrives;
    void restart();

    void useFiftyLines();

public:
    // Host files and directories below a drive's root ("SUB/A.TXT").
    void makeDirectory(const std::string& root, const std::string& path) const;
    void makeFile(const std::string& root, const std::string& path) const;
    // The DOS current drive and directory, "C:\SUB".
    static std::string currentDirectory();

    // Script: keys, typed text, a left click at a screen cell.
    static void key(KeyCode k);
    static void keys(std::initializer_list<KeyCode> ks);
    static void type(const char* text);
    static void click(int column, int row);
    // A click on a cell of the picker's form, relative to its corner.
    static void clickForm(int dx, int dy);

    // Runs when the picker next waits for input the script does not give:
    // it may look at the screen and script more. Without a step left an
    // Esc is given and the test fails.
    static void then(std::function<void()> step);
    static bool& starved;

    // The picker's form (form 14) as it is shown now.
    static const DialogForm& form();
    // The linked field with this value (1 Cancel, 2 Select, 3 name,
    // 4 drives, 5 directories, 6 files), or null.
    static DialogField* field(int value);
    static int focusedValue();
    // The lines of a linked list field, and its selected line.
    static std::vector<std::string> lines(int value);
    static std::string selectedLine(int value);
    // Screen text at a cell of the form.
    static std::string formText(int dx, int dy, int length);
    static std::string screenText(int row, int column, int length);
    static uint8_t screenAttr(int row, int column);
};

// The focused field's name: cancel, select, name, drives, dirs, files.
const char* fieldNameOfFocus();

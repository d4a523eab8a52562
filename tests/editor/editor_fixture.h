// The editor in-process on the headless PC: drive C: on a fresh temporary
// directory that is also the home directory, the desktop's memory and
// dialogs, a text put straight into the buffer, and scripted keys for the
// dialogs the editor's commands run.
#pragma once

#include "console/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class EditorTest : public testing::Test {
protected:
    std::string root;  // host directory of drive C:, the home directory
    std::string farMemory = "";  // VESK_FARMEM for restart(); empty: the default
    void SetUp() override;
    void TearDown() override;
    void restart();

public:
    // The buffer holds these bytes as a loaded file, cursor and view at
    // the start; rows and width are the text area's R and S.
    static void setText(const std::string& bytes, int rows = 10, int width = 35);
    static std::string text();
    // Keys straight to the editor's key handler.
    static void press(std::initializer_list<KeyCode> keys);
    static void press(KeyCode key, int times);
    static void typeText(const char* text);

    // Script for dialogs: keys and text the next reads get, and steps that
    // run when a read finds nothing scripted (Esc is given when no step
    // is left, and the test fails).
    static void script(std::initializer_list<KeyCode> keys);
    static void scriptText(const char* text);
    static void then(std::function<void()> step);
    static bool& starved;

    std::string hostFile(const std::string& name) const { return root + "/" + name; }
    std::string fileBytes(const std::string& name) const;
    void writeFile(const std::string& name, const std::string& bytes) const;
    bool fileThere(const std::string& name) const;
    // Screen text of a row as the terminal shows it.
    static std::string screenRow(int row);
    static std::string statusText();
    static int beeps();
};

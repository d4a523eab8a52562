// Runs the console on the headless PC: scripted input, virtual time,
// video memory readable by the test.
#pragma once

#include "console/console.h"
#include "console/schemes.h"
#include "console/screen.h"
#include "platform/pc/pc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

class ConsoleTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the console with the profile and sets a mode for the scheme.
    void start(const ConsoleProfile& profile = desktopConsole, int scheme = 13, bool extended = false);
    static std::string shadowText(int row, int column, int length);
    static std::string videoText(int row, int column, int length);
    static uint8_t videoAttr(int row, int column);
};

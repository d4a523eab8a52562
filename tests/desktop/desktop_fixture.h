// The desktop in-process on the headless PC, with a home directory and
// drive C: of its own on a fresh temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

class DesktopTest : public testing::Test {
protected:
    std::string root;  // host directory of drive C:
    void SetUp() override;
    void TearDown() override;
    std::string hostFile(const std::string& name) const { return root + "/" + name; }
    long fileSize(const std::string& name) const;
    std::string fileBytes(const std::string& name) const;
    void writeFile(const std::string& name, const std::string& bytes) const;
    // Loads vesk.cfg as start-up does.
    void load();
};

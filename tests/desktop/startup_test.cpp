/*
 * Checks what start-up decides before the desktop runs: whether the arguments ask for return mode,
 * which directory is home, and how memory is shared between the fixed blocks and the pool. The
 * argument and path tests pass strings straight in, while the host path and memory tests first
 * power on the headless PC. Environment variables last for the whole process, so the tests that
 * set one clear it again.
 */
#include "console/block_pool.h"
#include "desktop/core/desktop_state.h"
#include "desktop/program/startup.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Startup, OnlyASingleDashMeansReturnMode) {
    struct Case {
        std::vector<const char*> argv;
        int returnMode;
    } cases[] = {{{"vesk", "-"}, 1},      {{"vesk"}, 0},           {{"vesk", "--"}, 0},
                 {{"vesk", "-", "-"}, 0}, {{"vesk", "x"}, 0},      {{"vesk", "- "}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(returnModeFrom(static_cast<int>(c.argv.size()), c.argv.data()), c.returnMode) << c.argv.size();
}

TEST(Startup, HomeDirectoryFromTheSettingOrTheProgramPath) {
    struct Case {
        const char* vesk;
        const char* program;
        const char* home;
    } cases[] = {
        {nullptr, "C:\\VESK\\VESK.EXE", "C:\\VESK"},
        {nullptr, "vesk", "vesk"},
        {nullptr, "C:\\VESK.EXE", "C:"},
        {"D:\\TOOLS\\DESK", "C:\\VESK\\VESK.EXE", "D:\\TOOLS\\DESK"},
    };
    for (const Case& c : cases) {
        char out[80];
        ASSERT_EQ(homeDirectoryFrom(c.vesk, c.program, out, sizeof out), 0);
        EXPECT_STREQ(out, c.home);
    }
}

TEST(Startup, LongSettingsAreCut) {
    // The setting has 83 characters, and the first 68 of them come back.
    std::string longVesk = "C:\\" + std::string(80, 'A');
    char out[80];
    homeDirectoryFrom(longVesk.c_str(), "C:\\X\\VESK.EXE", out, sizeof out);
    EXPECT_EQ(std::string(out), longVesk.substr(0, 68));
    // The program path is cut to 78 characters before its last backslash
    // is looked for.
    std::string program = "C:\\DIR\\" + std::string(75, 'B') + "\\VESK.EXE";
    homeDirectoryFrom(nullptr, program.c_str(), out, sizeof out);
    // The path has 91 characters. Its first 78 end inside the run of Bs, so the last backslash
    // found is the one after DIR.
    EXPECT_EQ(std::string(out), "C:\\DIR");
}

TEST(Startup, AHostPathInTheSettingMeansItsDosName) {
    char error[200];
    pcPowerOff();
    ASSERT_EQ(pcPowerOn(error, sizeof error), 0);
    // Must be set before dosInit, so that /tmp is known as the root of drive Q when the setting is
    // translated.
    setenv("VESK_DRIVES", "Q=/tmp", 1);
    ASSERT_EQ(dosInit(error, sizeof error), 0) << error;
    char out[80];
    ASSERT_EQ(homeDirectoryFrom("/tmp", "C:\\X\\VESK.EXE", out, sizeof out), 0);
    EXPECT_STREQ(out, "Q:\\");
    unsetenv("VESK_DRIVES");
    pcPowerOff();
}

class Memory : public testing::Test {
protected:
    void TearDown() override {
        unsetenv("VESK_FARMEM");
        pcPowerOff();
    }
    // Powers off first so that one test can try several sizes, each on a fresh PC. The -2 keeps a
    // failed power-on apart from the -1 expected for too little memory.
    int reserveWith(size_t farMemory) {
        pcPowerOff();
        setenv("VESK_FARMEM", std::to_string(farMemory).c_str(), 1);
        char error[200];
        if (pcPowerOn(error, sizeof error) != 0) return -2;
        return reserveDesktopMemory();
    }
};

// The six fixed blocks take 41532 bytes, 41552 in whole paragraphs.
constexpr size_t fixedBlocks = 1520 + 1248 + 21504 + 8336 + 8336 + 608;

TEST_F(Memory, ThePoolGetsWhatRemainsLessTheRunTimeReserve) {
    ASSERT_EQ(reserveWith(fixedBlocks + 200000), 0);
    // 120000 bytes more than the smallest accepted size give 30 blocks more than the 4 found
    // there, about 4000 bytes a block.
    EXPECT_EQ(Pool.blockCount, 34);
}

TEST_F(Memory, JustBelow80000BytesAfterTheBlocksIsNotEnough) {
    EXPECT_EQ(reserveWith(fixedBlocks + 79999), -1);
    EXPECT_EQ(reserveWith(fixedBlocks + 80000), 0);
    EXPECT_EQ(Pool.blockCount, 4);
    EXPECT_EQ(reserveWith(30000), -1) << "not even the fixed blocks";
}

}  // namespace

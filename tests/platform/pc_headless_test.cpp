#include "platform/pc/pc.h"

#include <gtest/gtest.h>

#include <fstream>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class HeadlessPc : public testing::Test {
protected:
    void SetUp() override {
        pcPowerOff();
        char error[200];
        ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0) << error;
    }
    void TearDown() override {
        pcPowerOff();
        unsetenv("VESK_FARMEM");
        unsetenv("VESK_PC");
        unsetenv("VESK_ADAPTER");
        unsetenv("NO_COLOR");
    }
};

int ticksSeen = 0;
void countTick() { ticksSeen++; }

TEST_F(HeadlessPc, ScriptedKeysArriveInOrder) {
    pcHeadlessPushKeystroke(0x1E61);
    pcHeadlessPushBytes("\x1b[21~", 5);
    pcHeadlessPushKeystroke(0x011B);
    EXPECT_EQ(pcReadKeystroke(), 0x1E61);
    EXPECT_EQ(pcReadKeystroke(), 0x4400);
    EXPECT_EQ(pcReadKeystroke(), 0x011B);
    EXPECT_FALSE(pcKeyAvailable());
}

TEST_F(HeadlessPc, VirtualTimeRunsTheTickHandlerOncePerTick) {
    ticksSeen = 0;
    pcSetTickHandler(countTick);
    pcHeadlessPushWait(182);  // ten seconds
    pcHeadlessPushKeystroke('x');
    EXPECT_EQ(pcReadKeystroke(), 'x');
    EXPECT_GE(ticksSeen, 181);
    EXPECT_LE(ticksSeen, 183);
    pcSetTickHandler(nullptr);
}

// The 25-line mode on 24 rows only for the programs that take it; the
// taller modes fall back to 25 lines, and to 24 below that.
TEST(FittingRows, WhatEachTerminalHeightShows) {
    struct Case {
        int wanted, terminal;
        bool shortScreen;
        int rows;
    } cases[] = {{25, 25, true, 25}, {25, 60, true, 25}, {25, 24, true, 24}, {25, 20, true, 24},
                 {25, 24, false, 25}, {50, 50, true, 50},  {50, 49, true, 25}, {50, 30, true, 25},
                 {50, 24, true, 24},  {50, 24, false, 25}, {43, 43, true, 43}, {43, 42, true, 25}};
    for (const Case& c : cases)
        EXPECT_EQ(pcFittingRows(c.wanted, c.terminal, c.shortScreen), c.rows)
            << c.wanted << " lines on " << c.terminal << " rows" << (c.shortScreen ? "" : " (no short screen)");
}

int demandedTicks = 0;
int demand() { return demandedTicks; }

// A waiting PC lets time pass up to the tick the handler names, and no
// further: a long wait is as many steps as the handler has work.
TEST_F(HeadlessPc, AWaitEndsAtTheDemandedTick) {
    ticksSeen = 0;
    pcSetTickHandler(countTick);
    pcSetTickDemand(demand);
    struct Case {
        int demanded;
        int passed;
    } cases[] = {{5, 5}, {1, 1}, {18, 18}, {0, 18}, {40, 18}};  // none, or far off: the headless step of 18
    for (const Case& c : cases) {
        demandedTicks = c.demanded;
        uint32_t before = pcTickCount();
        pcIdle(pcIdleUntilInput);
        EXPECT_EQ(pcTickCount() - before, static_cast<uint32_t>(c.passed)) << c.demanded;
    }
    // A bounded wait still ends at its own end.
    demandedTicks = 10;
    uint32_t before = pcTickCount();
    pcIdle(3);
    EXPECT_EQ(pcTickCount() - before, 3u);
    pcSetTickDemand(nullptr);
    pcSetTickHandler(nullptr);
}

TEST_F(HeadlessPc, MouseReportsReachTheHandlerInPixelsAndMickeys) {
    static int lastCondition = 0, lastX = 0, lastY = 0;
    pcMouseReset();
    pcMouseSetHandler(0x1F, [](uint16_t condition, int, int x, int y) {
        lastCondition = condition;
        lastX = x;
        lastY = y;
    });
    pcHeadlessPushBytes("\x1b[<0;11;6M", 10);
    pcPump();
    EXPECT_EQ(lastCondition & pcMouseLeftPressed, pcMouseLeftPressed);
    EXPECT_EQ(lastX, 80);
    EXPECT_EQ(lastY, 40);
    int dx, dy;
    pcMouseMotion(&dx, &dy);
    pcHeadlessPushMouse(5, 10, 7);  // moved two cells down while held
    pcPump();
    pcMouseMotion(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 16);
    pcMouseSetRange(0, 639, 0, 8 * 3);
    pcHeadlessPushMouse(2, 10, 20);  // released far below the range
    pcPump();
    EXPECT_EQ(lastY, 24);
}

TEST_F(HeadlessPc, MotionCountsFromWhereTheButtonWentDown) {
    pcMouseReset();
    // The pointer jumps to (10, 5) with the press, then moves two cells
    // down while held; both reports come in one read.
    const char reports[] = "\x1b[<0;11;6M\x1b[<32;11;8M";
    pcHeadlessPushBytes(reports, sizeof reports - 1);
    pcPump();
    int dx, dy;
    pcMouseMotion(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 16);
}

TEST_F(HeadlessPc, FarMemoryIsASettingAndReservationsDrawOnIt) {
    pcPowerOff();
    setenv("VESK_FARMEM", "100K", 1);
    char error[200];
    ASSERT_EQ(pcPowerOn(error, sizeof error), 0) << error;
    EXPECT_EQ(pcFarMemoryFree(), 102400u);
    void* a = pcFarReserve(60000);  // a whole number of paragraphs
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(pcFarReserve(50000), nullptr);
    EXPECT_EQ(pcFarMemoryFree(), 42400u);
}

// Under AddressSanitizer the bytes after a reservation and the unused
// arena are poisoned: an access just past a block is reported, whether it
// would land in the gap, in the next block or in memory not handed out.
TEST_F(HeadlessPc, AccessesPastAFarBlockAreReportedUnderTheSanitizer) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only the sanitizer build watches far memory";
#else
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    struct Case {
        const char* name;
        size_t blockSize;
        size_t offset;  // from the block's start
    } cases[] = {
        {"one byte past an odd-sized block", 1508, 1508},
        {"the paragraph padding of a block", 1508, 1515},
        {"where the next block would start without the gap", 600, 608},
        {"far past the last block, in unused far memory", 8336, 24000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        volatile uint8_t* block = static_cast<uint8_t*>(pcFarReserve(c.blockSize));
        ASSERT_NE(block, nullptr);
        pcFarReserve(100);  // a neighbour after it
        block[c.blockSize - 1] = 1;  // the last byte is the block's
        EXPECT_DEATH(block[c.offset] = 1, "use-after-poison");
    }
#endif
}

TEST_F(HeadlessPc, MalformedSettingsAreNamed) {
    struct Case {
        const char* name;
        const char* value;
    } cases[] = {{"VESK_FARMEM", "12Q"}, {"VESK_FARMEM", "-5"}, {"VESK_ESCDELAY", "soon"},
                 {"VESK_ADAPTER", "hercules"}, {"VESK_COLOURS", "many"}, {"VESK_PC", "relative/dir"}};
    for (const Case& c : cases) {
        pcPowerOff();
        setenv(c.name, c.value, 1);
        char error[200] = "";
        EXPECT_EQ(pcPowerOn(error, sizeof error), -1) << c.name;
        EXPECT_EQ(std::string(error).rfind(std::string(c.name) + ":", 0), 0u) << error;
        EXPECT_NE(std::string(error).find(c.value), std::string::npos) << error;
        unsetenv(c.name);
    }
}

TEST_F(HeadlessPc, AdapterFollowsWhatTheTerminalCanShow) {
    PcAdapter a;
    pcDetectAdapter(&a);
    EXPECT_FALSE(a.monochrome);
    pcPowerOff();
    setenv("NO_COLOR", "1", 1);
    char error[200];
    ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0);
    pcDetectAdapter(&a);
    EXPECT_TRUE(a.monochrome);
    pcPowerOff();
    setenv("VESK_ADAPTER", "cga", 1);
    ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0);
    pcDetectAdapter(&a);
    EXPECT_EQ(a.adapterClass, pcAdapterCga);
    EXPECT_FALSE(a.glyphCapable);
}

// The hand-off files are written whole or not at all: a failed write
// keeps the last good file, says so, and takes stuffed keys back.
TEST_F(HeadlessPc, HandOffFilesThatCannotBeWrittenSaySoAndKeepTheOldOnes) {
    char dir[] = "/tmp/vesk-pc-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string state = dir;
    pcPowerOff();
    setenv("VESK_PC", dir, 1);
    char error[200];
    ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0) << error;
    const uint16_t keys[4] = {0x0024, 0x007A, 0x0071, 0x1C0D};
    ASSERT_EQ(pcStuffKeys(keys, 4), 0);
    ASSERT_EQ(pcWriteLaunchToken(true), 0);
    std::ifstream token(state + "/launch");
    int pid = 0;
    std::string verb;
    token >> pid >> verb;
    EXPECT_EQ(pid, static_cast<int>(getpid()));
    EXPECT_EQ(verb, "run");
    // A directory where the new file would go: every write fails.
    ASSERT_EQ(mkdir((state + "/keybuf.new").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((state + "/launch.new").c_str(), 0755), 0);
    const uint16_t other[2] = {0x0061, 0x1C0D};
    EXPECT_EQ(pcStuffKeys(other, 2), -1);
    EXPECT_EQ(pcKeysWaiting(), 0) << "the keys are not left for this program";
    EXPECT_EQ(pcWriteLaunchToken(false), -1);
    struct stat st;
    ASSERT_EQ(stat((state + "/keybuf").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 8) << "the last stuffed keys stay whole";
    std::ifstream kept(state + "/launch");
    kept >> pid >> verb;
    EXPECT_EQ(verb, "run");
    pcPowerOff();
    unsetenv("VESK_PC");
    std::string cmd = "rm -rf '" + state + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(HeadlessPc, StuffedKeysOutliveTheProgram) {
    char dir[] = "/tmp/vesk-pc-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    pcPowerOff();
    setenv("VESK_PC", dir, 1);
    char error[200];
    ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0) << error;
    const uint16_t keys[4] = {0x0024, 0x007A, 0x0071, 0x1C0D};  // "$zq" Enter
    pcStuffKeys(keys, 4);
    pcPowerOff();
    std::string path = std::string(dir) + "/keybuf";
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 8);
    ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0);
    EXPECT_EQ(pcKeysWaiting(), 4);
    EXPECT_EQ(pcReadKeystroke(), 0x0024);
    pcPowerOff();
    unlink(path.c_str());
    rmdir(dir);
}

TEST_F(HeadlessPc, DosScreenImageRoundTrips) {
    char dir[] = "/tmp/vesk-pc-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    pcPowerOff();
    setenv("VESK_PC", dir, 1);
    char error[200];
    ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0);
    std::string image(3 * 100, ' ');
    image.replace(0, 5, "C:\\>_");
    image.replace(100, 11, "hello world");
    image.replace(200 + 79, 3, "cut");  // past column 80: not kept
    ASSERT_EQ(pcSaveDosScreen(reinterpret_cast<const uint8_t*>(image.data()), 3, 100, 2, 0), 0);
    uint8_t text[150 * 80];
    int cursorRow = -1;
    EXPECT_EQ(pcLoadDosScreen(text, 150, &cursorRow), 3);
    EXPECT_EQ(cursorRow, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text), 5), "C:\\>_");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text) + 80, 11), "hello world");
    EXPECT_EQ(text[2 * 80 + 79], 'c');
    EXPECT_EQ(text[3 * 80], ' ');
    pcPowerOff();
    std::string cleanup = std::string("rm -rf ") + dir;
    EXPECT_EQ(std::system(cleanup.c_str()), 0);
}

}  // namespace

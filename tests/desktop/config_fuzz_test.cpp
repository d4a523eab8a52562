// Randomly damaged vesk.cfg files through the load, the repair, the
// drawing of every window and the launch of every entry, each run in a
// child process of its own (a launch or a fatal file error ends the
// process, as it should). Under the sanitizers any access outside a
// buffer aborts the child and fails the run with its seed. Runs for
// VESK_CONFIG_FUZZ_SECONDS (default 2) from seed VESK_CONFIG_FUZZ_SEED.
#include "desktop_fixture.h"

#include "config_samples.h"

#include "console/input.h"
#include "console/screen.h"
#include "desktop/core/config.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/menus/launch.h"
#include "desktop/program/config_dialogs.h"
#include "platform/pc/pc.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::mt19937 rng;
int pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); }
bool chance(int percent) { return pick(100) < percent; }

// Values at the edges of the records' limits.
const int edgeValues[] = {0,   1,   -1,  2,   5,    6,    7,    16,   17,   23,    24,     25,     26,    79,
                          80,  81,  124, 125, 126,  147,  148,  149,  255,  256,   257,    8192,   8336,  8337,
                          512, 768, 144, 143, 8193, -256, 24260, 24259, 0x7FFF, -0x8000, 0x7F00, 300, 1000};

int edgeValue() { return edgeValues[pick(sizeof edgeValues / sizeof edgeValues[0])]; }

// One word at a field's place: any record's words are 16-bit aligned in
// the tables, so even offsets hit their fields.
void damageWord(std::string& bytes, size_t from, size_t to) {
    if (to <= from + 2) return;
    size_t at = from + static_cast<size_t>(pick(static_cast<int>((to - from) / 2))) * 2;
    if (at + 4 <= bytes.size() && chance(20)) {
        put32(bytes, at, chance(50) ? edgeValue() : static_cast<int32_t>(rng()));
    } else if (at + 2 <= bytes.size()) {
        put16(bytes, at, chance(70) ? edgeValue() : pick(65536));
    }
}

std::string damagedFile() {
    std::string bytes = richConfiguration();
    int damages = 1 + pick(6);
    for (int i = 0; i < damages; i++) {
        int kind = pick(100);
        if (kind < 15) {
            damageWord(bytes, 0, 1508);  // settings
        } else if (kind < 40) {
            damageWord(bytes, windowSlotAt(0), windowSlotAt(8));
        } else if (kind < 60) {
            damageWord(bytes, entryAt(0), entryAt(6));
        } else if (kind < 80) {
            damageWord(bytes, definitionAt(0), bytes.size());
        } else if (kind < 90) {
            // A text without its end, or random bytes anywhere.
            size_t at = static_cast<size_t>(pick(static_cast<int>(bytes.size())));
            size_t count = static_cast<size_t>(1 + pick(120));
            if (at + count > bytes.size()) count = bytes.size() - at;
            for (size_t k = 0; k < count; k++) bytes[at + k] = chance(50) ? 'X' : static_cast<char>(pick(256));
        } else if (kind < 95) {
            bytes.resize(static_cast<size_t>(pick(static_cast<int>(bytes.size()) + 1)));
        } else {
            bytes.resize(bytes.size() + static_cast<size_t>(pick(3000)), '\0');
        }
    }
    return bytes;
}

const KeyCode answers[] = {keyEsc, keyEnter, keyDown, keyUp, keyTab, ' ', 'a', 'b', '1', keyEnd, keyHome};

void pushAnswers() {
    int n = pick(6);
    for (int i = 0; i < n; i++) pcHeadlessPushKeystroke(answers[pick(sizeof answers / sizeof answers[0])]);
}

void answerEsc() { pcHeadlessPushKeystroke(keyEsc); }

// What a restart does with the file, then every window drawn and every
// entry of every menu window launched.
[[noreturn]] void startAndLaunchEverything() {
    pcHeadlessSetStarvedHandler(answerEsc);
    loadConfiguration();
    if (ConfigState == 0) _exit(0);
    startWindowKinds();
    RedrawLevel = redrawAll;
    redraw();
    if (ConfigState == -1) {
        pcHeadlessPushKeystroke(keyEnter);  // Yes
        pcHeadlessPushKeystroke(keyEsc);    // message 32
        repairConfiguration();
    }
    for (int s = 0; s < windowSlots && WindowTable[s].inUse; s++) {
        RedrawLevel = redrawAll;
        redraw();
        if (WindowTable[s].kind != kindMenu) continue;
        bringToFront(s);
        for (int i = 0; i < WindowTable[0].kindWord3; i++) {
            WindowTable[0].kindWord1 = static_cast<int16_t>(i);
            pushAnswers();
            launch(launchMenuEntry);
        }
        nextWindow();
    }
    _exit(0);
}

class DamagedFiles : public DesktopTest {};

TEST_F(DamagedFiles, LoadRepairDrawAndLaunchStayInsideTheirBuffers) {
    const char* secondsSetting = std::getenv("VESK_CONFIG_FUZZ_SECONDS");
    const char* seedSetting = std::getenv("VESK_CONFIG_FUZZ_SEED");
    double seconds = secondsSetting != nullptr ? std::atof(secondsSetting) : 2.0;
    unsigned seed = seedSetting != nullptr ? static_cast<unsigned>(std::strtoul(seedSetting, nullptr, 10))
                                           : static_cast<unsigned>(std::random_device{}());
    // A launch would start the interpreter without this: the stuffed keys
    // stay in the PC's state directory.
    std::string state = root + "/pc-state";
    setenv("VESK_PC", state.c_str(), 1);
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int runs = 0, repaired = 0;
    for (unsigned run = 0; std::chrono::steady_clock::now() < end; run++) {
        unsigned runSeed = seed + run;
        rng.seed(runSeed);
        std::string bytes = damagedFile();
        writeFile("vesk.cfg", bytes);
        std::fflush(nullptr);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Quiet: the fatal message and the refusal go to the streams.
            std::freopen("/dev/null", "w", stdout);
            startAndLaunchEverything();
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "seed " << runSeed << ": " << (WIFSIGNALED(status) ? "signal " : "exit ")
            << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status)) << " (VESK_CONFIG_FUZZ_SEED=" << runSeed
            << " repeats it)";
        if (fileBytes("vesk.cfg") != bytes) repaired++;
        runs++;
    }
    unsetenv("VESK_PC");
    std::printf("damaged vesk.cfg: %d runs from seed %u in %.1f s, %d rewritten by a repair\n", runs, seed, seconds,
                repaired);
    EXPECT_GT(runs, 0);
}

}  // namespace

// The pull-down menus on the headless PC: which items a key, a hot
// letter or a click runs, and how a disabled item looks.
#include "desktop_fixture.h"

#include "console/input.h"
#include "console/schemes.h"
#include "console/screen.h"
#include "desktop/core/pulldown.h"
#include "platform/pc/pc.h"
#include "tests/support/headless_script.h"

#include <string>
#include <vector>

namespace {

int alphaRuns = 0, betaRuns = 0, gammaRuns = 0;
int runAlpha(int) { return ++alphaRuns, 1; }
int runBeta(int) { return ++betaRuns, 1; }
int runGamma(int) { return ++gammaRuns, 1; }

// Beta's work is not built: it is disabled. Gamma shares its hot letter
// with nothing; Delta shares Beta's.
const MenuItem testItems[] = {
    {"Alpha", 'a', runAlpha},
    {"Beta", 'b', runBeta, false},
    {"Gamma", 'g', runGamma},
    {"bDelta", 'b', runGamma},
};
constexpr int testMenu = menuVerify;
constexpr int parentMenu = menuFile;

// A scripted input: a key, or a left click on an item row of the box.
struct Input {
    KeyCode key;
    int itemRow = -1;  // -1: the key; else a click on this item
};

// The shadow as it stands when the menu waits, and an Esc so the menu
// ends.
std::vector<ScreenCell> captured;
void captureAndLeave() {
    captured.assign(ShadowScreen, ShadowScreen + shadowRows * screenColumns);
    pcHeadlessPushKeystroke(keyEsc);
}

class PullDown : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        alphaRuns = betaRuns = gammaRuns = 0;
        scriptClear();
        captured.clear();
        scriptInstall();
        setMenuItems(testMenu, testItems, 4, 0);
    }
    void TearDown() override {
        EXPECT_FALSE(ScriptStarved) << "a menu waited for input the script did not give";
        DesktopTest::TearDown();
    }
    // The box opens beside the parent's selection: its first item row.
    int firstItemRow() const {
        const PullDownMenu& p = PullDownMenus[parentMenu];
        return p.boxY + p.selection + 2;
    }
    int itemColumn() const {
        const PullDownMenu& p = PullDownMenus[parentMenu];
        return p.boxX + p.boxWidth - 2 + 3;
    }
    // Opens the menu with the first item selected and runs the script.
    int run(const std::vector<Input>& script) {
        setMenuItems(testMenu, testItems, 4, 0);
        for (const Input& in : script) {
            if (in.itemRow < 0) {
                pcHeadlessPushKeystroke(in.key);
            } else {
                pcHeadlessPushMouse(1, itemColumn(), firstItemRow() + in.itemRow);
                pcHeadlessPushMouse(2, itemColumn(), firstItemRow() + in.itemRow);
            }
        }
        return openSubmenu(testMenu, parentMenu);
    }
};

TEST_F(PullDown, ADisabledItemIsNeverRun) {
    struct Case {
        const char* name;
        std::vector<Input> script;
        int alpha, beta, gamma;
    } cases[] = {
        {"Enter on the disabled item, then Esc", {{keyDown}, {keyEnter}, {keyEsc}}, 0, 0, 0},
        {"Space on the disabled item, then Esc", {{keyDown}, {' '}, {keyEsc}}, 0, 0, 0},
        {"its hot letter runs the enabled item with the same letter", {{'b'}}, 0, 0, 1},
        {"a click on the disabled item, then Esc", {{0, 1}, {keyEsc}}, 0, 0, 0},
        {"Enter on an enabled item", {{keyDown}, {keyDown}, {keyEnter}}, 0, 0, 1},
        {"a hot letter of an enabled item", {{'A'}}, 1, 0, 0},
        {"a click on an enabled item", {{0, 2}}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alphaRuns = betaRuns = gammaRuns = 0;
        run(c.script);
        EXPECT_EQ(alphaRuns, c.alpha);
        EXPECT_EQ(betaRuns, c.beta);
        EXPECT_EQ(gammaRuns, c.gamma);
        EXPECT_EQ(pcHeadlessPending(), 0) << "the menu closed before the script ended";
    }
}

TEST_F(PullDown, AnItemThatRanNothingLeavesTheMenuOpen) {
    // Esc is the only way out after Enter on Beta: the result says so.
    EXPECT_EQ(run({{keyDown}, {keyEnter}, {keyEsc}}), 0) << "Esc in a submenu keeps the parent open";
    EXPECT_EQ(run({{keyDown}, {keyDown}, {keyEnter}}), 1) << "an item that ran closes every menu";
}

TEST_F(PullDown, ADisabledItemIsDrawnDimOnItsRowsColours) {
    pcHeadlessSetStarvedHandler(captureAndLeave);
    openSubmenu(testMenu, parentMenu);  // Alpha selected; the box waits for a key
    ASSERT_FALSE(captured.empty());
    int row = ViewportTop + firstItemRow();
    auto attrAt = [&](int item) { return captured[static_cast<size_t>((row + item) * screenColumns + itemColumn())].attr; };
    uint8_t enabled = attrAt(2), disabled = attrAt(1);
    EXPECT_EQ(enabled, currentScheme().textAttrs[roleMenuItem]);
    EXPECT_EQ(disabled & 0xF0, enabled & 0xF0) << "on the same background";
    EXPECT_EQ(disabled & 0x0F, 0x08) << "in dark grey";
    EXPECT_EQ(captured[static_cast<size_t>((row + 1) * screenColumns + itemColumn())].ch, 'B') << "its text is shown";
}

}  // namespace

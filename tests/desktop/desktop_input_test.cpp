// The desktop's own input on the headless PC, through the main loop's
// dispatch: where mouse presses and releases go, and what the pull-down
// menus' commands do to the windows.
#include "desktop_fixture.h"

#include "console/input.h"
#include "console/screen.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/program/kind_registry.h"
#include "desktop/program/main_loop.h"
#include "platform/pc/pc.h"
#include "tests/support/headless_script.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Mouse actions of the headless PC's script (a release counts only
// after a press).
constexpr uint8_t press = 1, release = 2, motion = 5;

// A window kind that notes what reaches it.
struct Reached {
    std::string what;  // "press", "release", "key"
    int column, row;
};
// Global because the module's handlers are plain functions without a context. It has to be emptied
// before each test and each case.
std::vector<Reached> reached;
void notePress(int c, int r) { reached.push_back({"press", c, r}); }
void noteRelease(int c, int r) { reached.push_back({"release", c, r}); }
void noteKey(KeyCode) { reached.push_back({"key", 0, 0}); }
// Only these members are set; the others are zero-initialised.
const WindowKindModule recordingKind = {
    .name = "Recorder",
    .handleKey = noteKey,
    .mousePress = notePress,
    .mouseRelease = noteRelease,
};

class DesktopInput : public DesktopTest {
protected:
    // The base class must start the desktop first. The recorder then takes the place of the module
    // registered for kindCalendar, so a window created with that kind reports its input here. No
    // vesk.cfg exists at this point, so load() leaves the desktop without windows.
    void SetUp() override {
        DesktopTest::SetUp();
        load();
        registerWindowKind(kindCalendar, &recordingKind);
        reached.clear();
        scriptClear();
        scriptInstall();
    }
    // Registers the program's kinds again before the desktop stops, as the recorder was put in
    // only for this test. ScriptStarved catches a dialog or drag that was still waiting when the
    // script ran out, which the checks of a test might not notice.
    void TearDown() override {
        registerWindowKinds();
        EXPECT_FALSE(ScriptStarved) << "the desktop waited for input the script did not give";
        DesktopTest::TearDown();
    }
    // Windows W0 (id 0: column 2, row 3, 40 x 12) and, in front of it,
    // W1 (id 1: column 14, row 31), both of the recording kind.
    void twoWindows() {
        // Each new window comes to the front, so W1 ends up focused in slot 0 and W0 lies in slot
        // 1. That is why the cases call bringToFront(1) to focus W0.
        createWindow(findFreeSlot(), "W0", kindCalendar, 0);
        createWindow(findFreeSlot(), "W1", kindCalendar, 0);
        // With the viewport at the top, desktop rows equal screen rows: W0's frame starts on
        // screen row 3, and W1 on row 31 is below the visible part.
        ViewportTop = 0;
        RedrawLevel = redrawAll;
        redraw();
    }
    // The main loop's turn for every event of the script.
    void dispatchAll() {
        // Asks for the pending count anew on each turn, because one dispatchKey may take several
        // events: a menu or a drag reads its further input itself.
        while (pcHeadlessPending() > 0) {
            dispatchKey(readKey());
            redraw();
        }
    }
    static void click(int column, int row) {
        pcHeadlessPushMouse(press, column, row);
        pcHeadlessPushMouse(release, column, row);
    }
    static void keys(std::initializer_list<KeyCode> list) {
        for (KeyCode k : list) pcHeadlessPushKeystroke(k);
    }
};

TEST_F(DesktopInput, PressesAndReleasesGoWhereTheirCellIs) {
    // reachedKind lists exactly what the recorder must see, in order; an empty list means the
    // desktop kept the input to itself. Client coordinates leave out the frame, title and
    // separator rows and the left frame column. For W0 at (2, 3) a click at (10, 8) gives column
    // 10 - 2 - 1 = 7 and row 8 - 3 - 3 = 2.
    struct Case {
        const char* name;
        std::function<void()> setUp;   // after twoWindows(): W1 focused
        std::function<void()> script;  // screen cells
        std::vector<std::string> reachedKind;
        std::function<void()> check;
    } cases[] = {
        {"a click in the focused window's client area: client coordinates",
         [] { bringToFront(1); },  // W0 in front, at (2, 3)
         [] { click(10, 8); }, {"press 7 2", "release 7 2"}, [] {}},
        {"a press there: the kind gets it as well", [] { bringToFront(1); },
         [] { pcHeadlessPushMouse(press, 5, 6); }, {"press 2 0"}, [] {}},
        {"a press on the separator row goes to nobody", [] { bringToFront(1); },
         [] { pcHeadlessPushMouse(press, 5, 5); }, {}, [] {}},
        {"a release in a window behind brings it to the front", [] {},
         [] { click(10, 8); }, {},
         [] { EXPECT_STREQ(focusedWindow().title, "W0"); }},
        {"a release on the focused window's title row makes it an icon", [] { bringToFront(1); },
         [] { click(10, 4); }, {},
         [] { EXPECT_EQ(focusedWindow().state, stateIcon); }},
        {"a release on an icon in front restores it",
         [] {
             bringToFront(1);
             // The window keeps its position of (2, 3), and the click at (5, 4) must hit the icon
             // drawn for it.
             focusedWindow().state = stateIcon;
         },
         [] { click(5, 4); }, {},
         [] { EXPECT_EQ(focusedWindow().state, stateNormal); }},
        {"a zoomed window takes its releases with the row under the bar",
         [] {
             bringToFront(1);
             // A zoomed window's client area starts at column 0 on screen row 1, under the bar, so
             // the click at (70, 20) arrives as (70, 19).
             focusedWindow().state = stateZoomed;
         },
         [] { click(70, 20); }, {"press 70 19", "release 70 19"}, [] {}},
        {"the status line is no zoomed window's",
         [] {
             bringToFront(1);
             // Row 24 is the last screen row. It belongs to the status line even when a zoomed
             // window fills the rest, so nothing may reach the kind.
             focusedWindow().state = stateZoomed;
         },
         [] { click(70, 24); }, {}, [] {}},
        {"the bar's zoom mark zooms the focused window", [] { bringToFront(1); },
         [] { click(1, 0); }, {},
         [] { EXPECT_EQ(focusedWindow().state, stateZoomed); }},
        {"dragging the frame moves the window", [] { bringToFront(1); },
         [] {
             // Row 3 is W0's top frame row. The pointer travels 5 columns and 2 rows, which takes
             // the window from (2, 3) to (7, 5).
             pcHeadlessPushMouse(press, 20, 3);
             pcHeadlessPushMouse(motion, 25, 5);
             pcHeadlessPushMouse(release, 25, 5);
         },
         {}, [] {
             EXPECT_EQ(focusedWindow().x, 7);
             EXPECT_EQ(focusedWindow().y, 5);
         }},
        {"dragging the bottom-right corner sizes it", [] { bringToFront(1); },
         [] {
             // The corner of a 40 x 12 window at (2, 3) is 2 + 40 - 1 = 41 and 3 + 12 - 1 = 14.
             // Moving it by 4 columns and 2 rows gives 44 x 14.
             pcHeadlessPushMouse(press, 41, 14);
             pcHeadlessPushMouse(motion, 45, 16);
             pcHeadlessPushMouse(release, 45, 16);
         },
         {}, [] {
             EXPECT_EQ(focusedWindow().width, 44);
             EXPECT_EQ(focusedWindow().height, 14);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties all slots, so that the two windows get the same ids and positions in each case;
        // the screen coordinates above depend on that.
        std::memset(WindowTable, 0, sizeof(WindowRecord) * windowSlots);
        reached.clear();
        twoWindows();
        c.setUp();
        // setUp may have changed the front window or its state, so the screen is drawn again
        // before the mouse events are sent.
        RedrawLevel = redrawAll;
        redraw();
        c.script();
        dispatchAll();
        std::vector<std::string> got;
        // Flattened to text such as "press 7 2", so that a failure prints both lists in readable
        // form.
        for (const Reached& r : reached) got.push_back(r.what + " " + std::to_string(r.column) + " " + std::to_string(r.row));
        EXPECT_EQ(got, c.reachedKind);
        c.check();
    }
}

// The count of recorded events shows who took a key: it must still be 1 after the second 'x',
// which was typed at the icon.
TEST_F(DesktopInput, KeysReachTheFocusedKindUnlessItIsAnIcon) {
    twoWindows();
    keys({'x'});
    dispatchAll();
    EXPECT_EQ(reached.size(), 1u);
    focusedWindow().state = stateIcon;
    keys({'x'});
    dispatchAll();
    EXPECT_EQ(reached.size(), 1u) << "an icon takes no keys";
    keys({keyEnter});
    dispatchAll();
    EXPECT_EQ(focusedWindow().state, stateNormal) << "Enter restores the icon";
}

TEST_F(DesktopInput, TheWindowMenusCommandsWorkOnTheFocusedWindow) {
    // Each case starts with W1 focused at (14, 31), 40 x 12. With two windows, Next and Previous
    // both lead to W0. In the Focus list the letter A stands for W0, the window created first,
    // although W1 is in front.
    struct Case {
        const char* name;
        std::vector<KeyCode> script;
        std::function<void()> check;
    } cases[] = {
        {"Move by keys", {keyAltW, 'm', keyRight, keyRight, keyDown, keyEnter},
         [] {
             // From (14, 31), two steps right and one down.
             EXPECT_EQ(focusedWindow().x, 16);
             EXPECT_EQ(focusedWindow().y, 32);
         }},
        {"Move, then Esc leaves it", {keyAltW, 'm', keyRight, keyEsc}, [] { EXPECT_EQ(focusedWindow().x, 14); }},
        {"Size by keys", {keyAltW, 's', keyLeft, keyUp, keyEnter},
         [] {
             // One column and one row less than 40 x 12.
             EXPECT_EQ(focusedWindow().width, 39);
             EXPECT_EQ(focusedWindow().height, 11);
         }},
        {"Next", {keyAltW, 'n'}, [] { EXPECT_STREQ(focusedWindow().title, "W0"); }},
        {"Previous", {keyAltW, 'p'}, [] { EXPECT_STREQ(focusedWindow().title, "W0"); }},
        {"Icon", {keyAltW, 'i'}, [] { EXPECT_EQ(focusedWindow().state, stateIcon); }},
        {"Zoom", {keyAltW, 'z'}, [] { EXPECT_EQ(focusedWindow().state, stateZoomed); }},
        {"Zoom, then Restore", {keyAltW, 'z', keyAltW, 'r'}, [] { EXPECT_EQ(focusedWindow().state, stateNormal); }},
        {"Focus picks by letter", {keyAltW, 'f', 'A', keyEnter}, [] { EXPECT_STREQ(focusedWindow().title, "W0"); }},
        {"Esc closes the menu and changes nothing", {keyAltW, keyEsc},
         [] {
             // The menu must leave both the order of the windows and the state of the focused one
             // as they were.
             EXPECT_STREQ(focusedWindow().title, "W1");
             EXPECT_EQ(focusedWindow().state, stateNormal);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(WindowTable, 0, sizeof(WindowRecord) * windowSlots);
        twoWindows();
        // The whole script is queued before the first dispatch, since the menu opened by its first
        // key reads the rest.
        for (KeyCode k : c.script) pcHeadlessPushKeystroke(k);
        dispatchAll();
        c.check();
        // None of these commands may create or lose a window, whatever else the case checks.
        EXPECT_EQ(windowsInUse(), 2);
    }
}

TEST_F(DesktopInput, TheLayoutMenuAddsAndRemovesWindows) {
    // Setup windows with nothing on the desktop opens the Add window list;
    // Enter moves from the name to the check box and on to " Create ".
    keys({keyAltL, 's', 'm', 'N', 'e', 'w', keyEnter, keyEnter, keyEnter});
    dispatchAll();
    // Must hold before the focused window is looked at, because without a window there is none to
    // compare.
    ASSERT_EQ(windowsInUse(), 1);
    EXPECT_STREQ(focusedWindow().title, "New");
    EXPECT_EQ(focusedWindow().kind, kindMenu);
    // An accessory, then the list no longer offers it.
    keys({keyAltL, 's', 'a', 'a'});
    dispatchAll();
    ASSERT_EQ(windowsInUse(), 2);
    EXPECT_EQ(focusedWindow().kind, kindCalculator);
    EXPECT_EQ(focusedWindow().width, 21);
    keys({keyAltL, 's', 'a', 'a', keyEsc, keyEsc, keyEsc});  // "a" is no longer cAlculator: nothing
    dispatchAll();
    // The repeated letter must not create a second calculator, and the Esc keys have to close
    // whatever the Layout menu left open.
    EXPECT_EQ(windowsInUse(), 2);
    // Remove window: the picker, then the question.
    keys({keyAltL, 's', 'r', 'B', keyEnter, keyEnter});
    dispatchAll();
    ASSERT_EQ(windowsInUse(), 1);
    EXPECT_STREQ(focusedWindow().title, "New");
}

}  // namespace

// A window coming to the front: the window manager tells its kind each
// time a window becomes slot 0, and the editor's Tab rule counts the keys
// it got since then.
#include "desktop_fixture.h"

#include "console/input.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/editor_files.h"
#include "desktop/editor/text_buffer.h"
#include "desktop/program/kind_registry.h"
#include "desktop/program/main_loop.h"
#include "platform/pc/pc.h"
#include "tests/support/headless_script.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The titles of the windows the kind heard of, in order.
std::vector<std::string> fronted;
void noteFront(int slot) { fronted.push_back(WindowTable[slot].title); }
const WindowKindModule frontKind = {
    .name = "Front",
    .broughtToFront = noteFront,
};

class WindowFront : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        load();
        std::memset(WindowTable, 0, sizeof(WindowRecord) * windowSlots);
        fronted.clear();
        scriptClear();
        scriptInstall();
    }
    void TearDown() override {
        registerWindowKinds();
        EXPECT_FALSE(ScriptStarved) << "the desktop waited for input the script did not give";
        DesktopTest::TearDown();
    }
    // The main loop's turn for one key.
    static void dispatch(KeyCode key) {
        dispatchKey(key);
        redraw();
    }
};

TEST_F(WindowFront, EveryNewFrontWindowIsToldOnce) {
    registerWindowKind(kindCalendar, &frontKind);
    struct Step {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> told;
    } steps[] = {
        {"the first window", [] { createWindow(findFreeSlot(), "A", kindCalendar, 0); }, {"A"}},
        {"a second window", [] { createWindow(findFreeSlot(), "B", kindCalendar, 0); }, {"B"}},
        {"a third window", [] { createWindow(findFreeSlot(), "C", kindCalendar, 0); }, {"C"}},
        {"the window in front again", [] { bringToFront(0); }, {}},
        {"one behind", [] { bringToFront(2); }, {"A"}},
        {"Tab", [] { dispatch(keyTab); }, {"C"}},
        {"Shift-Tab", [] { dispatch(keyShiftTab); }, {"A"}},
        {"the front window removed", [] { removeWindow(); }, {"C"}},
        {"the last one removed", [] {
             removeWindow();
             removeWindow();
         }, {"B"}},
        {"Tab with no window", [] { dispatch(keyTab); }, {}},
    };
    for (const Step& s : steps) {
        fronted.clear();
        s.run();
        EXPECT_EQ(fronted, s.told) << s.name;
    }
}

// The editor behind a zoomed window is not drawn: coming back to the
// front must still count as coming back, so Tab moves on again until a
// key reaches the editor.
TEST_F(WindowFront, TabLeavesTheEditorWhenNoKeyReachedItSinceItCameBack) {
    writeFile("a.txt", "ab");
    createWindow(findFreeSlot(), "Editor", kindEditor, 0);
    ASSERT_EQ(loadFile("C:\\A.TXT", fileReal), 1);
    createWindow(findFreeSlot(), "Calculator", kindCalculator, 0);
    zoomWindow();
    dispatch(keyShiftTab);
    ASSERT_EQ(focusedWindow().kind, kindEditor);
    dispatch('x');  // the text changed: Tab is the editor's now
    ASSERT_TRUE(Editor.modified);
    dispatch(keyShiftTab);
    ASSERT_EQ(focusedWindow().kind, kindCalculator);
    dispatch(keyShiftTab);
    ASSERT_EQ(focusedWindow().kind, kindEditor);
    dispatch(keyTab);
    EXPECT_EQ(focusedWindow().kind, kindCalculator) << "Tab moved to the next window";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(textBytes()), Editor.length), "xab") << "and typed nothing";
    dispatch(keyTab);
    dispatch('y');
    dispatch(keyTab);
    EXPECT_EQ(focusedWindow().kind, kindEditor) << "after a key Tab is the editor's again";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(textBytes()), Editor.length), "xy\tab");
    kindModule(kindEditor).deleted(0);  // the next test finds the editor empty
}

}  // namespace

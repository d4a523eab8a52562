// Exit, shut-down and a launch when a kind cannot keep its work (a duty
// fails): they stop and say so, and the desktop stays with the work in
// it; an end by a signal saves what it can and ends anyway.
#include "desktop_fixture.h"

#include "console/input.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/editor_backup.h"
#include "desktop/editor/editor_files.h"
#include "desktop/editor/editor_lifecycle.h"
#include "desktop/editor/text_buffer.h"
#include "desktop/menus/launch.h"
#include "desktop/program/exit.h"
#include "desktop/program/kind_registry.h"
#include "platform/pc/pc.h"

#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Two kinds with duties: the first fails them when told to, the second
// notes that its duties ran.
bool dutyFails = false;
std::vector<std::string> dutiesRun;
int failingLaunchDuty() {
    dutiesRun.push_back("first before launch");
    return dutyFails ? 0 : 1;
}
int failingExitDuty() {
    dutiesRun.push_back("first at exit");
    return dutyFails ? 0 : 1;
}
int laterLaunchDuty() {
    dutiesRun.push_back("second before launch");
    return 1;
}
int laterExitDuty() {
    dutiesRun.push_back("second at exit");
    return 1;
}
const WindowKindModule failingKind = {
    .name = "Failing",
    .beforeLaunch = failingLaunchDuty,
    .atExit = failingExitDuty,
};
const WindowKindModule laterKind = {
    .name = "Later",
    .beforeLaunch = laterLaunchDuty,
    .atExit = laterExitDuty,
};

// What the dialogs showed: the rows of the screen with a box, each time
// the desktop waited for a key; Enter answers.
std::vector<std::string> shown;
bool waited = false;
std::string screenText() {
    std::string s;
    for (int row = 0; row < 25; row++) {
        for (int i = 0; i < 80; i++) s += static_cast<char>(pcVideoCells()[row * 80 + i].ch);
        s += '\n';
    }
    return s;
}
void answerWithEnter() {
    waited = true;
    shown.push_back(screenText());
    pcHeadlessPushKeystroke(keyEnter);
}

bool showedText(const char* text) {
    for (const std::string& s : shown)
        if (s.find(text) != std::string::npos) return true;
    return false;
}

constexpr const char* saveError = "Aborting ... File save error.  Please rename buffer";
constexpr const char* buffersSaved = "Buffers saved ... Shutdown computer now";

class LeavingDuties : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        load();
        registerWindowKind(kindCalculator, &failingKind);
        registerWindowKind(kindCalendar, &laterKind);
        dutyFails = true;
        dutiesRun.clear();
        shown.clear();
        waited = false;
        pcHeadlessSetStarvedHandler(answerWithEnter);
    }
    void TearDown() override {
        registerWindowKinds();
        DesktopTest::TearDown();
    }
};

TEST_F(LeavingDuties, ExitStaysAndSaysWhy) {
    exitDesktop();  // ending would end this test program
    EXPECT_TRUE(showedText(saveError));
    EXPECT_EQ(dutiesRun, (std::vector<std::string>{"first at exit", "second at exit"})) << "every duty ran";
}

TEST_F(LeavingDuties, ShutDownSaysTheBuffersWereNotSaved) {
    shutDown();
    EXPECT_TRUE(showedText(saveError));
    EXPECT_FALSE(showedText(buffersSaved));
    dutyFails = false;
    shown.clear();
    shutDown();
    EXPECT_TRUE(showedText(buffersSaved)) << "and once the work is kept, that it is";
}

TEST_F(LeavingDuties, ALaunchStartsNothing) {
    handOff(launchMenuEntry, "echo hello\n", "");
    EXPECT_TRUE(showedText(saveError));
    EXPECT_EQ(dutiesRun, (std::vector<std::string>{"first before launch", "second before launch"}));
}

TEST_F(LeavingDuties, AnEndBySignalSavesWhatItCanWithoutAsking) {
    terminateBySignal(SIGTERM);
    EXPECT_FALSE(waited) << "nothing waits for a key while the desktop ends";
    EXPECT_EQ(dutiesRun, (std::vector<std::string>{"first at exit", "second at exit"}));
}

// The editor's duty with unsaved text: 0 when vesk.sak cannot be written
// (here a directory has its name), quietly, with the state of the last
// complete backup kept.
TEST_F(LeavingDuties, TheEditorsDutyFailsWhenItsUnsavedTextCannotBeKept) {
    registerWindowKinds();
    writeFile("a.txt", "text");
    ASSERT_EQ(loadFile("C:\\A.TXT", fileReal), 1);
    Editor.modified = true;
    Settings->backupModified = 0;
    ASSERT_EQ(mkdir(hostFile("vesk.sak").c_str(), 0755), 0);
    EXPECT_EQ(editorBeforeLeaving(), 0);
    EXPECT_FALSE(waited) << "no message from the duty itself";
    EXPECT_EQ(Settings->backupModified, 0) << "no backup stands for the text";
    exitDesktop();
    EXPECT_TRUE(showedText(saveError)) << "the desktop tells and stays";
    ASSERT_EQ(rmdir(hostFile("vesk.sak").c_str()), 0);  // room again
    EXPECT_EQ(editorBeforeLeaving(), 1);
    EXPECT_EQ(Settings->backupModified, 1);
    EXPECT_EQ(fileBytes("vesk.sak"), "text");
    kindModule(kindEditor).deleted(0);  // the next test finds the editor empty
}

}  // namespace

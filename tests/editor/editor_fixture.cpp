#include "editor_fixture.h"

#include "console/block_pool.h"
#include "console/console.h"
#include "console/dialog.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/program/dialog_hooks.h"
#include "desktop/program/startup.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/editor_blocks.h"
#include "desktop/editor/editor_files.h"
#include "desktop/editor/editor_keys.h"
#include "desktop/editor/text_buffer.h"
#include "desktop/filemgr/drives.h"
#include "desktop/filemgr/picker.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

bool EditorTest::starved = false;

namespace {

std::deque<std::function<void()>> steps;

void onStarved() {
    if (steps.empty()) {
        EditorTest::starved = true;
        pcHeadlessPushKeystroke(keyEsc);
        return;
    }
    std::function<void()> step = steps.front();
    steps.pop_front();
    step();
}

}  // namespace

void EditorTest::SetUp() {
    char dir[] = "/tmp/vesk-edit-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    root = dir;
    restart();
}

void EditorTest::restart() {
    steps.clear();
    starved = false;
    stopConsole();
    pcPowerOff();
    setenv("VESK_DRIVES", ("C=" + root).c_str(), 1);
    setenv("VESK_ADAPTER", "vga", 1);
    if (farMemory.empty()) {
        unsetenv("VESK_FARMEM");
    } else {
        setenv("VESK_FARMEM", farMemory.c_str(), 1);
    }
    char error[200];
    ASSERT_EQ(pcPowerOn(error, sizeof error), 0) << error;
    ASSERT_EQ(dosInit(error, sizeof error), 0) << error;
    ASSERT_EQ(reserveDesktopMemory(), 0);
    std::strcpy(HomeDirectory, "C:\\");
    ReturnMode = 0;
    ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0) << error;
    ASSERT_EQ(startConsole(desktopConsole, error, sizeof error), 0) << error;
    installDialogHooks();
    DialogCallbacks.listBackspace = pickerBackspace;
    setVideoMode(13, false);
    ViewportTop = 0;
    pcHeadlessSetStarvedHandler(onStarved);
    dosSetDrive(2);
    dosChangeDir("\\");
    detectDrives();
    std::memset(WindowTable, 0, windowTableBlockSize);
    Settings->editorFileDate = -1;
    Editor = TextBuffer{};
    Editor.lineCount = 1;
    Editor.viewRows = 10;
    Editor.scrollWidth = 35;
    Copy = CopyBuffer{};
    EditorShownName[0] = 0;
    composeStatusText();
}

void EditorTest::TearDown() {
    EXPECT_FALSE(starved) << "a dialog waited for input the script did not give";
    EXPECT_TRUE(steps.empty()) << "steps left over";
    EXPECT_EQ(pcHeadlessPending(), 0) << "script events left over";
    steps.clear();
    stopConsole();
    pcPowerOff();
    unsetenv("VESK_DRIVES");
    unsetenv("VESK_ADAPTER");
    unsetenv("VESK_FARMEM");
    std::string cmd = "chmod -R u+w '" + root + "' 2>/dev/null; rm -rf '" + root + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

void EditorTest::setText(const std::string& bytes, int rows, int width) {
    int32_t n = static_cast<int32_t>(bytes.size());
    ASSERT_EQ(poolResize(regionText, textBlocksFor(n)), 0);
    std::memcpy(textBytes(), bytes.data(), bytes.size());
    Editor = TextBuffer{};
    Editor.loaded = true;
    Editor.length = n;
    Editor.viewRows = rows;
    Editor.scrollWidth = width;
    countLines();
    measureLine(measureWidth, 0);
}

std::string EditorTest::text() { return std::string(reinterpret_cast<const char*>(textBytes()), Editor.length); }

void EditorTest::press(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) editorKey(k);
}

void EditorTest::press(KeyCode key, int times) {
    for (int i = 0; i < times; i++) editorKey(key);
}

void EditorTest::typeText(const char* text) {
    for (const char* p = text; *p; p++) editorKey(static_cast<uint8_t>(*p));
}

void EditorTest::script(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) pcHeadlessPushKeystroke(k);
}

void EditorTest::scriptText(const char* text) {
    for (const char* p = text; *p; p++) pcHeadlessPushKeystroke(static_cast<uint8_t>(*p));
}

void EditorTest::then(std::function<void()> step) { steps.push_back(std::move(step)); }

std::string EditorTest::fileBytes(const std::string& name) const {
    std::ifstream in(hostFile(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void EditorTest::writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(hostFile(name), std::ios::binary);
    out << bytes;
}

bool EditorTest::fileThere(const std::string& name) const {
    struct stat st;
    return stat(hostFile(name).c_str(), &st) == 0;
}

std::string EditorTest::screenRow(int row) {
    std::string s;
    for (int i = 0; i < 80; i++) s += static_cast<char>(pcVideoCells()[row * 80 + i].ch);
    return s;
}

std::string EditorTest::statusText() { return StatusText; }

int EditorTest::beeps() { return pcHeadlessBeeps(); }

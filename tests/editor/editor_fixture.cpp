/*
 * Runs the editor in-process on a headless desktop whose drive C: is a temporary directory. SetUp
 * makes the directory once, and restart builds the desktop and the editor's global state anew
 * while the files stay. Keys go directly to the editor's handler, whereas dialogs read from a
 * script that must be queued before the command that opens them. TearDown fails the test if a
 * dialog ran out of input or if anything queued was not used.
 */
#include "editor_fixture.h"

#include "console/block_pool.h"
#include "console/console.h"
#include "console/dialog.h"
#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/editor_blocks.h"
#include "desktop/editor/editor_files.h"
#include "desktop/editor/editor_keys.h"
#include "desktop/editor/text_buffer.h"
#include "desktop/filemgr/picker.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "tests/support/headless_desktop.h"
#include "tests/support/headless_script.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

bool& EditorTest::starved = ScriptStarved;

void EditorTest::SetUp() {
    root = makeTemporaryDirectory("vesk-edit");
    ASSERT_FALSE(root.empty());
    restart();
}

void EditorTest::restart() {
    scriptClear();
    if (farMemory.empty()) {
        // A value from the surrounding environment would otherwise change the memory size of the
        // test.
        unsetenv("VESK_FARMEM");
    } else {
        setenv("VESK_FARMEM", farMemory.c_str(), 1);
    }
    HeadlessDesktopSettings settings;
    settings.drives = "C=" + root;
    settings.scriptedSteps = true;
    settings.pickerDrives = true;
    ASSERT_NO_FATAL_FAILURE(startHeadlessDesktop(settings));
    // The desktop starts with no window and no loaded file; tests that need either set it up
    // themselves. An empty text counts as one line, hence lineCount 1.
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
    EXPECT_EQ(scriptStepsLeft(), 0) << "steps left over";
    EXPECT_EQ(pcHeadlessPending(), 0) << "script events left over";
    scriptClear();
    stopHeadlessDesktop();
    unsetenv("VESK_FARMEM");
    EXPECT_EQ(removeTemporaryDirectory(root), 0);
}

void EditorTest::setText(const std::string& bytes, int rows, int width) {
    int32_t n = static_cast<int32_t>(bytes.size());
    // The region must have room before the bytes are copied, and the length must be set before
    // countLines, which takes no arguments and works on the buffer's state.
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
    // The cast keeps bytes above 0x7F from turning into negative key codes. A NUL ends the text,
    // so it cannot be typed this way.
    for (const char* p = text; *p; p++) editorKey(static_cast<uint8_t>(*p));
}

void EditorTest::script(std::initializer_list<KeyCode> keys) { scriptKeys(keys); }

void EditorTest::scriptText(const char* text) { ::scriptText(text); }

void EditorTest::then(std::function<void()> step) { scriptStep(std::move(step)); }

std::string EditorTest::fileBytes(const std::string& name) const {
    // A file that cannot be opened reads as an empty string; fileThere tells the two apart.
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

std::string EditorTest::screenRow(int row) { return videoRowText(row, 0, 80); }

std::string EditorTest::statusText() { return StatusText; }

int EditorTest::beeps() { return pcHeadlessBeeps(); }

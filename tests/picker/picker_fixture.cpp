/*
 * Runs the picker on a headless desktop and gives tests a script of input plus read access to the
 * form and the screen. A test queues keys, clicks or steps first and then calls the picker, so a
 * step's expectations run inside that call, against the live form. Script, form and screen are
 * global state, which lets the helpers be static and makes the order of set-up, run and tear-down
 * matter.
 */
#include "picker_fixture.h"

#include "console/console.h"
#include "console/screen.h"
#include "desktop/core/desktop_state.h"
#include "desktop/filemgr/picker.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "tests/support/headless_desktop.h"
#include "tests/support/headless_script.h"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

// Bound by reference, so reading it gives the script's own flag as it stands now, not a value from
// start-up.
bool& PickerTest::starved = ScriptStarved;

void PickerTest::SetUp() {
    driveC = makeTemporaryDirectory("vesk-pick");
    driveD = makeTemporaryDirectory("vesk-pick");
    ASSERT_FALSE(driveC.empty());
    ASSERT_FALSE(driveD.empty());
    restart();
}

// The drive string embeds the temporary paths, so both directories must exist before this runs.
// Entries from extraDrives go after the fixed ones, separated by a semicolon.
void PickerTest::restart() {
    scriptClear();
    HeadlessDesktopSettings settings;
    settings.drives = "C=" + driveC + ";D=" + driveD + ";Z=";
    if (!extraDrives.empty()) settings.drives += ";" + extraDrives;
    settings.scriptedSteps = true;
    // What the desktop's hooks are to carry once the picker is wired in.
    settings.pickerDrives = true;
    ASSERT_NO_FATAL_FAILURE(startHeadlessDesktop(settings));
    setPickerTitle("");
}

// The leftovers are counted before scriptClear() drops them. These are EXPECTs, so a failed check
// still lets the desktop stop and the directories go.
void PickerTest::TearDown() {
    EXPECT_FALSE(starved) << "the picker waited for input the script did not give";
    EXPECT_EQ(scriptStepsLeft(), 0) << "steps left over";
    EXPECT_EQ(pcHeadlessPending(), 0) << "script events left over";
    scriptClear();
    stopHeadlessDesktop();
    EXPECT_EQ(removeTemporaryDirectory(driveC), 0);
    EXPECT_EQ(removeTemporaryDirectory(driveD), 0);
}

void PickerTest::useFiftyLines() { setVideoMode(13, true); }

void PickerTest::makeDirectory(const std::string& root, const std::string& path) const {
    std::string cmd = "mkdir -p '" + root + "/" + path + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

void PickerTest::makeFile(const std::string& root, const std::string& path) const {
    std::ofstream out(root + "/" + path, std::ios::binary);
    out << "x";
}

// Drive numbers start at 0 for A:, so 2 gives "C". DOS returns the directory without a leading
// backslash, which is why one is added here: "SUB" becomes "C:\SUB" and a root becomes "C:\".
std::string PickerTest::currentDirectory() {
    char dir[dosMaxCurrentDir];
    dosGetCurrentDir(0, dir);
    return std::string(1, static_cast<char>('A' + dosGetDrive())) + ":\\" + dir;
}

void PickerTest::key(KeyCode k) { scriptKey(k); }

void PickerTest::keys(std::initializer_list<KeyCode> ks) { scriptKeys(ks); }

void PickerTest::type(const char* text) { scriptText(text); }

void PickerTest::click(int column, int row) { scriptClick(column, row); }

// Form rows include ViewportTop and script rows do not. formText() makes the same conversion, so a
// click and a read with equal offsets meet the same cell.
void PickerTest::clickForm(int dx, int dy) { click(form().x + dx, form().y - ViewportTop + dy); }

void PickerTest::then(std::function<void()> step) { scriptStep(std::move(step)); }

const DialogForm& PickerTest::form() { return DialogForms[formPicker]; }

DialogField* PickerTest::field(int value) {
    for (DialogField* f = form().first; f != nullptr; f = f->next)
        if (f->value == value) return f;
    return nullptr;
}

int PickerTest::focusedValue() { return form().current != nullptr ? form().current->value : -1; }

// An absent list gives no lines, while a list with one empty item gives one empty string; tests
// tell the two apart.
std::vector<std::string> PickerTest::lines(int value) {
    std::vector<std::string> out;
    DialogField* f = field(value);
    if (f == nullptr || f->type != fieldList || f->data.list->text == nullptr) return out;
    char line[100];
    for (int i = 0; lineOfText(f->data.list->text, i, line, sizeof line) != 0; i++) out.push_back(line);
    return out;
}

std::string PickerTest::selectedLine(int value) {
    DialogField* f = field(value);
    if (f == nullptr || f->type != fieldList) return "<no list>";
    char line[100];
    lineOfText(f->data.list->text, f->data.list->position.selected, line, sizeof line);
    return line;
}

std::string PickerTest::screenText(int row, int column, int length) { return videoRowText(row, column, length); }

// Cells lie row after row, 80 to a row: row 2, column 5 is cell 165.
uint8_t PickerTest::screenAttr(int row, int column) { return pcVideoCells()[row * 80 + column].attr; }

std::string PickerTest::formText(int dx, int dy, int length) {
    return screenText(form().y - ViewportTop + dy, form().x + dx, length);
}

const char* fieldNameOfFocus() {
    static const char* const names[] = {"?", "cancel", "select", "name", "drives", "dirs", "files"};
    int value = PickerTest::focusedValue();
    return value >= 1 && value <= 6 ? names[value] : names[0];
}

#include "picker_fixture.h"

#include "console/console.h"
#include "console/screen.h"
#include "desktop/core/desktop_state.h"
#include "desktop/program/dialog_hooks.h"
#include "desktop/filemgr/drives.h"
#include "desktop/filemgr/picker.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sys/stat.h>

bool PickerTest::starved = false;

namespace {

std::deque<std::function<void()>> steps;

void onStarved() {
    if (steps.empty()) {
        PickerTest::starved = true;
        pcHeadlessPushKeystroke(keyEsc);
        return;
    }
    std::function<void()> step = steps.front();
    steps.pop_front();
    step();
}

std::string makeTemporary() {
    char dir[] = "/tmp/vesk-pick-XXXXXX";
    if (mkdtemp(dir) == nullptr) return "";
    return dir;
}

}  // namespace

void PickerTest::SetUp() {
    driveC = makeTemporary();
    driveD = makeTemporary();
    ASSERT_FALSE(driveC.empty());
    ASSERT_FALSE(driveD.empty());
    restart();
}

void PickerTest::restart() {
    steps.clear();
    starved = false;
    stopConsole();
    pcPowerOff();
    std::string drives = "C=" + driveC + ";D=" + driveD + ";Z=";
    if (!extraDrives.empty()) drives += ";" + extraDrives;
    setenv("VESK_DRIVES", drives.c_str(), 1);
    setenv("VESK_ADAPTER", "vga", 1);
    char error[200];
    ASSERT_EQ(pcPowerOn(error, sizeof error), 0) << error;
    ASSERT_EQ(dosInit(error, sizeof error), 0) << error;
    ASSERT_EQ(reserveDesktopMemory(), 0);
    std::strcpy(HomeDirectory, "C:\\");
    ASSERT_EQ(pcStart(pcBackendHeadless, error, sizeof error), 0) << error;
    ASSERT_EQ(startConsole(desktopConsole, error, sizeof error), 0) << error;
    installDialogHooks();
    // What the desktop's hooks are to carry once the picker is wired in.
    DialogCallbacks.listBackspace = pickerBackspace;
    setVideoMode(13, false);
    ViewportTop = 0;
    pcHeadlessSetStarvedHandler(onStarved);
    dosSetDrive(2);
    dosChangeDir("\\");
    detectDrives();
    setPickerTitle("");
}

void PickerTest::TearDown() {
    EXPECT_FALSE(starved) << "the picker waited for input the script did not give";
    EXPECT_TRUE(steps.empty()) << "steps left over";
    EXPECT_EQ(pcHeadlessPending(), 0) << "script events left over";
    steps.clear();
    stopConsole();
    pcPowerOff();
    unsetenv("VESK_DRIVES");
    unsetenv("VESK_ADAPTER");
    std::string cmd = "rm -rf '" + driveC + "' '" + driveD + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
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

std::string PickerTest::currentDirectory() {
    char dir[dosMaxCurrentDir];
    dosGetCurrentDir(0, dir);
    return std::string(1, static_cast<char>('A' + dosGetDrive())) + ":\\" + dir;
}

void PickerTest::key(KeyCode k) { pcHeadlessPushKeystroke(k); }

void PickerTest::keys(std::initializer_list<KeyCode> ks) {
    for (KeyCode k : ks) key(k);
}

void PickerTest::type(const char* text) {
    for (const char* p = text; *p != 0; p++) key(static_cast<uint8_t>(*p));
}

void PickerTest::click(int column, int row) {
    pcHeadlessPushMouse(1, column, row);
    pcHeadlessPushMouse(2, column, row);
}

void PickerTest::clickForm(int dx, int dy) { click(form().x + dx, form().y - ViewportTop + dy); }

void PickerTest::then(std::function<void()> step) { steps.push_back(std::move(step)); }

const DialogForm& PickerTest::form() { return DialogForms[formPicker]; }

DialogField* PickerTest::field(int value) {
    for (DialogField* f = form().first; f != nullptr; f = f->next)
        if (f->value == value) return f;
    return nullptr;
}

int PickerTest::focusedValue() { return form().current != nullptr ? form().current->value : -1; }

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

std::string PickerTest::screenText(int row, int column, int length) {
    std::string s;
    for (int i = 0; i < length && column + i < 80; i++)
        s += static_cast<char>(pcVideoCells()[row * 80 + column + i].ch);
    return s;
}

uint8_t PickerTest::screenAttr(int row, int column) { return pcVideoCells()[row * 80 + column].attr; }

std::string PickerTest::formText(int dx, int dy, int length) {
    return screenText(form().y - ViewportTop + dy, form().x + dx, length);
}

const char* fieldNameOfFocus() {
    static const char* const names[] = {"?", "cancel", "select", "name", "drives", "dirs", "files"};
    int value = PickerTest::focusedValue();
    return value >= 1 && value <= 6 ? names[value] : names[0];
}

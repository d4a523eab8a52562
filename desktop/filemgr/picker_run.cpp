// Running the picker: where it starts, what each field does when it ends
// the form, and how the drive, the directory and the scratch region are
// put back when it closes.
#include "desktop/filemgr/picker_state.h"

#include "console/block_pool.h"
#include "console/copy_text.h"
#include "console/guarded_directories.h"
#include "console/input.h"
#include "console/paths.h"
#include "desktop/filemgr/drives.h"

#include <cstring>

PickerState Picker;

namespace {

constexpr int32_t scratchBlocksWhileOpen = 8;
constexpr int stillOpen = -1;

// The current directory with its drive: "X:\DIR\SUB".
void readCurrentDirectory(char* out, int size) {
    char directory[dosMaxCurrentDir];
    if (dosGetCurrentDir(0, directory) != dosOk) directory[0] = 0;
    out[0] = static_cast<char>('A' + dosGetDrive());
    out[1] = ':';
    out[2] = '\\';
    copyText(out + 3, static_cast<size_t>(size - 3), directory);
}

int driveOfLetter(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    return -1;
}

void enterStartingDirectory(const char* path) {
    if (path[0] == 0) return;
    // A drive that cannot be selected leaves the current one.
    if (path[1] == ':' && driveOfLetter(path[0]) >= 0) guardedSelectDrive(driveOfLetter(path[0]));
    if (changeDriveAndDirectory(path) != 0) dosChangeDir("\\");
}

bool editsAfterChoice(int mode) {
    return mode == pickFileOrName || mode == pickNameOrFileHere || mode == pickFileOrNameTitled;
}

void refresh(DialogForm* form, const PickerLayout* layout, int mode) {
    Picker.name[0] = 0;
    readCurrentDirectory(Picker.path, pickerPathSize);
    addBackslash(Picker.path, pickerPathSize);
    selectCurrentDrive();
    buildDirectoryList();
    if (mode != pickDirectory && mode != pickDirectoryTitled) buildFileList(mode);
    placePathLine(form, layout);
}

// What the field that ended the form means: 1 chosen, 0 cancelled, or
// stillOpen, with *keep set when the form is to run again unchanged.
int act(DialogForm* form, int mode, int value, bool* keep) {
    PickerFields& f = Picker.f;
    char item[pickerNameText];
    switch (value) {
    case pickerSelectValue:
        return 1;
    case pickerFileValue:
        selectedItem(&f.files, Picker.name, pickerNameText);
        if (!editsAfterChoice(mode)) return 1;
        form->current = &f.selectField;
        if (DialogEndKey == keyMouseLeftReleased) {
            // A click means the choice: let it show on " Select ", then go.
            showDialogForm(form);
            delayLong();
            return 1;
        }
        // From the keyboard the name can still be edited before Select.
        *keep = true;
        return stillOpen;
    case pickerDirectoryValue:
        selectedItem(&f.directories, item, sizeof item);
        dosChangeDir(item);
        return stillOpen;
    case pickerDriveValue:
        if (mode == pickDrive) return 1;
        selectedItem(&f.drives, item, sizeof item);
        // Leaving a drive puts its current directory back, as it was.
        changeDriveAndDirectory(Picker.remembered);
        if (driveOfLetter(item[0]) >= 0) guardedSelectDrive(driveOfLetter(item[0]));
        form->current = f.driveField.next != nullptr ? f.driveField.next : form->first;
        return stillOpen;
    case pickerNameValue:
        form->current = &f.selectField;
        *keep = true;
        return stillOpen;
    default:
        return 0;
    }
}

void closePicker(int mode, char* nameBuffer) {
    PickerFields& f = Picker.f;
    if (mode == pickDrive) {
        selectedItem(&f.drives, Picker.path, pickerPathSize);
    } else {
        changeDriveAndDirectory(Picker.remembered);
        guardedSelectDrive(Picker.rememberedDrive);
        removeBackslash(Picker.path);
        if (nameBuffer != nullptr) {
            // The field's text may still end with the line feed it edits with.
            char* lineFeed = std::strchr(Picker.name, '\n');
            if (lineFeed != nullptr) *lineFeed = 0;
            copyText(nameBuffer, pickerNameSize, Picker.name);
        }
    }
    poolResize(regionScratch, 1);
    endKeptDialog();
    Picker.mode = 0;
    Picker.searchSpec[0] = 0;
}

}  // namespace

void setPickerTitle(const char* title) { copyText(Picker.title, title); }

void pickerFocusNameFirst() { Picker.focusNameFirst = true; }

void setPickerSearchSpec(const char* spec) { copyText(Picker.searchSpec, spec); }

int runPicker(int mode, char* pathBuffer, char* nameBuffer) {
    const PickerLayout* layout = pickerLayout(mode);
    // Only the titled file-or-name picker may start on its name field.
    bool nameFirst = Picker.focusNameFirst && mode == pickFileOrNameTitled;
    Picker.focusNameFirst = false;
    if (layout == nullptr || pathBuffer == nullptr || Picker.mode != 0) {
        Picker.searchSpec[0] = 0;
        return 0;
    }
    if (presentDriveCount == 0) detectDrives();
    DialogForm* form = dialogForm(formPicker);
    Picker.mode = mode;
    Picker.path = pathBuffer;
    Picker.name[0] = 0;
    setUpPickerForm(form, layout, nameFirst);
    int32_t blocks = poolFreeBlocks() < scratchBlocksWhileOpen ? poolFreeBlocks() : scratchBlocksWhileOpen;
    poolResize(regionScratch, blocks);
    if (mode != pickDrive) {
        readCurrentDirectory(Picker.remembered, dosMaxPath);
        Picker.rememberedDrive = dosGetDrive();
        enterStartingDirectory(pathBuffer);
    }
    fillDriveList();

    int chosen = stillOpen;
    bool keep = false;
    while (chosen == stillOpen) {
        // The drive picker shows the one list it filled and never changes it.
        if (!keep && mode != pickDrive) refresh(form, layout, mode);
        keep = false;
        ChooseAtOnce = true;
        int value = runDialogForm(form, 0) + 1;
        chosen = act(form, mode, value, &keep);
    }
    closePicker(mode, nameBuffer);
    return chosen;
}

int pickerBackspace(DialogField* list) {
    if (Picker.mode == 0 || list != &Picker.f.directoryField || isDriveRootPath(Picker.path)) return 0;
    ListRecord* directories = &Picker.f.directories;
    char item[pickerNameText];
    for (int i = 0; lineOfText(directories->text, i, item, sizeof item) != 0; i++) {
        if (std::strcmp(item, "..") != 0) continue;
        listGoTo(&directories->position, i);
        return 1;
    }
    return 0;
}

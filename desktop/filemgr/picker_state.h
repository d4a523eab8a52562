// What the parts of the picker share while it is open: the mode's layout,
// the form's fields and the browsing state.
#pragma once

#include "console/dialog.h"
#include "desktop/filemgr/picker.h"
#include "platform/dos/dos.h"

#include <cstdint>

// The value each field ends the form with; the form's result + 1 tells
// which field it was (Esc gives the Cancel value).
enum PickerFieldValue : int16_t {
    pickerCancelValue = 1,
    pickerSelectValue = 2,
    pickerNameValue = 3,
    pickerDriveValue = 4,
    pickerDirectoryValue = 5,
    pickerFileValue = 6,
};

// The fields a mode links, in focus order; Cancel is always linked.
enum PickerFieldSet : uint8_t {
    withName = 0x01,
    withDrives = 0x02,
    withDirectories = 0x04,
    withFiles = 0x08,
    withSelect = 0x10,
};

struct PickerLayout {
    const char* title;  // null: the caller's title
    uint8_t fields;     // PickerFieldSet
    int8_t driveColumn, driveRow;
    int8_t directoryColumn, directoryRow;
    int8_t fileColumn, fileRow;
    int16_t width, baseHeight;
    // With " Select " and " Cancel ": d = width - buttonSpan places them;
    // 0 centres " Cancel " alone.
    int16_t buttonSpan;
    uint8_t focus;  // the PickerFieldSet bit focused at the start
    bool pathLine;  // a blank line and the browsed directory under the title
};

constexpr int pickerModeCount = 12;
// Null for an unknown mode.
const PickerLayout* pickerLayout(int mode);

constexpr int pickerTitleSize = 80;
constexpr int pickerSpecSize = 13;  // as the search-specification form takes it
// The name field: 13 columns of one row, so 12 characters, as an 8.3 name.
constexpr int pickerNameColumns = 13;
constexpr int pickerNameText = pickerNameColumns + 1;
constexpr int pickerListColumns = 14;
constexpr int pickerDriveColumns = 4;

struct PickerFields {
    TextFieldRecord name;
    ListRecord drives, directories, files;
    DialogField nameField, driveField, directoryField, fileField, selectField, cancelField;
};

struct PickerState {
    int mode;    // 0 while no picker is open
    char* path;  // the caller's path buffer: the browsed directory and a backslash
    char name[pickerNameText];
    char remembered[dosMaxPath];  // the directory, with its drive, to go back to
    int rememberedDrive;
    int32_t directoryOffset;  // where the texts start in the scratch region
    int32_t fileOffset;
    char title[pickerTitleSize];
    char searchSpec[pickerSpecSize];
    bool focusNameFirst;
    PickerFields f;
};
extern PickerState Picker;

// --- the form (picker_form.cpp) ------------------------------------------

// Title, fields, sizes and positions of the mode; the focus on the
// mode's first field, or on the name field (which the mode must have).
void setUpPickerForm(DialogForm* form, const PickerLayout* layout, bool nameFirst);
// After the path changed: the shown tail of the path line and the name
// field's column right after it.
void placePathLine(DialogForm* form, const PickerLayout* layout);

// --- the lists (picker_lists.cpp) ---------------------------------------

// Each list text is line-feed separated and lives in the block pool's
// scratch region: drives first, then directories, then files.
void fillDriveList();
// Puts the drive list's selection on the current drive.
void selectCurrentDrive();
void buildDirectoryList();
// The file list, or in pickDirectoryChooser the chooser list.
void buildFileList(int mode);
// The selected line of a list into the buffer (cut to size - 1).
void selectedItem(const ListRecord* list, char* buffer, int size);
// True for "X:\" (the path buffer as the picker keeps it).
bool isDriveRootPath(const char* path);

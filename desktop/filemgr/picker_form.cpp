// The picker's one form in its twelve shapes: which fields each mode
// links, where the lists sit, how large the box is and where the path
// line and the name field go.
#include "desktop/filemgr/picker_state.h"

#include "console/screen.h"

#include <cstring>

namespace {

constexpr uint8_t driveAndDirectory = withDrives | withDirectories;
constexpr uint8_t browsingFiles = withDrives | withDirectories | withFiles;

// title, fields, drive, directory and file list positions, width, base
// height, button span, first focus, path line.
const PickerLayout layouts[pickerModeCount] = {
    {"Which drive?", withDrives, 5, 3, 0, 0, 0, 0, 16, 8, 0, withDrives, false},
    {"Select a directory", driveAndDirectory | withSelect, 3, 5, 9, 5, 0, 0, 27, 10, 15, withDirectories, true},
    {"Select a file", browsingFiles, 3, 5, 9, 5, 25, 5, 43, 10, 0, withDirectories, true},
    {"Select a file", withName | browsingFiles | withSelect, 3, 5, 9, 5, 25, 5, 43, 10, 17, withDirectories, true},
    {"Select a file", withFiles, 0, 0, 0, 0, 3, 3, 21, 8, 0, withFiles, false},
    {"Select a file", withName | withFiles | withSelect, 0, 0, 0, 0, 10, 5, 35, 10, 16, withFiles, true},
    {"Select a file", withName | withSelect, 0, 0, 0, 0, 0, 0, 35, 10, 16, withName, true},
    {nullptr, withFiles, 0, 0, 0, 0, 3, 3, 21, 8, 0, withFiles, false},
    {nullptr, withName | withSelect, 0, 0, 0, 0, 0, 0, 35, 10, 16, withName, true},
    {nullptr, driveAndDirectory | withSelect, 3, 5, 9, 5, 0, 0, 27, 10, 15, withDirectories, true},
    {"Select a program", browsingFiles, 3, 5, 9, 5, 25, 5, 43, 10, 0, withDirectories, true},
    {nullptr, withName | browsingFiles | withSelect, 3, 5, 9, 5, 25, 5, 43, 10, 17, withDirectories, true},
};

constexpr int pathLineRow = 3;

// The field keeps a pointer to the list record, so both must live as long as the form. The text
// stays null until the list builders in picker_lists.cpp set it.
void placeList(DialogField* field, ListRecord* list, int column, int row, int width, int rows) {
    *list = ListRecord{static_cast<int16_t>(column), static_cast<int16_t>(row), static_cast<int16_t>(width),
                       {0, 0, 0, rows}, false, nullptr};
    *field = DialogField{"", list->dx, list->dy, 0, fieldList, {.list = list}, nullptr};
}

void placeButton(DialogField* field, const char* label, int column, int row, int16_t value) {
    *field = DialogField{label, static_cast<int16_t>(column), static_cast<int16_t>(row), value, fieldButton,
                         {.none = nullptr}, nullptr};
}

}  // namespace

// The table is indexed by mode - 1, so its rows must stay in the order of PickerMode: mode 4 reads
// layouts[3]. The null for an unknown mode is what makes runPicker return 0.
const PickerLayout* pickerLayout(int mode) {
    if (mode < 1 || mode > pickerModeCount) return nullptr;
    return &layouts[mode - 1];
}

// Rebuilds every field from the layout, including the list records, so it has to run before the
// lists are filled. Picker.path must already point to the caller's buffer, because the path line
// takes its address.
void setUpPickerForm(DialogForm* form, const PickerLayout* layout, bool nameFirst) {
    PickerFields& f = Picker.f;
    bool lists = (layout->fields & (withDrives | withDirectories | withFiles)) != 0;
    int listRows = ScreenRows > 25 ? 20 : 10;
    form->width = layout->width;
    // On a 25-row screen a base height of 10 gives 20 with lists and 8 without, where only the
    // name field stands above the buttons.
    form->height = static_cast<int16_t>(layout->baseHeight + (lists ? listRows : -2));
    form->centring = titleFirstCentred;
    form->titles[0] = layout->title != nullptr ? layout->title : Picker.title;
    form->titles[1] = layout->pathLine ? "" : nullptr;
    form->titles[2] = layout->pathLine ? Picker.path : nullptr;
    form->titles[3] = nullptr;

    f.name = TextFieldRecord{3, pathLineRow, pickerNameColumns, 1, 0, 0, false, Picker.name};
    f.nameField = DialogField{"", 3, pathLineRow, pickerNameValue, fieldText, {.text = &f.name}, nullptr};
    placeList(&f.driveField, &f.drives, layout->driveColumn, layout->driveRow, pickerDriveColumns, listRows);
    placeList(&f.directoryField, &f.directories, layout->directoryColumn, layout->directoryRow, pickerListColumns,
              listRows);
    placeList(&f.fileField, &f.files, layout->fileColumn, layout->fileRow, pickerListColumns, listRows);
    // placeList leaves the value at 0, so the codes by which act() tells the lists apart are set
    // after it.
    f.driveField.value = pickerDriveValue;
    f.directoryField.value = pickerDirectoryValue;
    f.fileField.value = pickerFileValue;

    // Select and Cancel are 8 columns wide each, and a third of the columns left over goes on
    // either side. Width 43 and span 17 leave 26, so Select starts at 8 and Cancel at 43 - 8 - 8 =
    // 27. A span of 0 means Cancel stands alone and is centred, at column 17 for the same width.
    int buttonRow = form->height - 3;
    int d = form->width - layout->buttonSpan;
    int cancelColumn = layout->buttonSpan == 0 ? (form->width - 8) / 2 : form->width - d / 3 - 8;
    placeButton(&f.selectField, " Select ", d / 3, buttonRow, pickerSelectValue);
    placeButton(&f.cancelField, " Cancel ", cancelColumn, buttonRow, pickerCancelValue);

    // The chain in focus order: name, drives, directories, files, Select, Cancel.
    DialogField* chain[6] = {&f.nameField, &f.driveField, &f.directoryField, &f.fileField, &f.selectField,
                             &f.cancelField};
    // Runs parallel to chain; the 0 marks Cancel, which is linked in every mode.
    const uint8_t bits[6] = {withName, withDrives, withDirectories, withFiles, withSelect, 0};
    // link points to the pointer to be filled next, first form->first and then the next of the
    // field linked last, so left-out fields need no special case. The directory chooser, for one,
    // gets files, then Cancel.
    DialogField** link = &form->first;
    for (int i = 0; i < 6; i++) {
        if (bits[i] != 0 && (layout->fields & bits[i]) == 0) continue;
        *link = chain[i];
        link = &chain[i]->next;
    }
    *link = nullptr;

    // Cancel is the fallback when no bit matches. The loop does not check that the matching field
    // was linked, so a layout's focus must be among its own fields, and nameFirst needs a layout
    // with withName.
    uint8_t focus = nameFirst ? uint8_t{withName} : layout->focus;
    form->current = &f.cancelField;
    for (int i = 0; i < 5; i++)
        if (bits[i] == focus) form->current = chain[i];
}

// Must run again after each change of Picker.path, as refresh does, since the visible part and the
// name field's column both depend on the path's length.
void placePathLine(DialogForm* form, const PickerLayout* layout) {
    if (!layout->pathLine) return;
    int length = static_cast<int>(std::strlen(Picker.path));
    // The path line holds the path, the name field where there is one, and
    // the margins; a path too long for that loses its beginning.
    int needed = length + 6 + ((layout->fields & withName) != 0 ? pickerNameColumns : 0);
    // In a box 27 wide without a name field, a path of 30 characters needs 36, so its first 9 are
    // hidden and 21 show.
    int hidden = needed >= form->width ? needed - form->width : 0;
    // Keeps the title pointer within the path, at its terminating zero at the furthest.
    if (hidden > length) hidden = length;
    form->titles[2] = Picker.path + hidden;
    // The name field starts right after the visible path: 7 visible characters put it at column
    // 10. The record and the dialog field each hold the column, so both are moved together.
    Picker.f.name.dx = Picker.f.nameField.dx = static_cast<int16_t>(3 + length - hidden);
}

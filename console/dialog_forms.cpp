// The desktop's 21 dialog forms: sizes, title lines, fields and the values
// their buttons return. Callers fill in the run-time parts (titles, the
// texts fields edit, check-box values) before running a form by number.
#include "console/dialog.h"

namespace {

// Points at an element of the array still being initialised, which works because only its address
// is taken.
#define NEXT(array, i) &array[i]
// A run returns the chosen field's value less 1, so value 1 comes back as 0, the same as Escape,
// and 2 comes back as 1. The last argument links the chain, which is also the order of Tab.
#define BUTTON(label, dx, dy, value, next) {label, dx, dy, value, fieldButton, {.none = nullptr}, next}
// dx and dy place the label only; the three cells of the box have their own place in the record.
// The value is fixed at 0, which makes Enter move the focus on instead of ending the run.
#define CHECK(label, dx, dy, record, next) {label, dx, dy, 0, fieldCheckBox, {.check = &record}, next}
// With value 0 Enter is passed to textFieldEnter; with another value Enter ends the run with it.
#define TEXT(label, dx, dy, value, record, next) {label, dx, dy, value, fieldText, {.text = &record}, next}
#define LIST(dx, dy, value, record, next) {"", dx, dy, value, fieldList, {.list = &record}, next}

// 1: create or change a window.
TextFieldRecord windowName = {16, 3, 24, 1, 0, 0, false, nullptr};
CheckBoxRecord windowLock = {16, 4, nullptr};
DialogField form1[4] = {
    TEXT("Window Name", 4, 3, 0, windowName, NEXT(form1, 1)),
    CHECK("Lock Window", 4, 4, windowLock, NEXT(form1, 2)),
    BUTTON(" Create ", 11, 6, 2, NEXT(form1, 3)),
    BUTTON(" Cancel ", 28, 6, 1, nullptr),
};

// 2: file search specification.
TextFieldRecord searchSpecs = {17, 3, 13, 1, 0, 0, false, nullptr};
DialogField form2[3] = {
    TEXT("Search Specs", 4, 3, 0, searchSpecs, NEXT(form2, 1)),
    BUTTON(" Save ", 11, 5, 2, NEXT(form2, 2)),
    BUTTON(" Cancel ", 27, 5, 1, nullptr),
};

// 3: delete a window.
DialogField form3[2] = {
    BUTTON(" Delete ", 8, 3, 2, NEXT(form3, 1)),
    BUTTON(" Cancel ", 22, 3, 1, nullptr),
};

// 4: create or change a menu entry.
TextFieldRecord entryDescription = {16, 3, 32, 1, 0, 0, false, nullptr};
TextFieldRecord entryDirectory = {16, 4, 44, 1, 0, 0, false, nullptr};
// Six rows from row 5 end at row 10, above the buttons at 12. More rows would need the buttons
// moved and a greater height in DialogForms.
TextFieldRecord entryCommands = {16, 5, 44, 6, 0, 0, false, nullptr};
// The values do not follow the chain: Create returns 1, Cancel 0 and Tree 2, while Tab goes from
// Create to Cancel to Tree.
DialogField form4[6] = {
    TEXT("Description", 4, 3, 0, entryDescription, NEXT(form4, 1)),
    TEXT("Directory", 4, 4, 0, entryDirectory, NEXT(form4, 2)),
    TEXT("Commands", 4, 5, 0, entryCommands, NEXT(form4, 3)),
    BUTTON(" Create ", 12, 12, 2, NEXT(form4, 4)),
    BUTTON(" Cancel ", 30, 12, 1, NEXT(form4, 5)),
    BUTTON(" Tree ", 48, 12, 3, nullptr),
};

// 5: yes or no.
DialogField form5[2] = {
    BUTTON(" Yes ", 9, 3, 2, NEXT(form5, 1)),
    BUTTON(" No ", 22, 3, 1, nullptr),
};

// 6: delete an entry.
DialogField form6[2] = {
    BUTTON(" Delete ", 7, 3, 2, NEXT(form6, 1)),
    BUTTON(" Cancel ", 19, 3, 1, nullptr),
};

// 7: how an argument is defined.
TextFieldRecord argumentPrompt = {11, 3, 40, 1, 0, 0, false, nullptr};
TextFieldRecord argumentValues = {11, 4, 44, 10, 0, 0, false, nullptr};
DialogField form7[5] = {
    TEXT("Prompt", 4, 3, 0, argumentPrompt, NEXT(form7, 1)),
    TEXT("Values", 4, 4, 0, argumentValues, NEXT(form7, 2)),
    BUTTON(" Predefine ", 9, 15, 3, NEXT(form7, 3)),
    BUTTON(" Undefined ", 27, 15, 2, NEXT(form7, 4)),
    BUTTON(" Cancel ", 45, 15, 1, nullptr),
};

// 8: the pick list, sized from its lines when it runs.
ListRecord pickList = {10, 4, 50, {0, 0, 0, 11}, false, nullptr};
// These places hold only until layout, when sizePickList moves the list to column 2, row 3 and the
// button to fit the lines and the screen. The list's value 2 makes Enter or a space on a line
// return 1.
DialogField form8[2] = {
    LIST(10, 4, 2, pickList, NEXT(form8, 1)),
    BUTTON(" Cancel ", 30, 16, 1, nullptr),
};

// 9: one line of text (an argument's value).
TextFieldRecord valueLine = {4, 3, 44, 1, 0, 0, false, nullptr};
// The line has the same value as Run, so Enter in it returns 1 without a step to the button.
DialogField form9[3] = {
    TEXT("", 4, 3, 2, valueLine, NEXT(form9, 1)),
    BUTTON(" Run ", 10, 5, 2, NEXT(form9, 2)),
    BUTTON(" Cancel ", 30, 5, 1, nullptr),
};

// 10: desktop options.
CheckBoxRecord options[10] = {{4, 3, nullptr}, {4, 4, nullptr}, {4, 5, nullptr},  {4, 6, nullptr},
                              {4, 7, nullptr}, {4, 8, nullptr}, {4, 9, nullptr},  {4, 10, nullptr},
                              {4, 11, nullptr}, {4, 12, nullptr}};
// The check boxes stand in the order of the options array, so ten setCheckValue calls down the
// chain from formFields(10) bind them all and return the Save button.
DialogField form10[12] = {
    CHECK("Lock exit", 8, 3, options[0], NEXT(form10, 1)),
    CHECK("Lock on entry", 8, 4, options[1], NEXT(form10, 2)),
    CHECK("Lock Editor", 8, 5, options[2], NEXT(form10, 3)),
    CHECK("Lock File Manager", 8, 6, options[3], NEXT(form10, 4)),
    CHECK("Lock Calculator", 8, 7, options[4], NEXT(form10, 5)),
    CHECK("Lock Calendar", 8, 8, options[5], NEXT(form10, 6)),
    CHECK("Lock DOS Shell", 8, 9, options[6], NEXT(form10, 7)),
    CHECK("Minimize Shell locking", 8, 10, options[7], NEXT(form10, 8)),
    CHECK("Shell copy/del disabled", 8, 11, options[8], NEXT(form10, 9)),
    CHECK("Shell externals disabled", 8, 12, options[9], NEXT(form10, 10)),
    BUTTON(" Save ", 8, 14, 2, NEXT(form10, 11)),
    BUTTON(" Cancel ", 21, 14, 1, nullptr),
};

// 11..13: passwords. A field holds one character fewer than its columns
// (the cursor's cell), so 12 columns take all 11 characters of a password.
TextFieldRecord password = {19, 1, 12, 1, 0, 0, true, nullptr};
// The field shares row 1 with the title. The 15 characters of "Enter password:" run from column 3
// to 17 and the field starts at 19, so a much longer title would be painted over.
DialogField form11[3] = {
    TEXT("", 19, 1, 2, password, NEXT(form11, 1)),
    BUTTON(" Okay ", 7, 3, 2, NEXT(form11, 2)),
    BUTTON(" Cancel ", 19, 3, 1, nullptr),
};
TextFieldRecord newPassword = {23, 1, 12, 1, 0, 0, true, nullptr};
DialogField form12[3] = {
    TEXT("", 23, 1, 2, newPassword, NEXT(form12, 1)),
    BUTTON(" Okay ", 9, 3, 2, NEXT(form12, 2)),
    BUTTON(" Cancel ", 22, 3, 1, nullptr),
};
TextFieldRecord repeatedPassword = {26, 1, 12, 1, 0, 0, true, nullptr};
DialogField form13[3] = {
    TEXT("", 26, 1, 2, repeatedPassword, NEXT(form13, 1)),
    BUTTON(" Okay ", 10, 3, 2, NEXT(form13, 2)),
    BUTTON(" Cancel ", 24, 3, 1, nullptr),
};

// 15: save or lose the editor's buffer.
DialogField form15[3] = {
    BUTTON(" Save ", 8, 3, 3, NEXT(form15, 1)),
    BUTTON(" Lose ", 20, 3, 2, NEXT(form15, 2)),
    BUTTON(" Cancel ", 32, 3, 1, nullptr),
};

// 16: the progress box of long file operations (shown, not run).
DialogField form16[1] = {
    BUTTON(" Abort ", 17, 3, 0, nullptr),
};

// 17: file attributes.
CheckBoxRecord attributes[4] = {{17, 3, nullptr}, {17, 4, nullptr}, {17, 5, nullptr}, {17, 6, nullptr}};
// The buttons return 3 for Change, 2 for NoAsk, 1 for Skip and 0 for Cancel.
DialogField form17[8] = {
    CHECK("Readonly", 4, 3, attributes[0], NEXT(form17, 1)),
    CHECK("Hidden", 4, 4, attributes[1], NEXT(form17, 2)),
    CHECK("System", 4, 5, attributes[2], NEXT(form17, 3)),
    CHECK("Archive", 4, 6, attributes[3], NEXT(form17, 4)),
    BUTTON(" Change ", 4, 8, 4, NEXT(form17, 5)),
    BUTTON(" NoAsk ", 14, 8, 3, NEXT(form17, 6)),
    BUTTON(" Skip ", 23, 8, 2, NEXT(form17, 7)),
    BUTTON(" Cancel ", 31, 8, 1, nullptr),
};

// 18: confirm an action on a file; the first button names the action.
DialogField form18[4] = {
    BUTTON("", 6, 4, 4, NEXT(form18, 1)),
    BUTTON(" NoAsk ", 17, 4, 3, NEXT(form18, 2)),
    BUTTON(" Skip ", 28, 4, 2, NEXT(form18, 3)),
    BUTTON(" Cancel ", 39, 4, 1, nullptr),
};

// 19: figures to read, then done.
DialogField form19[1] = {
    BUTTON(" Done ", 13, 5, 1, nullptr),
};

// 20: find a string in a file.
TextFieldRecord findText = {15, 3, 30, 1, 0, 0, false, nullptr};
DialogField form20[3] = {
    TEXT(" Enter Text: ", 2, 3, 2, findText, NEXT(form20, 1)),
    BUTTON(" Search ", 12, 5, 2, NEXT(form20, 2)),
    BUTTON(" Cancel ", 30, 5, 1, nullptr),
};

#undef NEXT
#undef BUTTON
#undef CHECK
#undef TEXT
#undef LIST

}  // namespace

// The index is the form's number, so a row put in the middle would renumber those after it. x and
// y are set by placeForm at each layout. Rows 0 and 14 have no fields here; unless a caller links
// some in, a run of them waits for one key and returns 0.
DialogForm DialogForms[dialogFormCount] = {
    // titles, x, y, width, height, centring, flags, current, first
    {{nullptr}, 0, 0, 29, 5, titlesCentred, 0, nullptr, nullptr},
    {{nullptr}, 0, 0, 45, 8, titleFirstCentred, 0, nullptr, form1},
    {{"Set file search specifications"}, 0, 0, 45, 7, titleFirstCentred, 0, nullptr, form2},
    {{nullptr}, 0, 0, 37, 5, titleFirstCentred, 0, nullptr, form3},
    {{nullptr}, 0, 0, 64, 14, titleFirstCentred, 0, nullptr, form4},
    {{nullptr}, 0, 0, 34, 5, titleFirstCentred, 0, nullptr, form5},
    {{"Delete entry?  Are you sure?"}, 0, 0, 32, 5, titleFirstCentred, 0, nullptr, form6},
    {{"Indicate how %x should be defined?"}, 0, 0, 60, 17, titleFirstCentred, 0, nullptr, form7},
    {{nullptr}, 0, 0, 70, 18, titleFirstCentred, formPickList, nullptr, form8},
    {{nullptr}, 0, 0, 52, 7, titleFirstCentred, 0, nullptr, form9},
    {{"DESKTOP OPTIONS"}, 0, 0, 36, 16, titleFirstCentred, 0, nullptr, form10},
    {{"Enter password:"}, 0, 0, 33, 5, titlesLeft, 0, nullptr, form11},
    {{"Enter new password:"}, 0, 0, 37, 5, titlesLeft, 0, nullptr, form12},
    {{"Re-enter new password:"}, 0, 0, 40, 5, titlesLeft, 0, nullptr, form13},
    {{nullptr}, 0, 0, 35, 10, titleFirstCentred, formKeepsScreen | formFileNames, nullptr, nullptr},
    {{"Save or Lose changes to current buffer?"}, 0, 0, 46, 5, titleFirstCentred, 0, nullptr, form15},
    {{nullptr}, 0, 0, 41, 5, titlesLeft, 0, nullptr, form16},
    {{nullptr}, 0, 0, 41, 10, titleFirstCentred, 0, nullptr, form17},
    {{nullptr}, 0, 0, 51, 7, titlesLeft, 0, nullptr, form18},
    {{nullptr}, 0, 0, 30, 7, titlesLeft, 0, nullptr, form19},
    {{"FIND STRING IN FILE"}, 0, 0, 48, 7, titleFirstCentred, 0, nullptr, form20},
};

namespace {

// The table as defined, taken before anything binds a caller's data to it:
// the forms and the labels of their fields.
constexpr int maxFormFields = 16;
// A copied DialogForm has its own title pointers, but its first still points at the live fields. A
// label changed there would show through the copy, so the labels are saved in an array of their
// own.
struct FormDefaults {
    DialogForm forms[dialogFormCount];
    const char* labels[dialogFormCount][maxFormFields] = {};
    FormDefaults() {
        for (int n = 0; n < dialogFormCount; n++) {
            forms[n] = DialogForms[n];
            int i = 0;
            // The longest chain in the table is form10's with 12 fields. In one of more than 16,
            // the labels past the 16th would be neither saved nor put back.
            for (DialogField* f = forms[n].first; f != nullptr && i < maxFormFields; f = f->next) labels[n][i++] = f->label;
        }
    }
};
// Has to stay below DialogForms: objects in one source file are initialised in the order of their
// definitions, and the constructor reads the table.
const FormDefaults formDefaults;

}  // namespace

// Puts a table form's titles, labels and data pointers back as defined, so that its next use
// cannot reach a buffer the last caller has let go. A form outside the table is left as it is. A
// list's selection is not touched, so the choice can still be read after the run.
void releaseFormBindings(DialogForm* form) {
    for (int n = 0; n < dialogFormCount; n++) {
        if (form != &DialogForms[n]) continue;
        const DialogForm& defined = formDefaults.forms[n];
        for (int line = 0; line <= dialogTitleLines; line++) form->titles[line] = defined.titles[line];
        int i = 0;
        for (DialogField* f = defined.first; f != nullptr; f = f->next) {
            if (i < maxFormFields) f->label = formDefaults.labels[n][i++];
            if (f->type == fieldText && f->data.text != nullptr) f->data.text->text = nullptr;
            if (f->type == fieldList && f->data.list != nullptr) f->data.list->text = nullptr;
            if (f->type == fieldCheckBox && f->data.check != nullptr) f->data.check->value = nullptr;
        }
        // A form the caller fills in whole (the picker's) has fields of the
        // caller's own, which are the caller's to keep or let go.
        return;
    }
}

DialogForm* dialogForm(int form) {
    if (form < 0 || form >= dialogFormCount) return nullptr;
    return &DialogForms[form];
}

// Only the pointer is kept, so the text has to live until the form is released. Fill the lines
// from 0 upward, as drawTitles stops at the first null.
void setFormTitleLine(DialogForm* form, int line, const char* text) {
    if (form == nullptr || line < 0 || line >= dialogTitleLines) return;
    form->titles[line] = text;
}

void setTitleLine(int form, int line, const char* text) { setFormTitleLine(dialogForm(form), line, text); }

DialogField* formFields(int form) {
    DialogForm* f = dialogForm(form);
    return f != nullptr ? f->first : nullptr;
}

// Returns the next field whether or not this one could take the text, so calls can be chained:
// three of them starting from formFields(4) bind description, directory and commands. A null field
// is let through, so going past the end of the chain does nothing.
DialogField* setFieldText(DialogField* field, char* text) {
    if (field == nullptr) return nullptr;
    if (field->type == fieldText && field->data.text != nullptr) field->data.text->text = text;
    if (field->type == fieldList && field->data.list != nullptr) field->data.list->text = text;
    return field->next;
}

// A click or a space flips the caller's variable at once through this pointer, and Cancel does not
// put the old value back. A caller that may drop the changes has to bind a copy.
DialogField* setCheckValue(DialogField* field, int16_t* value) {
    if (field == nullptr) return nullptr;
    if (field->type == fieldCheckBox && field->data.check != nullptr) field->data.check->value = value;
    return field->next;
}

// Works on a field of whichever type. releaseFormBindings brings a table form's defined label
// back, and after that this one has to be set again.
DialogField* setFieldLabel(DialogField* field, const char* label) {
    if (field == nullptr) return nullptr;
    field->label = label;
    return field->next;
}

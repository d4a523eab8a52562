/*
 * Compares the desktop's dialog forms with a hand-written table of their sizes, titles and fields,
 * first as data and then as drawn cells. The same table drives the definition, drawing and running
 * tests, so a changed form needs one change here. Before a form is shown or run, bindForm gives
 * its fields storage. Forms are drawn over a recognisable background and read back from the
 * shadow, or from video memory while a dialog is still running.
 */
#include "dialog_fixture.h"

#include <cstring>

namespace {

class Forms : public DialogTest {};

// One field as the form should define it. Positions are offsets from the form's top left corner,
// and members that do not apply to the type stay 0.
struct ExpectedField {
    uint8_t type;
    const char* label;
    int dx, dy;
    int value;
    int boxX, boxY;        // check box or text field cells
    int columns, rows;     // text field
    bool masked;
};

// The fields are listed in the order of the form's linked list, which the tests walk in step; the
// first one is also the field that has the focus when the form is drawn.
struct ExpectedForm {
    int number;
    int width, height;
    uint8_t centring;
    const char* title;  // the built-in first title line, null when set at run time
    std::vector<ExpectedField> fields;
};

// For a button, value is the result its form gives, such as 2 for Create and 1 for Cancel in form
// 1.
ExpectedField button(const char* label, int dx, int dy, int value) { return {fieldButton, label, dx, dy, value, 0, 0, 0, 0, false}; }
ExpectedField check(const char* label, int dx, int dy, int boxX, int boxY) {
    return {fieldCheckBox, label, dx, dy, 0, boxX, boxY, 0, 0, false};
}
// Label and edit cells have separate positions: in form 1 the label starts at column 4 and its 24
// cells at column 16.
ExpectedField text(const char* label, int dx, int dy, int value, int x, int y, int columns, int rows, bool masked = false) {
    return {fieldText, label, dx, dy, value, x, y, columns, rows, masked};
}

// Every form as the desktop defines it (form 0, 8 and 14 get their
// size and fields at run time and are tested with their own rules).
const std::vector<ExpectedForm>& formTable() {
    // Built on the first call and then shared, so references to its entries stay valid through
    // every loop.
    static const std::vector<ExpectedForm> table = {
        {1, 45, 8, titleFirstCentred, nullptr,
         {text("Window Name", 4, 3, 0, 16, 3, 24, 1), check("Lock Window", 4, 4, 16, 4), button(" Create ", 11, 6, 2),
          button(" Cancel ", 28, 6, 1)}},
        {2, 45, 7, titleFirstCentred, "Set file search specifications",
         {text("Search Specs", 4, 3, 0, 17, 3, 13, 1), button(" Save ", 11, 5, 2), button(" Cancel ", 27, 5, 1)}},
        {3, 37, 5, titleFirstCentred, nullptr, {button(" Delete ", 8, 3, 2), button(" Cancel ", 22, 3, 1)}},
        {4, 64, 14, titleFirstCentred, nullptr,
         {text("Description", 4, 3, 0, 16, 3, 32, 1), text("Directory", 4, 4, 0, 16, 4, 44, 1),
          text("Commands", 4, 5, 0, 16, 5, 44, 6), button(" Create ", 12, 12, 2), button(" Cancel ", 30, 12, 1),
          button(" Tree ", 48, 12, 3)}},
        {5, 34, 5, titleFirstCentred, nullptr, {button(" Yes ", 9, 3, 2), button(" No ", 22, 3, 1)}},
        {6, 32, 5, titleFirstCentred, "Delete entry?  Are you sure?",
         {button(" Delete ", 7, 3, 2), button(" Cancel ", 19, 3, 1)}},
        {7, 60, 17, titleFirstCentred, "Indicate how %x should be defined?",
         {text("Prompt", 4, 3, 0, 11, 3, 40, 1), text("Values", 4, 4, 0, 11, 4, 44, 10),
          button(" Predefine ", 9, 15, 3), button(" Undefined ", 27, 15, 2), button(" Cancel ", 45, 15, 1)}},
        {9, 52, 7, titleFirstCentred, nullptr,
         {text("", 4, 3, 2, 4, 3, 44, 1), button(" Run ", 10, 5, 2), button(" Cancel ", 30, 5, 1)}},
        {10, 36, 16, titleFirstCentred, "DESKTOP OPTIONS",
         {check("Lock exit", 8, 3, 4, 3), check("Lock on entry", 8, 4, 4, 4), check("Lock Editor", 8, 5, 4, 5),
          check("Lock File Manager", 8, 6, 4, 6), check("Lock Calculator", 8, 7, 4, 7),
          check("Lock Calendar", 8, 8, 4, 8), check("Lock DOS Shell", 8, 9, 4, 9),
          check("Minimize Shell locking", 8, 10, 4, 10), check("Shell copy/del disabled", 8, 11, 4, 11),
          check("Shell externals disabled", 8, 12, 4, 12), button(" Save ", 8, 14, 2), button(" Cancel ", 21, 14, 1)}},
        {11, 33, 5, titlesLeft, "Enter password:",
         {text("", 19, 1, 2, 19, 1, 12, 1, true), button(" Okay ", 7, 3, 2), button(" Cancel ", 19, 3, 1)}},
        {12, 37, 5, titlesLeft, "Enter new password:",
         {text("", 23, 1, 2, 23, 1, 12, 1, true), button(" Okay ", 9, 3, 2), button(" Cancel ", 22, 3, 1)}},
        {13, 40, 5, titlesLeft, "Re-enter new password:",
         {text("", 26, 1, 2, 26, 1, 12, 1, true), button(" Okay ", 10, 3, 2), button(" Cancel ", 24, 3, 1)}},
        {15, 46, 5, titleFirstCentred, "Save or Lose changes to current buffer?",
         {button(" Save ", 8, 3, 3), button(" Lose ", 20, 3, 2), button(" Cancel ", 32, 3, 1)}},
        {16, 41, 5, titlesLeft, nullptr, {button(" Abort ", 17, 3, 0)}},
        {17, 41, 10, titleFirstCentred, nullptr,
         {check("Readonly", 4, 3, 17, 3), check("Hidden", 4, 4, 17, 4), check("System", 4, 5, 17, 5),
          check("Archive", 4, 6, 17, 6), button(" Change ", 4, 8, 4), button(" NoAsk ", 14, 8, 3),
          button(" Skip ", 23, 8, 2), button(" Cancel ", 31, 8, 1)}},
        {18, 51, 7, titlesLeft, nullptr,
         {button("", 6, 4, 4), button(" NoAsk ", 17, 4, 3), button(" Skip ", 28, 4, 2), button(" Cancel ", 39, 4, 1)}},
        {19, 30, 7, titlesLeft, nullptr, {button(" Done ", 13, 5, 1)}},
        {20, 48, 7, titleFirstCentred, "FIND STRING IN FILE",
         {text(" Enter Text: ", 2, 3, 2, 15, 3, 30, 1), button(" Search ", 12, 5, 2), button(" Cancel ", 30, 5, 1)}},
    };
    return table;
}

// Buffers for every text field and check box of the desktop's forms.
char textBuffers[dialogFormCount][8][512];
// These arrays are static because the forms keep pointers into them after bindForm returns. The 12
// values per form cover form 10, which has the most check boxes with 10, and 512 bytes hold the
// largest text, 44 by 10 cells in form 7.
int16_t checkValues[dialogFormCount][12];

// A form's texts and check values, bound for its next run or show; the
// button of form 18 that names the action says " Delete ".
void bindForm(int n) {
    // Texts and check boxes are counted separately, so each kind fills its own array from 0
    // whatever the order of the fields.
    int t = 0, c = 0;
    for (DialogField* f = formFields(n); f != nullptr; f = f->next) {
        if (f->type == fieldText) {
            // Emptied on each call, so text left by an earlier run does not appear in the next
            // drawing.
            textBuffers[n][t][0] = 0;
            setFieldText(f, textBuffers[n][t++]);
        }
        if (f->type == fieldCheckBox) {
            checkValues[n][c] = 0;
            setCheckValue(f, &checkValues[n][c++]);
        }
    }
    // That button is the form's first field, and its label in the table is empty.
    if (n == 18) setFieldLabel(formFields(18), " Delete ");
}

TEST_F(Forms, TheTableHoldsEveryFormAsDefined) {
    for (const ExpectedForm& want : formTable()) {
        SCOPED_TRACE(want.number);
        const DialogForm& form = DialogForms[want.number];
        EXPECT_EQ(form.width, want.width);
        EXPECT_EQ(form.height, want.height);
        EXPECT_EQ(form.centring, want.centring);
        // A null title means the caller supplies it at run time, so there is no built-in text to
        // compare.
        if (want.title != nullptr) {
            EXPECT_STREQ(form.titles[0], want.title);
        }
        const DialogField* f = form.first;
        for (const ExpectedField& field : want.fields) {
            // Stops the test when the form has fewer fields than listed, before the null pointer
            // is used below.
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->type, field.type);
            EXPECT_STREQ(f->label, field.label);
            EXPECT_EQ(f->dx, field.dx);
            EXPECT_EQ(f->dy, field.dy);
            EXPECT_EQ(f->value, field.value);
            // The type decides which member of data applies, so box and text details are read only
            // under the matching type.
            if (field.type == fieldCheckBox) {
                EXPECT_EQ(f->data.check->dx, field.boxX);
                EXPECT_EQ(f->data.check->dy, field.boxY);
            }
            if (field.type == fieldText) {
                const TextFieldRecord* t = f->data.text;
                EXPECT_EQ(t->dx, field.boxX);
                EXPECT_EQ(t->dy, field.boxY);
                EXPECT_EQ(t->columns, field.columns);
                EXPECT_EQ(t->rows, field.rows);
                EXPECT_EQ(t->masked, field.masked);
            }
            f = f->next;
        }
        // The list must end exactly here; without this an extra field at the end would go
        // unnoticed.
        EXPECT_EQ(f, nullptr) << "no fields beyond those listed";
    }
    // Form 0 is the message box, 8 the pick list, 14 the pickers' form.
    EXPECT_EQ(DialogForms[0].first, nullptr);
    EXPECT_EQ(DialogForms[0].centring, titlesCentred);
    // The pick list has just two fields: the list itself, with value 2, and Cancel, with value 1.
    EXPECT_EQ(DialogForms[8].first->type, fieldList);
    EXPECT_EQ(DialogForms[8].first->value, 2);
    EXPECT_STREQ(DialogForms[8].first->next->label, " Cancel ");
    EXPECT_EQ(DialogForms[8].first->next->value, 1);
    EXPECT_EQ(DialogForms[8].first->next->next, nullptr);
    EXPECT_EQ(DialogForms[14].flags, formKeepsScreen | formFileNames);
    EXPECT_EQ(DialogForms[8].flags, formPickList);
}

// Each form drawn on a 25-row screen: the box centred, the title where its
// centring puts it, every label, check box and text field at its place in
// the colour of its role.
TEST_F(Forms, EveryFormIsDrawnWhereItsTableSays) {
    start();
    for (const ExpectedForm& want : formTable()) {
        SCOPED_TRACE(want.number);
        // Binding comes before showing, since drawing reads the texts and check values through the
        // bound pointers.
        bindForm(want.number);
        const char* runTime = "Run-time title";
        if (want.title == nullptr) setTitleLine(want.number, 0, runTime);
        const char* title = want.title != nullptr ? want.title : runTime;
        // Repainting removes the form drawn in the previous round, so its cells cannot pass for
        // this one's.
        paintBackground();
        const DialogForm& form = shown(want.number);
        // Integer division rounds towards the top left: form 1, 45 by 8, lands at column 17, row
        // 8. The viewport is at 0, so screen and desktop rows agree.
        int x = (80 - want.width) / 2;
        int y = (25 - want.height) / 2;
        EXPECT_EQ(form.x, x);
        EXPECT_EQ(form.y, y);
        // Box corners (scheme 13: single lines) and its interior.
        EXPECT_EQ(shadowCell(y, x).ch, 0xDA);
        EXPECT_EQ(shadowCell(y, x + want.width - 1).ch, 0xBF);
        EXPECT_EQ(shadowCell(y + want.height - 1, x).ch, 0xC0);
        EXPECT_EQ(shadowCell(y + want.height - 1, x + want.width - 1).ch, 0xD9);
        // The cell just right of the box must still hold the background's letter. For form 1 that
        // is row 9, column 62, where 71 % 26 = 19 gives 'T'.
        EXPECT_EQ(shadowCell(y + 1, x + want.width).ch, 'A' + (y + 1 + x + want.width) % 26) << "outside untouched";
        // A centred title is centred on the 80 columns of the screen: "DESKTOP OPTIONS" has 15
        // characters and starts at column 32. A left title starts 3 columns inside the box, so
        // form 13, at column 20, has it at 23.
        int titleColumn = want.centring == titlesLeft ? x + 3 : (80 - static_cast<int>(std::strlen(title))) / 2;
        EXPECT_EQ(shadowText(y + 1, titleColumn, static_cast<int>(std::strlen(title))), title);
        EXPECT_EQ(shadowAttr(y + 1, titleColumn), role(roleDialogTitle));
        bool first = true;
        for (const ExpectedField& field : want.fields) {
            const char* label = field.label;
            // The table holds the empty label as defined, while bindForm has put " Delete " on the
            // button at offset 6.
            if (want.number == 18 && field.dx == 6) label = " Delete ";
            int length = static_cast<int>(std::strlen(label));
            // Text fields without a label, as in form 9, have no label cells whose text or colour
            // could be read.
            if (length > 0) {
                EXPECT_EQ(shadowText(y + field.dy, x + field.dx, length), label);
                // The first field has the focus, and a button shows that in another role than a
                // text field or check box does. The remaining labels use the plain field role.
                int expected = !first ? roleDialogField : field.type == fieldButton ? roleFocusedButton : roleFocusedField;
                EXPECT_EQ(shadowAttr(y + field.dy, x + field.dx), role(expected)) << label;
            }
            if (field.type == fieldCheckBox) {
                // The bound value is 0, so the box is drawn without a mark.
                EXPECT_EQ(shadowText(y + field.boxY, x + field.boxX, 3), "[ ]");
            }
            if (field.type == fieldText) {
                for (int r = 0; r < field.rows; r++)
                    for (int c = 0; c < field.columns; c++) {
                        // The buffers are empty, so each edit cell is a blank in the edit colour,
                        // across all rows of the field.
                        EXPECT_EQ(shadowCell(y + field.boxY + r, x + field.boxX + c).ch, ' ');
                        EXPECT_EQ(shadowAttr(y + field.boxY + r, x + field.boxX + c), role(roleEditText));
                    }
                // The cell right after the last column must have another colour, which catches a
                // field drawn too wide.
                EXPECT_NE(shadowAttr(y + field.boxY, x + field.boxX + field.columns), role(roleEditText)) << "no wider";
            }
            first = false;
        }
    }
}

TEST_F(Forms, TheRolesComeFromTheCurrentScheme) {
    // Scheme 13 (text set T1): title 74h, field 78h, focused field 7Fh,
    // focused button 4Fh, edit text 1Fh.
    start(desktopConsole, 13);
    bindForm(1);
    shown(1);
    // Form 1 is 45 by 8, so this is column 17, row 8, the position that the callback below uses as
    // plain numbers.
    int x = (80 - 45) / 2, y = (25 - 8) / 2;
    EXPECT_EQ(shadowAttr(y + 3, x + 4), 0x7F) << "focused text field's label";
    EXPECT_EQ(shadowAttr(y + 3, x + 16), 0x1F) << "edit cells";
    EXPECT_EQ(shadowAttr(y + 4, x + 4), 0x78) << "check box label";
    EXPECT_EQ(shadowAttr(y + 6, x + 11), 0x78) << "button";
    // Two Tabs move from the window name past the check box to the Create button. F10 then calls
    // exitProgram while the form is still on screen, and Esc ends the dialog.
    key(keyTab);
    key(keyTab);
    key(keyF10);
    key(keyEsc);
    // Static, because the callback captures nothing and can reach only variables that are not
    // local to the call.
    static uint8_t focusedButton;
    // Reads the first cell of Create: the form's row 8 plus 6, and its column 17 plus 11.
    DialogCallbacks.exitProgram = [] { focusedButton = pcVideoCells()[(8 + 6) * 80 + 17 + 11].attr; };
    // Bound once more, since the show above has used up the first binding.
    bindForm(1);
    runDialog(1, 0);
    EXPECT_EQ(focusedButton, 0x4F) << "focused button";
    // Another scheme, other colours.
    setVideoMode(5, false);
    bindForm(1);
    shown(1);
    // Compared with scheme 5's own entry and not with role(), so the test also notices if the
    // current scheme did not change.
    EXPECT_EQ(shadowAttr(y + 3, x + 16), colourSchemes[5].textAttrs[roleEditText]);
}

TEST_F(Forms, MaskedFieldsShowStars) {
    start();
    // Room for 11 characters and the terminator, which is why 11 cells are compared below.
    char secret[12] = "abc";
    setFieldText(formFields(11), secret);
    shown(11);
    int x = (80 - 33) / 2, y = (25 - 5) / 2;
    // One star stands for each of the three characters, and the rest of the field stays blank, so
    // the text itself does not reach the screen.
    EXPECT_EQ(shadowText(y + 1, x + 19, 11), "***        ");
    EXPECT_EQ(shadowText(y + 1, x + 3, 15), "Enter password:");
}

TEST_F(Forms, RunningAFormDrawsAndCopiesWhatShowingItDraws) {
    start();
    // Static for the same reason as in the colour test: the callback has no captures. It takes a
    // copy, because the screen changes once the dialog closes.
    static std::vector<ScreenCell> during;
    DialogCallbacks.exitProgram = [] { during = videoCells(); };
    // What a caller binds lasts one run or one show: bound for each.
    for (const ExpectedForm& want : formTable()) {
        SCOPED_TRACE(want.number);
        paintBackground();
        // Queued before runDialog, which returns only when the dialog ends: F10 takes the picture
        // and Esc closes the form.
        keys({keyF10, keyEsc});
        bindForm(want.number);
        runDialog(want.number, 0);
        // Gives the second drawing the same background as the first, so cells outside the box
        // match as well.
        paintBackground();
        bindForm(want.number);
        shown(want.number);
        std::vector<ScreenCell> expected = visibleShadow();
        // Compares screen rows 1 to 23. The first and last rows are left out; the last one holds
        // the clock, which is not part of the form.
        for (int r = 1; r < 24; r++)
            for (int c = 0; c < 80; c++) ASSERT_TRUE(during[r * 80 + c] == expected[r * 80 + c]) << r << "," << c;
    }
}

TEST_F(Forms, FormsCentreOnTheRowsAndViewportInUse) {
    // Must come before start, which powers on the PC with the adapter named here. The fixture's
    // TearDown removes the setting.
    setenv("VESK_ADAPTER", "vga", 1);
    start(desktopConsole, 13, true);
    ASSERT_EQ(ScreenRows, 50);
    bindForm(7);
    ViewportTop = 70;
    const DialogForm& form = shown(7);
    EXPECT_EQ(form.x, 10);
    // Centring gives screen row (50 - 17) / 2 = 16, and the viewport's top is added because a
    // form's position counts desktop rows: 16 + 70 = 86.
    EXPECT_EQ(form.y, (50 - 17) / 2 + 70);
    // The corner is looked up in the shadow by the same desktop row, which shows that the box was
    // drawn there and not at screen row 16.
    EXPECT_EQ(shadowCell(form.y, form.x).ch, 0xDA);
}

}  // namespace

/*
 * Paints a form into the shadow screen and then copies it to the visible one. drawForm lays down
 * the box, then the titles, the fields in chain order and at last the cursor, so a later step may
 * paint over an earlier one. Places in fields and their records are offsets from the form's
 * corner, added to form->x and form->y when drawn. The room left on a row is read from the shared
 * Output position after moveTo, so nothing may move the output between the two.
 */
#include "console/dialog_internal.h"

#include "console/schemes.h"
#include "console/screen.h"

#include <cstring>

namespace {

// Moves the output and tells whether the cell exists; text never wraps
// into the next row, so it is cut at the screen's right edge.
bool moveTo(int column, int row) {
    if (column < 0 || column >= screenColumns || row < 0 || row >= shadowRows) return false;
    moveOutput(column, row);
    return true;
}

// Needs a moveTo that succeeded just before, since the room is counted from where the output
// stands. With 5 columns left in the row, an 8-character text loses its last 3.
void putClipped(const char* text, int length) {
    int room = screenColumns - Output.column;
    for (int i = 0; i < length && i < room; i++) putCharacter(static_cast<uint8_t>(text[i]));
}

void drawTitles(const DialogForm* form) {
    setTextRole(roleDialogTitle);
    for (int i = 0; i < dialogTitleLines && form->titles[i] != nullptr; i++) {
        const char* line = form->titles[i];
        int length = static_cast<int>(std::strlen(line));
        bool centred = form->centring == titlesCentred || (form->centring == titleFirstCentred && i == 0);
        // Centring is measured on the screen, which fits the form because placeForm centres that
        // too: on 80 columns a 20-character title starts at column 30. Other titles start 3
        // columns in from the form's left edge.
        int column = centred ? (screenColumns - length) / 2 : form->x + 3;
        if (column < 0) column = 0;
        if (moveTo(column, form->y + 1 + i)) putClipped(line, length);
    }
}

int labelRole(const DialogField* field, bool focused) {
    if (!focused) return roleDialogField;
    return field->type == fieldButton ? roleFocusedButton : roleFocusedField;
}

void drawTextCells(const DialogForm* form, const TextFieldRecord* field) {
    setTextRole(roleEditText);
    const char* text = field->text != nullptr ? field->text : "";
    int length;
    int start = findLine(text, 0, &length);
    for (int r = 0; r < field->rows; r++) {
        // Past the last line the rows are blank.
        int characters = start >= 0 ? length : 0;
        if (moveTo(form->x + field->dx, form->y + field->dy + r)) {
            int room = screenColumns - Output.column;
            for (int c = 0; c < field->columns && c < room; c++) {
                uint8_t ch = ' ';
                if (c < characters) ch = field->masked ? '*' : static_cast<uint8_t>(text[start + c]);
                putCharacter(ch);
            }
        }
        if (start >= 0) start = nextLine(text, start, length, &length);
    }
}

void drawList(const DialogForm* form, const ListRecord* list, bool focused) {
    const char* text = list->text != nullptr ? list->text : "";
    const ListPosition& p = list->position;
    int length;
    int start = findLine(text, p.firstVisible, &length);
    for (int r = 0; r < p.visibleRows && start >= 0; r++) {
        int index = p.firstVisible + r;
        setTextRole(focused && index == p.selected ? roleListSelected : roleListLine);
        if (moveTo(form->x + list->dx, form->y + list->dy + r)) {
            int shown;
            const char* s = listDisplayedText(text + start, length, &shown);
            int room = screenColumns - Output.column;
            int width = list->width < room ? list->width : room;
            for (int c = 0; c < width; c++) {
                int i = c - 1;  // a blank before the text
                uint8_t ch = ' ';
                // The last column stays blank as the first does, so a list 50 wide shows at most
                // 48 characters of a line.
                if (i >= 0 && i < shown && c < list->width - 1) ch = static_cast<uint8_t>(s[i]);
                putCharacter(ch);
            }
        }
        start = nextLine(text, start, length, &length);
    }
    // The bar stands in the column just past the list's width, where listClick and clickField
    // expect it.
    if (list->scrollBar)
        drawScrollBar(form->x + list->dx + list->width, form->y + list->dy, p.visibleRows, p.selected, p.lineCount,
                      roleDialogScrollBar);
}

void drawField(const DialogForm* form, const DialogField* field, bool focused) {
    int role = labelRole(field, focused);
    int length = labelLength(field);
    if (length > 0 && moveTo(form->x + field->dx, form->y + field->dy)) {
        setTextRole(role);
        putClipped(field->label, length);
    }
    switch (field->type) {
    case fieldCheckBox:
        if (field->data.check != nullptr && moveTo(form->x + field->data.check->dx, form->y + field->data.check->dy)) {
            setTextRole(role);
            bool on = field->data.check->value != nullptr && *field->data.check->value != 0;
            putClipped(on ? "[X]" : "[ ]", 3);
        }
        break;
    case fieldText:
        if (field->data.text != nullptr) drawTextCells(form, field->data.text);
        break;
    case fieldList:
        if (field->data.list != nullptr) drawList(form, field->data.list, focused);
        break;
    default:
        break;
    }
}

// The cursor stands in the focused text field, and nowhere else.
void placeCursor(const DialogForm* form) {
    const DialogField* field = form->current;
    if (field == nullptr || field->type != fieldText || field->data.text == nullptr ||
        field->data.text->text == nullptr) {
        hideCursor();
        return;
    }
    const TextFieldRecord* f = field->data.text;
    // Lines is one table for whichever field is being edited, so it is rebuilt for this field
    // before the cursor's line is read from it.
    buildLineTable(f);
    int row = Lines.cursorLine;
    int column = f->cursor - Lines.start[row];
    // moveTo comes last in the test so that it runs only for a cursor inside the field; it leaves
    // the output on the cell where showCursorAtOutput then shows the cursor.
    if (row >= f->rows || column >= f->columns || !moveTo(form->x + f->dx + column, form->y + f->dy + row)) {
        hideCursor();
        return;
    }
    hideCursor();
    showCursorAtOutput();
}

}  // namespace

int labelLength(const DialogField* field) {
    return field->label != nullptr ? static_cast<int>(std::strlen(field->label)) : 0;
}

void drawForm(DialogForm* form) {
    drawBox(form->x, form->y, form->width, form->height);
    drawTitles(form);
    for (const DialogField* f = form->first; f != nullptr; f = f->next) drawField(form, f, f == form->current);
    placeCursor(form);
    // The flag asks for one full copy and is cleared as it is used. The bars are drawn first so
    // that the copy carries them.
    if (DeferredFullCopy) {
        DeferredFullCopy = false;
        if (DialogCallbacks.drawBars != nullptr) DialogCallbacks.drawBars();
        copyFullScreen();
    } else {
        copyChangedRectangle();
    }
}

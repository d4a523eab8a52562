/*
 * Turns the pointer's place into an offset from the form's corner and finds the field it belongs
 * to. mouseRelease offers the offset to the fields in chain order: clickField answers -1 for a
 * miss, and the first other answer ends the walk and goes back to the key handler, 1 meaning that
 * the run is over. The wheel has its own walk, over lists only, and leaves the focus where it is.
 */
#include "console/dialog_internal.h"

#include "console/screen.h"

namespace {

bool inside(int a, int e, int left, int top, int width, int height) {
    return a >= left && a < left + width && e >= top && e < top + height;
}

bool onLabel(const DialogField* field, int a, int e) {
    return inside(a, e, field->dx, field->dy, labelLength(field), 1);
}

// Whether a release at (a, e) belongs to the field, and what it does.
// Returns -1 when the field is not hit, else the handler's result.
int clickField(DialogRun* run, DialogField* field, int a, int e) {
    DialogForm* form = run->form;
    switch (field->type) {
    case fieldButton:
        if (!onLabel(field, a, e)) return -1;
        form->current = field;
        // The 1 from endRun takes the run loop out before its own drawing, so the focused button
        // is drawn here and held for a moment.
        drawForm(form);
        delayLong();
        return endRun(run, field->value);
    case fieldCheckBox: {
        const CheckBoxRecord* box = field->data.check;
        bool onBox = box != nullptr && inside(a, e, box->dx, box->dy, 3, 1);
        if (!onLabel(field, a, e) && !onBox) return -1;
        form->current = field;
        if (box != nullptr && box->value != nullptr) *box->value = static_cast<int16_t>((*box->value + 1) % 2);
        return 0;
    }
    case fieldText: {
        TextFieldRecord* text = field->data.text;
        bool inArea = text != nullptr && inside(a, e, text->dx, text->dy, text->columns, text->rows);
        if (inArea) {
            form->current = field;
            placeTextCursor(text, a - text->dx, e - text->dy);
            return 0;
        }
        if (!onLabel(field, a, e)) return -1;
        form->current = field;
        return 0;
    }
    case fieldList: {
        ListRecord* list = field->data.list;
        if (list == nullptr) return -1;
        int width = list->width + (list->scrollBar ? 1 : 0);
        if (!inside(a, e, list->dx, list->dy, width, list->position.visibleRows)) return -1;
        // The first click on a list without the focus only gives it the focus, so it can neither
        // select a line nor end the run.
        if (form->current != field) {
            form->current = field;
            return 0;
        }
        return listClick(run, field, a - list->dx, e - list->dy);
    }
    default:
        return -1;
    }
}

}  // namespace

int mouseRelease(DialogRun* run) {
    int column, row;
    mousePosition(&column, &row);
    int a = column - run->form->x;
    // The mouse counts rows from the top of the visible part, while form->y includes ViewportTop.
    // With ViewportTop 25, form->y 35 and mouse row 12, e is 2.
    int e = row + ViewportTop - run->form->y;
    for (DialogField* f = run->form->first; f != nullptr; f = f->next) {
        int result = clickField(run, f, a, e);
        if (result >= 0) return result;
    }
    return 0;
}

void mouseWheel(DialogRun* run, int rows) {
    int column, row;
    mousePosition(&column, &row);
    int a = column - run->form->x;
    int e = row + ViewportTop - run->form->y;
    ListRecord* target = nullptr;
    for (DialogField* f = run->form->first; f != nullptr && target == nullptr; f = f->next) {
        if (f->type != fieldList || f->data.list == nullptr) continue;
        const ListRecord* list = f->data.list;
        int width = list->width + (list->scrollBar ? 1 : 0);
        if (inside(a, e, list->dx, list->dy, width, list->position.visibleRows)) target = f->data.list;
    }
    DialogField* current = run->form->current;
    if (target == nullptr && current != nullptr && current->type == fieldList) target = current->data.list;
    if (target != nullptr) listScroll(&target->position, rows);
}

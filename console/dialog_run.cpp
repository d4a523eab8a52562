/*
 * Runs a form from its layout to the value it returns. runDialogForm saves the screen, lays the
 * form out, then reads a key, handles it and draws again until a handler answers 1 through endRun;
 * on the way out it puts the screen back. What belongs to one run is in its DialogRun, while
 * RunningForms, ChooseAtOnce and DialogEndKey are shared by nested runs. showDialogForm uses the
 * same layout and drawing without reading keys, and endKeptDialog lets go of forms that stay on
 * the screen.
 */
#include "console/dialog_internal.h"

#include "console/screen.h"

#include <cstring>

const DialogProfile desktopDialogs = {true, true, true, true};
const DialogProfile installerDialogs = {false, false, false, false};
DialogProfile ActiveDialogs = desktopDialogs;
DialogHooks DialogCallbacks = {};
bool DeferredFullCopy = false;
// Counts for one run: runDialogForm clears it at the end, so a caller sets it before each run that
// needs it.
bool ChooseAtOnce = false;
KeyCode DialogEndKey = 0;

namespace {

// The forms running now, outermost first (runs nest when a hook shows a
// message), so that a screen set anew can show them again.
constexpr int maxRunningForms = 8;
DialogForm* RunningForms[maxRunningForms];
// Goes on counting past maxRunningForms, though deeper forms are not recorded, so that the
// decrement at the end of each run still matches.
int runningFormCount = 0;

bool inChain(const DialogForm* form, const DialogField* field) {
    for (const DialogField* f = form->first; f != nullptr; f = f->next)
        if (f == field) return true;
    return false;
}

void sizePickList(DialogForm* form) {
    DialogField* listField = nullptr;
    DialogField* button = nullptr;
    for (DialogField* f = form->first; f != nullptr; f = f->next) {
        if (f->type == fieldList && listField == nullptr) listField = f;
        if (f->type == fieldButton && button == nullptr) button = f;
    }
    if (listField == nullptr || listField->data.list == nullptr) return;
    ListRecord* list = listField->data.list;
    int titleLength = form->titles[0] != nullptr ? static_cast<int>(std::strlen(form->titles[0])) : 0;
    // The title or the longest shown line sets the width: a 20-character title asks for 28, a line
    // showing 40 characters for 47. From 47 the list gets 43 columns, of which drawList can fill
    // 41 with text.
    int w = titleLength > 3 ? titleLength + 8 : 12;
    const char* text = list->text != nullptr ? list->text : "";
    int length;
    for (int start = findLine(text, 0, &length); start >= 0; start = nextLine(text, start, length, &length)) {
        int shown;
        listDisplayedText(text + start, length, &shown);
        if (shown + 7 > w) w = shown + 7;
    }
    if (w > 60) w = 60;
    int lines = list->position.lineCount;
    form->width = static_cast<int16_t>(w);
    listField->dx = list->dx = 2;
    listField->dy = list->dy = 3;
    list->width = static_cast<int16_t>(w - 4);
    list->position.selected = 0;
    list->position.firstVisible = 0;
    if (button != nullptr) button->dx = static_cast<int16_t>((w - 6) / 2);
    // With 25 screen rows, 11 lines still fit: the form is 17 high with the button at row 15. With
    // 12 lines it is 19 high, shows 12 rows and has a scroll bar.
    if (lines + 13 < ScreenRows) {
        form->height = static_cast<int16_t>(lines + 6);
        list->position.visibleRows = lines > 0 ? lines : 1;
        list->scrollBar = false;
        if (button != nullptr) button->dy = static_cast<int16_t>(lines + 4);
    } else {
        form->height = static_cast<int16_t>(ScreenRows - 6);
        list->position.visibleRows = ScreenRows - 13;
        list->scrollBar = true;
        if (button != nullptr) button->dy = static_cast<int16_t>(ScreenRows - 8);
        // In a list with a scroll bar a letter or a first click only moves the selection, and the
        // choice is made by a further step.
        ChooseAtOnce = false;
    }
}

void placeForm(DialogForm* form) {
    // A form never outgrows the rows between menu bar and status line, so
    // that its box stays whole and every redraw of it reaches the screen.
    if (form->width > screenColumns) form->width = screenColumns;
    if (form->width < 2) form->width = 2;
    if (form->height > ScreenRows - 2) form->height = static_cast<int16_t>(ScreenRows - 2);
    if (form->height < 2) form->height = 2;
    form->x = static_cast<int16_t>((screenColumns - form->width) / 2);
    form->y = static_cast<int16_t>((ScreenRows - form->height) / 2 + ViewportTop);
}

// Editing prepares the text fields (line feed, cursor, capacity); a form
// only shown leaves the callers' texts as they are.
void layoutForm(DialogForm* form, bool focusFirst, bool editing) {
    // The order matters: prepareList counts the lines that sizePickList goes by, and placeForm
    // centres the size that sizePickList has set.
    for (DialogField* f = form->first; f != nullptr; f = f->next) {
        if (editing && f->type == fieldText && f->data.text != nullptr) prepareTextField(f->data.text);
        if (f->type == fieldList && f->data.list != nullptr) prepareList(f->data.list);
    }
    if (form->flags & formPickList) sizePickList(form);
    placeForm(form);
    // inChain only compares addresses, so a current left from an earlier chain is not followed. A
    // form that keeps the screen gets its old focus back if that field is still in the chain.
    if (focusFirst || !inChain(form, form->current)) form->current = form->first;
}

// A pick list sized for other screen rows: sized again, its choice kept.
void resizePickList(DialogForm* form) {
    ListRecord* list = nullptr;
    for (DialogField* f = form->first; f != nullptr && list == nullptr; f = f->next)
        if (f->type == fieldList) list = f->data.list;
    if (list == nullptr) return;
    // sizePickList sets the selection to 0 and may clear ChooseAtOnce, so both are put aside
    // first.
    int selected = list->position.selected;
    bool chooseAtOnce = ChooseAtOnce;
    sizePickList(form);
    ChooseAtOnce = chooseAtOnce && !list->scrollBar;
    listGoTo(&list->position, selected);
}

void confineMouse(const DialogForm* form) {
    setMouseWindow(form->x + 1, form->y - ViewportTop + 1, form->width - 2, form->height - 2);
}

void showHelp(DialogRun* run) {
    // The help box goes over the screen as it was without the form.
    restoreVisible();
    copyFullScreen();
    DialogCallbacks.showHelp(run->helpTopic);
    // The second restore takes the help box away; the form itself comes back with the drawForm in
    // the run loop.
    restoreVisible();
    copyFullScreen();
}

// Buttons and check boxes pass the focus on with the arrow keys.
void arrowFocus(DialogRun* run, KeyCode key) {
    if (key == keyRight || key == keyDown) focusNext(run->form);
    if (key == keyUp || key == keyLeft) focusPrevious(run->form);
}

int buttonKey(DialogRun* run, DialogField* field, KeyCode key) {
    if (key == ' ') return endRun(run, field->value);
    arrowFocus(run, key);
    return 0;
}

int checkBoxKey(DialogRun* run, DialogField* field, KeyCode key) {
    if (key == ' ') {
        if (field->data.check != nullptr && field->data.check->value != nullptr)
            *field->data.check->value = static_cast<int16_t>((*field->data.check->value + 1) % 2);
        focusNext(run->form);
        return 0;
    }
    arrowFocus(run, key);
    return 0;
}

int handleKey(DialogRun* run, KeyCode key) {
    DialogForm* form = run->form;
    switch (key) {
    case keyTab:
        focusNext(form);
        return 0;
    case keyShiftTab:
        focusPrevious(form);
        return 0;
    case keyEsc:
        run->escaped = true;
        return endRun(run, 1);
    case keyF1:
    case keyMouseRightPressed:
        if (run->helpTopic > 0 && ActiveDialogs.helpKeys && DialogCallbacks.showHelp != nullptr) showHelp(run);
        return 0;
    case keyF10:
        if (!ActiveDialogs.exitKey) return 0;
        if (DialogCallbacks.exitLocked != nullptr && DialogCallbacks.exitLocked())
            beep();
        else if (DialogCallbacks.exitProgram != nullptr)
            DialogCallbacks.exitProgram();
        return 0;
    case keyEnter:
        return enterKey(run);
    case keyMouseLeftReleased:
        return mouseRelease(run);
    case keyMouseWheelUp:
        mouseWheel(run, -wheelRows);
        return 0;
    case keyMouseWheelDown:
        mouseWheel(run, wheelRows);
        return 0;
    default:
        break;
    }
    DialogField* field = form->current;
    if (field == nullptr) return 0;
    switch (field->type) {
    case fieldButton:
        return buttonKey(run, field, key);
    case fieldCheckBox:
        return checkBoxKey(run, field, key);
    case fieldText:
        return textFieldKey(run, field, key);
    case fieldList:
        return listKey(run, field, key);
    default:
        return 0;
    }
}

}  // namespace

int endRun(DialogRun* run, int value) {
    run->ended = true;
    run->endValue = value;
    return 1;
}

void focusNext(DialogForm* form) {
    DialogField* next = form->current != nullptr ? form->current->next : nullptr;
    form->current = next != nullptr ? next : form->first;
}

void focusPrevious(DialogForm* form) {
    DialogField* previous = nullptr;
    DialogField* last = nullptr;
    // The chain links only forward, so the field before is found by walking from the first. When
    // the first field has the focus nothing comes before it, and the focus goes round to the last.
    for (DialogField* f = form->first; f != nullptr; f = f->next) {
        if (f->next == form->current && form->current != form->first) previous = f;
        last = f;
    }
    form->current = previous != nullptr ? previous : last;
}

int enterKey(DialogRun* run) {
    DialogField* field = run->form->current;
    if (field == nullptr) return 0;
    // Value 0 does not end the run: a check box passes the focus on, a text field decides in
    // textFieldEnter, and a list does nothing.
    if (field->value != 0) return endRun(run, field->value);
    if (field->type == fieldCheckBox) {
        focusNext(run->form);
        return 0;
    }
    if (field->type == fieldText) return textFieldEnter(run, field);
    return 0;
}

int runDialogForm(DialogForm* form, int helpTopic) {
    if (form == nullptr) return 0;
    DialogRun run = {form, helpTopic, ActiveDialogs.fileNameRules && (form->flags & formFileNames) != 0, false, false, 0};
    bool keepScreen = (form->flags & formKeepsScreen) != 0;
    // A form that keeps the screen saves nothing here and is not taken away below; it stays, with
    // its bindings, until endKeptDialog.
    if (!keepScreen) {
        saveVisible();
        saveCursor();
    }
    layoutForm(form, !keepScreen, true);
    confineMouse(form);
    drawForm(form);
    if (DialogCallbacks.requestFullRedraw != nullptr) DialogCallbacks.requestFullRedraw();
    if (runningFormCount < maxRunningForms) RunningForms[runningFormCount] = form;
    runningFormCount++;

    // Without fields the form is a message: one key of whatever kind ends it, and the value 1
    // makes the result 0.
    if (form->first == nullptr) {
        DialogEndKey = readKey();
        run.ended = true;
        run.endValue = 1;
    }
    while (!run.ended) {
        KeyCode key = readKey();
        DialogEndKey = key;
        if (handleKey(&run, key) != 0) break;
        drawForm(form);
    }

    runningFormCount--;
    // Only Escape skips cleanTextField; a Cancel button goes through it like the others. The
    // cleaning has to come before releaseFormBindings, which sets the text pointers to null.
    if (!run.escaped) {
        for (DialogField* f = form->first; f != nullptr; f = f->next)
            if (f->type == fieldText && f->data.text != nullptr) cleanTextField(f->data.text);
    }
    ChooseAtOnce = false;
    if (!keepScreen) {
        setMouseWindow(0, 0, screenColumns, ScreenRows);
        restoreCursor();
        restoreVisible();
        copyFullScreen();
        releaseFormBindings(form);
    }
    // A button with value 1 gives 0 and one with value 2 gives 1. Escape gives 0 as well, and
    // DialogEndKey then holds keyEsc.
    return run.escaped ? 0 : run.endValue - 1;
}

int runDialog(int form, int helpTopic) {
    DialogForm* f = dialogForm(form);
    if (f == nullptr) return 0;
    return runDialogForm(f, helpTopic);
}

void redrawRunningDialogs() {
    int count = runningFormCount < maxRunningForms ? runningFormCount : maxRunningForms;
    if (count == 0) return;
    // What the program drew is what lies under the outermost form now.
    saveVisible();
    // Outermost first, so that nested forms end up on top. A pick list is sized before placeForm,
    // which centres by the new height.
    for (int i = 0; i < count; i++) {
        DialogForm* form = RunningForms[i];
        if (form->flags & formPickList) resizePickList(form);
        placeForm(form);
        drawForm(form);
    }
    confineMouse(RunningForms[count - 1]);
}

void showDialogForm(DialogForm* form) {
    if (form == nullptr) return;
    layoutForm(form, (form->flags & formKeepsScreen) == 0, false);
    drawForm(form);
    // The bindings are dropped right after drawing, so a form without formKeepsScreen has to be
    // bound again before it is next shown.
    if ((form->flags & formKeepsScreen) == 0) releaseFormBindings(form);
}

void showDialog(int form) { showDialogForm(dialogForm(form)); }

void endKeptDialog() {
    // The screen is not put back here, as a kept form saved none; only the mouse window, the
    // cursor and the bindings are dealt with.
    setMouseWindow(0, 0, screenColumns, ScreenRows);
    hideCursor();
    for (int n = 0; n < dialogFormCount; n++)
        if (DialogForms[n].flags & formKeepsScreen) releaseFormBindings(&DialogForms[n]);
}

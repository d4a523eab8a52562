/*
 * Fills the pick-list form with a prompt and lines, runs it as a dialog and reads back the
 * selected index.
 */
#include "desktop/core/pick_list.h"

#include "console/dialog.h"

int pickFromList(const char* prompt, char* text, int helpTopic) {
    setTitleLine(formPickListNumber, 0, prompt);
    setTitleLine(formPickListNumber, 1, nullptr);
    DialogField* list = formFields(formPickListNumber);
    setFieldText(list, text);
    if (runDialog(formPickListNumber, helpTopic) != 1) return -1;
    return list->data.list->position.selected;
}

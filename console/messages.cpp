/*
 * Shows messages in a box that waits for a key, and asks yes-or-no questions through a second
 * form. A message code is checked against the table, and its text goes to showMessageLines, which
 * sizes the shared formMessage form, fills its title lines and runs it. The form outlives the call
 * while the texts do not, so the order is fill, run, then detach.
 */
#include "console/messages.h"

#include "console/copy_text.h"
#include "console/dialog.h"

#include <cstring>

// The position is the message code, so the order must follow MessageCode: entry 23 is the text for
// messageDriveError. A list that is too short still compiles and leaves null pointers at its end.
const char* const MessageTexts[messageCount] = {
    "Cannot create more than 20 windows.",
    "Cannot create more than 48 fields.",
    "Incorrect password.",
    "Mismatched passwords.  No change made.",
    "Cannot set password to Null.",
    "Bad file name, cannot create file",
    "Not enough memory available to load file",
    "Unable to allocate enough memory",
    "Error reading file, aborting...",
    "Cannot copy file onto itself",
    "Aborting ... Cannot open source file",
    "Aborting ... Cannot open destination file",
    "Aborting ... Cannot read source file",
    "Aborting ... Cannot write destination file",
    "Aborting ... Cannot delete file",
    "Cannot rename file onto itself",
    "Aborting ... Cannot rename/move file",
    "Timed out waiting for printer",
    "Cannot run ... file is not executable",
    "Cannot copy a directory into itself",
    "Unable to create directory",
    "Unable to remove directory",
    "Cannot move a directory into itself",
    "Error reading specified drive",
    "Menu directory does not exist, press F10 to exit",
    "Not enough memory available to copy data to copy buffer",
    "Not enough memory to insert text",
    "No menu window is currently defined",
    "Editor window is currently not open",
    "Editor window is currently locked",
    "Aborting ... No entries in menu",
    "Buffers saved ... Shutdown computer now",
    "Vesk.cfg partially repaired, menu definitions were missing",
    "Aborting ... File save error.  Please rename buffer",
};

namespace {
const char pressAnyKey[] = "Press any key to continue";
// The box may not outgrow the screen: 80 columns less the two sides and a
// blank on each side.
constexpr int longestLine = 76;
}  // namespace

namespace {

// The box: one or two lines of text, a blank line, "Press any key".
void showMessageLines(const char* text, const char* note) {
    char shown[longestLine + 1];
    char noteShown[longestLine + 1];
    copyText(shown, text);
    // The prompt sets the least width: 25 characters, its NUL not counted, plus 4 give a box of 29
    // columns. A line of 76 characters gives 80.
    int widest = static_cast<int>(sizeof pressAnyKey) - 1;
    if (static_cast<int>(std::strlen(shown)) > widest) widest = static_cast<int>(std::strlen(shown));
    if (note != nullptr) {
        copyText(noteShown, note);
        if (static_cast<int>(std::strlen(noteShown)) > widest) widest = static_cast<int>(std::strlen(noteShown));
    }
    DialogForm* form = dialogForm(formMessage);
    form->width = static_cast<int16_t>(widest + 4);
    form->height = static_cast<int16_t>(note != nullptr ? 6 : 5);
    int line = 0;
    setFormTitleLine(form, line++, shown);
    if (note != nullptr) setFormTitleLine(form, line++, noteShown);
    setFormTitleLine(form, line++, "");
    setFormTitleLine(form, line++, pressAnyKey);
    setFormTitleLine(form, line, nullptr);
    runDialogForm(form, 0);
    // The texts lived on this stack frame only.
    setFormTitleLine(form, 0, nullptr);
}

}  // namespace

void showMessageText(const char* text) { showMessageLines(text, nullptr); }

void showMessageWithNote(int code, const char* note) {
    // Code 34 is already past the table, so the test must come before the lookup; the note is
    // dropped as well.
    if (code < 0 || code >= messageCount) return;
    showMessageLines(MessageTexts[code], note);
}

void showMessage(int code) {
    if (code < 0 || code >= messageCount) return;
    showMessageText(MessageTexts[code]);
}

// A dialog result other than 1 becomes 0, so callers can use the answer as a condition.
int askYesNo(const char* question) {
    setTitleLine(formYesNo, 0, question);
    setTitleLine(formYesNo, 1, nullptr);
    return runDialog(formYesNo, 0) == 1 ? 1 : 0;
}

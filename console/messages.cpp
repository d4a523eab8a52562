#include "console/messages.h"

#include "console/copy_text.h"
#include "console/dialog.h"

#include <cstring>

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

void showMessageText(const char* text) {
    char shown[longestLine + 1];
    copyText(shown, text);
    int length = static_cast<int>(std::strlen(shown));
    int widest = length > static_cast<int>(sizeof pressAnyKey) - 1 ? length : static_cast<int>(sizeof pressAnyKey) - 1;
    DialogForm* form = dialogForm(formMessage);
    form->width = static_cast<int16_t>(widest + 4);
    form->height = 5;
    setFormTitleLine(form, 0, shown);
    setFormTitleLine(form, 1, "");
    setFormTitleLine(form, 2, pressAnyKey);
    setFormTitleLine(form, 3, nullptr);
    runDialogForm(form, 0);
    // The text lived on this stack frame only.
    setFormTitleLine(form, 0, nullptr);
}

void showMessage(int code) {
    if (code < 0 || code >= messageCount) return;
    showMessageText(MessageTexts[code]);
}

int askYesNo(const char* question) {
    setTitleLine(formYesNo, 0, question);
    setTitleLine(formYesNo, 1, nullptr);
    return runDialog(formYesNo, 0) == 1 ? 1 : 0;
}

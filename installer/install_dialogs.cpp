/*
 * Fills a few static dialog forms with the caller's text, runs them through the dialog toolkit and
 * turns the form's result into the installer's own answer. Messages and the progress box share one
 * form, so only one of them can be up at a time. showProgress saves the screen and returns with
 * its box still up, and closeProgress restores it, so the two must be called in pairs.
 */
#include "installer/install_dialogs.h"

#include "console/dialog.h"
#include "console/screen.h"
#include "platform/pc/pc.h"

#include <cstdio>
#include <cstring>

const char* const InstallerMessageTexts[installerMessageCount] = {
    "Copying %s",
    "Aborting ... Cannot access source file",
    "Aborting ... Cannot create destination file",
    "Aborting ... Cannot read source file",
    "Aborting ... Cannot write to destination file",
    "Aborting ... Cannot create target directory",
    "Failed to modify autoexec, is VESK already installed?",
    "DOS Installation complete.  Press any key",
    "Please exit Windows first then re-run install.exe",
    "Please insert disk number 1, ESC to abort",
    "Please insert disk number 2, ESC to abort",
    "Please insert disk number 3, ESC to abort",
};

namespace {

#define BUTTON(label, dx, dy, value, next) {label, dx, dy, value, fieldButton, {.none = nullptr}, next}

// The message box: no fields, the text on its middle row.
DialogForm messageForm = {{nullptr}, 0, 0, 0, 5, titlesCentred, 0, nullptr, nullptr};

// A button's value is one more than the result the callers test: Yes carries 3 and comes back as
// answerYes, 2.
DialogField questionFields[3] = {
    BUTTON(" Yes ", 7, 4, answerYes + 1, &questionFields[1]),
    BUTTON(" No ", 17, 4, answerNo + 1, &questionFields[2]),
    BUTTON(" Abort ", 26, 4, answerAbort + 1, nullptr),
};
DialogForm questionForm = {{nullptr}, 0, 0, 39, 6, titlesCentred, 0, nullptr, questionFields};

constexpr int listRows = 11;
// The list field below carries value 2 and Cancel 1, so pickLine sees 1 for a chosen line.
ListRecord listRecord = {10, 4, 50, {0, 0, 0, listRows}, false, nullptr};
DialogField listFields[2] = {
    {"", 10, 4, 2, fieldList, {.list = &listRecord}, &listFields[1]},
    BUTTON(" Cancel ", 30, 16, 1, nullptr),
};
DialogForm listForm = {{nullptr}, 0, 0, 70, 18, titlesCentred, 0, nullptr, listFields};

// The field is 44 wide, which is why the caller's buffer needs 45 bytes with the closing zero.
TextFieldRecord textRecord = {4, 3, 44, 1, 0, 0, false, nullptr};
DialogField textFields[3] = {
    {"", 4, 3, 2, fieldText, {.text = &textRecord}, &textFields[1]},
    BUTTON(" Run ", 10, 5, 2, &textFields[2]),
    BUTTON(" Cancel ", 30, 5, 1, nullptr),
};
DialogForm textForm = {{nullptr}, 0, 0, 52, 7, titlesCentred, 0, nullptr, textFields};

// Sizes the message box to its text: a blank row, then the text.
void prepareMessage(const char* text) {
    // The box is 8 columns wider than its text: "Copying A.TXT" has 13 characters and gets a width
    // of 21.
    messageForm.width = static_cast<int16_t>(std::strlen(text) + 8);
    setFormTitleLine(&messageForm, 0, "");
    setFormTitleLine(&messageForm, 1, text);
    setFormTitleLine(&messageForm, 2, nullptr);
}

// The progress text lives as long as its box is shown.
char ProgressText[100];

}  // namespace

int showInstallerMessage(int message) {
    // A number outside the table draws nothing and returns 0, as if no key had been pressed.
    if (message < 0 || message >= installerMessageCount) return 0;
    prepareMessage(InstallerMessageTexts[message]);
    runDialogForm(&messageForm, 0);
    setFormTitleLine(&messageForm, 1, nullptr);
    // The form's own result is ignored; callers want the key, for instance to tell Esc from the
    // rest.
    return DialogEndKey;
}

void showProgress(const char* sourcePath) {
    // "A:\VESK.EXE" shows as "Copying VESK.EXE".
    const char* slash = std::strrchr(sourcePath, '\\');
    if (slash != nullptr)
        std::snprintf(ProgressText, sizeof ProgressText, InstallerMessageTexts[noteCopying], slash + 1);
    else
        std::snprintf(ProgressText, sizeof ProgressText, "Copying");
    // Must come before the box is drawn, or closeProgress would bring back the box itself.
    saveVisible();
    prepareMessage(ProgressText);
    showDialogForm(&messageForm);
    // The copy reads no keys meanwhile: the box goes out now.
    pcVideoFlush();
}

void closeProgress() {
    restoreVisible();
    copyFullScreen();
    setFormTitleLine(&messageForm, 1, nullptr);
}

int askQuestion(const char* line1, const char* line2) {
    setFormTitleLine(&questionForm, 0, line1);
    setFormTitleLine(&questionForm, 1, line2);
    setFormTitleLine(&questionForm, 2, nullptr);
    int answer = runDialogForm(&questionForm, 0);
    // Results other than Yes and No fold into Abort, so leaving by Esc can't count as an answer.
    return answer == answerYes || answer == answerNo ? answer : answerAbort;
}

int askText(const char* title, char* text) {
    setFormTitleLine(&textForm, 0, title);
    setFormTitleLine(&textForm, 1, nullptr);
    setFieldText(&textFields[0], text);
    return runDialogForm(&textForm, 0) == 1 ? 1 : 0;
}

int pickLine(const char* title, char* lines) {
    setFormTitleLine(&listForm, 0, title);
    setFormTitleLine(&listForm, 1, nullptr);
    // The record is static, so the position of an earlier list is cleared before a new one is
    // shown.
    listRecord.position = {0, 0, 0, listRows};
    // Eleven lines fit without a scroll bar; the twelfth brings it.
    listRecord.scrollBar = countLines(lines) > listRows;
    setFieldText(&listFields[0], lines);
    if (runDialogForm(&listForm, 0) != 1) return -1;
    return listRecord.position.selected;
}

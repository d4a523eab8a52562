/*
 * Leads the user through window pickers, a form and argument questions, and turns the answers into
 * changes of the menu windows' entries. A chosen window is first brought to the front, because the
 * later steps work on the focused window. Adding and changing loop over the entry form and
 * defineArguments, so a cancel among the arguments returns to the form with its text kept, and the
 * table stays untouched until both are done. CurrentDefinition must hold the finished definition
 * when insertEntry runs; SecondDefinition is the work copy during a change. Entry indexes count
 * within their window and need firstEntryOfWindow added to reach the table.
 */
#include "desktop/menus/entry_commands.h"

#include "console/block_pool.h"
#include "console/dialog.h"
#include "console/paths.h"
#include "desktop/core/config.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/focus_picker.h"
#include "desktop/core/pick_list.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/filemgr/picker.h"
#include "desktop/menus/entries.h"
#include "desktop/menus/menu_window.h"
#include "platform/dos/dos.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr int formEntry = 4;
constexpr int formSearchSpecs = 2;
constexpr int formDefineArgument = 7;
constexpr int formDeleteEntry = 6;
constexpr int entryHelpTopic = 73;
constexpr int argumentHelpTopic = 74;
constexpr int entryDirectoryLength = 43;
constexpr int maximumEntryPickerBlocks = 5;

// The entry form's fields.
struct EntryForm {
    char description[33 + 1];
    char directory[45 + 1];
    char commands[44 * 6 + 1 + 1];
};

void lowerCase(char* s) {
    // The cast keeps characters above 127 from reaching tolower as negative values, for which its
    // behaviour is undefined.
    for (; *s; s++) *s = static_cast<char>(std::tolower(static_cast<unsigned char>(*s)));
}

// The program step: a program picked (unless given), its directory and
// name in lower case, a description from its name, "win" for programs in
// a Windows directory. 0 when the picker was cancelled.
int programStep(EntryForm* f, const char* presetDirectory, const char* presetProgram) {
    char path[dosMaxPath + 1];
    char name[dosMaxPath + 1];
    if (presetDirectory != nullptr && presetProgram != nullptr) {
        std::snprintf(path, sizeof path, "%s", presetDirectory);
        std::snprintf(name, sizeof name, "%s", presetProgram);
    } else {
        // The picker starts at the root of the home drive: the first three characters of "C:\VESK"
        // are "C:\".
        std::snprintf(path, sizeof path, "%.3s", HomeDirectory);
        name[0] = 0;
        int chosen = runPicker(pickProgram, path, name);
        redrawUnderDialogs();
        // Leaves before anything in the form is written, so after a cancel the fields still hold
        // what they held.
        if (!chosen) return 0;
    }
    // Cut before the win.com test below, so that the test looks in the same directory the entry
    // will store.
    path[entryDirectoryLength] = 0;
    lowerCase(path);
    lowerCase(name);
    std::snprintf(f->directory, sizeof f->directory, "%.*s", entryDirectoryLength, path);
    // A description already typed survives picking another program. An empty one comes from the
    // file name: "edit.exe" loses its extension and becomes "Edit".
    if (f->description[0] == 0) {
        std::snprintf(f->description, entryTitleSize, "%.*s", entryTitleSize - 1, name);
        char* dot = std::strchr(f->description, '.');
        if (dot != nullptr) *dot = 0;
        f->description[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(f->description[0])));
    }
    char windows[dosMaxPath + 16];
    std::snprintf(windows, sizeof windows, "%s", path);
    addBackslash(windows, sizeof windows);
    // The 16 bytes beyond dosMaxPath leave room for the backslash and "win.com".
    std::strncat(windows, "win.com", sizeof windows - std::strlen(windows) - 1);
    // A directory counts as a Windows one when it holds win.com. Picking sol.exe there gives the
    // command "win sol.exe", while picking win.com itself stays "win.com" instead of becoming "win
    // win.com".
    bool isWindowsDirectory = fileExists(windows) && strcasecmp(name, "win.com") != 0;
    if (isWindowsDirectory) {
        std::snprintf(f->commands, sizeof f->commands, "win %s", name);
    } else {
        std::snprintf(f->commands, sizeof f->commands, "%s", name);
    }
    return 1;
}

// Runs the entry form; 1 Create, 0 Cancel, with Tree handled inside.
int runEntryForm(const char* title, EntryForm* f) {
    for (;;) {
        setTitleLine(formEntry, 0, title);
        setTitleLine(formEntry, 1, nullptr);
        DialogField* field = formFields(formEntry);
        field = setFieldText(field, f->description);
        field = setFieldText(field, f->directory);
        setFieldText(field, f->commands);
        int result = runDialog(formEntry, entryHelpTopic);
        if (result == 2) {  // " Tree "
            // The result is not needed: a picked program replaces directory and commands, a
            // cancelled picker changes nothing, and the form is shown again in both cases.
            programStep(f, nullptr, nullptr);
            continue;
        }
        return result == 1 ? 1 : 0;
    }
}

// Appends a text with its terminating zero and returns its offset. After startDefinition with
// "edit %1", usedLength is 8, so the prompt "File?" goes to offset 8 and usedLength becomes 14.
// Offset 0 belongs to the commands, which lets 0 stand for "no text" here and in every reader; it
// is also the answer when the text does not fit.
int storeText(EntryDefinition* d, const char* text) {
    int length = static_cast<int>(std::strlen(text));
    if (d->usedLength + length + 1 > definitionTextSize) return 0;
    int offset = d->usedLength;
    std::memcpy(d->text + offset, text, static_cast<size_t>(length) + 1);
    d->usedLength = static_cast<int16_t>(d->usedLength + length + 1);
    return offset;
}

const char* oldText(const EntryDefinition* old, int offset) {
    return (old != nullptr && offset > 0) ? old->text + offset : "";
}

// Looks at the character after each percent sign, so "%12" counts as a use of %1.
bool hasToken(const char* text, char digit) {
    for (const char* p = text; (p = std::strchr(p, '%')) != nullptr; p++)
        if (p[1] == digit) return true;
    return false;
}

// The first picker letter after a percent sign in a values text.
char pickerLetterIn(const char* values) {
    static constexpr char letters[] = {'a', 'd', 'e', 'f', 'E', 'F', 'p'};
    // The order of the letters decides, not their place in the text: "%f %d" yields 'd'. Case
    // matters, as 'e' and 'E' are different pickers.
    for (char letter : letters) {
        for (const char* p = values; (p = std::strchr(p, '%')) != nullptr; p++)
            if (p[1] == letter) return letter;
    }
    return 0;
}

// Copies the commands and form texts into the current definition.
void startDefinition(EntryDefinition* d, const EntryForm& f) {
    // Clearing everything also sets the argument offsets to 0, so answers from an earlier round
    // through the form cannot linger. The commands must go in first, at offset 0, before storeText
    // appends anything.
    std::memset(d, 0, sizeof *d);
    std::snprintf(d->text, sizeof d->text, "%s", f.commands);
    d->usedLength = static_cast<int16_t>(std::strlen(d->text) + 1);
}

bool entryTableFull() {
    if (entriesInUse() < entryTableSize) return false;
    showMessage(messageTooManyFields);
    return true;
}

// Titles of one window's entries in the scratch region; the chosen entry's
// index among that window's entries, or -1.
int entryPicker(const char* prompt) {
    const WindowRecord& w = focusedWindow();
    int first = firstEntryOfWindow(w.id);
    int count = w.kindWord3;
    if (count <= 0) {
        showMessage(messageNoEntries);
        return -1;
    }
    // With a single entry there is nothing to choose, so no list is shown.
    if (count == 1) return 0;
    // Takes what the pool can spare, up to the maximum; the region goes back to one block once the
    // list is done.
    int blocks = poolFreeBlocks() < maximumEntryPickerBlocks ? poolFreeBlocks() : maximumEntryPickerBlocks;
    poolResize(regionScratch, blocks);
    char* text = reinterpret_cast<char*>(poolRegionAddress(regionScratch));
    int limit = poolBlockSize * Pool.size[regionScratch] - 50;
    int used = 0;
    text[0] = 0;
    for (int i = 0; i < count; i++) {
        // Titles are copied at their fixed size and terminated here, so one that fills its whole
        // field still ends.
        char title[entryTitleSize + 1];
        std::memcpy(title, EntryTable[first + i].title, entryTitleSize);
        title[entryTitleSize] = 0;
        int length = static_cast<int>(std::strlen(title));
        // The list simply ends with the last title that fits; entries after it are not offered.
        if (used + length + 1 > limit) break;
        std::memcpy(text + used, title, static_cast<size_t>(length));
        used += length;
        text[used++] = '\n';
        text[used] = 0;
    }
    int chosen = pickFromList(prompt, text, entryHelpTopic);
    int result = -1;
    if (chosen >= 0) {
        char line[entryTitleSize + 1];
        lineOfText(text, chosen, line, sizeof line);
        // The line is traced back to its entry by title, so among equal titles the first one is
        // taken.
        for (int i = 0; i < count && result < 0; i++)
            if (std::strncmp(EntryTable[first + i].title, line, entryTitleSize) == 0) result = i;
    }
    poolResize(regionScratch, 1);
    return result;
}

// Window picker over menu windows, the chosen one brought to the front
// where it can be seen, so the entry's window shows behind the forms.
bool pickMenuWindow(const char* prompt) {
    int slot = windowPicker(prompt, true);
    if (slot < 0) return false;
    bringToFront(slot);
    ensureVisible();
    redraw();
    return true;
}

void readSelectedDefinition() {
    const WindowRecord& w = focusedWindow();
    // kindWord1 is the window's selected entry, so selectMenuEntry must have run and the entry's
    // window must still be the focused one.
    const MenuEntry& e = EntryTable[firstEntryOfWindow(w.id) + w.kindWord1];
    readEntryDefinition(CurrentDefinition, e.length, e.offset);
}

}  // namespace

int defineArguments(EntryDefinition* d, const EntryDefinition* old) {
    // The answers as typed, kept while the user goes back and forth.
    static char prompts[argumentCount][41 + 1];
    static char values[argumentCount][44 * 10 + 1 + 1];
    static char directories[argumentCount][dosMaxPath + 1];
    static char specs[argumentCount][14 + 1];
    bool used[argumentCount] = {};
    // The static buffers are filled afresh on every call: typed answers survive going back within
    // one call, but not a return to the entry form.
    for (int i = 0; i < argumentCount; i++) {
        std::snprintf(prompts[i], sizeof prompts[i], "%s", oldText(old, old ? old->promptOffset[i] : 0));
        std::snprintf(values[i], sizeof values[i], "%s", oldText(old, old ? old->valuesOffset[i] : 0));
        const char* dir = oldText(old, old ? old->pickerDirectoryOffset[i] : 0);
        if (dir[0] != 0) {
            std::snprintf(directories[i], sizeof directories[i], "%s", dir);
        } else {
            std::snprintf(directories[i], sizeof directories[i], "%.3s", HomeDirectory);
        }
        const char* spec = oldText(old, old ? old->searchSpecOffset[i] : 0);
        std::snprintf(specs[i], sizeof specs[i], "%s", spec[0] != 0 ? spec : "*.*");
        // A stored values text ends with the line feed added when stored.
        size_t n = std::strlen(values[i]);
        // Removed here because storing adds one again; otherwise each change of an entry would
        // lengthen the text by a line feed.
        if (n > 0 && values[i][n - 1] == '\n') values[i][n - 1] = 0;
    }
    int n = 1;
    while (n <= argumentCount) {
        int i = n - 1;
        char digit = static_cast<char>('0' + n);
        bool isUsed = hasToken(d->text, digit);
        // An argument also counts as used when the values of an earlier one mention it: with the
        // command "edit %1" and the values "-r %2" for %1, %2 is asked for too. Only lower numbers
        // are searched, since a launch replaces the arguments in ascending order.
        for (int k = 0; k < i && !isUsed; k++)
            if (used[k] && d->valuesOffset[k] != 0) isUsed = hasToken(d->text + d->valuesOffset[k], digit);
        used[i] = isUsed;
        // Cleared on every pass, so an argument asked again after going back does not keep a
        // directory or search specification its new values no longer call for.
        d->pickerDirectoryOffset[i] = 0;
        d->searchSpecOffset[i] = 0;
        if (!isUsed) {
            d->promptOffset[i] = 0;
            d->valuesOffset[i] = 0;
            n++;
            continue;
        }
        char title[48];
        std::snprintf(title, sizeof title, "Indicate how %%%c should be defined?", digit);
        setTitleLine(formDefineArgument, 0, title);
        setTitleLine(formDefineArgument, 1, nullptr);
        DialogField* field = formFields(formDefineArgument);
        field = setFieldText(field, prompts[i]);
        setFieldText(field, values[i]);
        int result = runDialog(formDefineArgument, argumentHelpTopic);
        bool cancelled = result == 0;
        if (result == 2) {  // " Predefine "
            d->promptOffset[i] = static_cast<int16_t>(storeText(d, prompts[i]));
            char withLineFeed[sizeof values[i] + 1];
            std::snprintf(withLineFeed, sizeof withLineFeed, "%s\n", values[i]);
            d->valuesOffset[i] = static_cast<int16_t>(storeText(d, withLineFeed));
            char letter = pickerLetterIn(withLineFeed);
            // A drive picker needs no starting directory. The directory picker 'd' gets one but no
            // search specification, which is asked for only with the remaining letters.
            if (letter != 0 && letter != 'a') {
                char pickerTitle[32];
                std::snprintf(pickerTitle, sizeof pickerTitle, "Prompt dir for %%%c?", digit);
                setPickerTitle(pickerTitle);
                int chosen = runPicker(pickDirectoryTitled, directories[i], nullptr);
                redrawUnderDialogs();
                if (chosen) {
                    d->pickerDirectoryOffset[i] = static_cast<int16_t>(storeText(d, directories[i]));
                } else {
                    // Cancelling a follow-up question counts as cancelling the whole argument, so
                    // the step back below applies to it as well.
                    cancelled = true;
                }
                if (!cancelled && letter != 'd') {
                    setTitleLine(formSearchSpecs, 0, "Set file search specifications");
                    setTitleLine(formSearchSpecs, 1, nullptr);
                    setFieldText(formFields(formSearchSpecs), specs[i]);
                    if (runDialog(formSearchSpecs, argumentHelpTopic) == 1) {
                        d->searchSpecOffset[i] = static_cast<int16_t>(storeText(d, specs[i]));
                    } else {
                        cancelled = true;
                    }
                }
            }
        } else if (result == 1) {  // " Undefined "
            // Only the prompt is stored. Without a values text the launch shows a form with this
            // prompt and lets the user type the value.
            d->promptOffset[i] = static_cast<int16_t>(storeText(d, prompts[i]));
            d->valuesOffset[i] = 0;
        }
        if (!cancelled) {
            n++;
            continue;
        }
        // Back to the closest earlier argument that was asked for.
        int back = n - 1;
        while (back >= 1 && !used[back - 1]) back--;
        // With %1 and %3 in use, a cancel at %3 skips the unused %2 and asks for %1 again; a
        // cancel at %1 finds nothing earlier and ends the questions.
        if (back < 1) return 0;
        n = back;
    }
    return 1;
}

void addEntry(const char* presetDirectory, const char* presetProgram) {
    if (entryTableFull()) return;
    if (!pickMenuWindow("Add entry to which window?")) return;
    EntryForm f = {};
    // Cancelling the program picker does not end the command: the form opens with directory and
    // commands empty, to be typed by hand.
    if (!programStep(&f, presetDirectory, presetProgram)) {
        f.directory[0] = 0;
        f.commands[0] = 0;
    }
    for (;;) {
        if (!runEntryForm("CREATE A MENU ENTRY", &f)) return;
        // Rebuilt from the form in each round, because the commands may have been edited since and
        // decide which arguments are asked for.
        startDefinition(CurrentDefinition, f);
        if (defineArguments(CurrentDefinition, nullptr)) break;
    }
    insertEntry(f.description, f.directory, false);
    RedrawLevel = redrawAll;
}

void changeEntry() {
    if (!pickMenuWindow("Change entry from which window?")) return;
    int index = entryPicker("Change which item?");
    if (index < 0) return;
    selectMenuEntry(index);
    redraw();
    readSelectedDefinition();
    std::memcpy(SecondDefinition, CurrentDefinition, sizeof *CurrentDefinition);
    const WindowRecord& w = focusedWindow();
    EntryForm f = {};
    // The title comes from the table, as the directory and commands do from the definition just
    // read.
    std::memcpy(f.description, EntryTable[firstEntryOfWindow(w.id) + index].title, entryTitleSize);
    std::snprintf(f.directory, sizeof f.directory, "%.*s", static_cast<int>(sizeof f.directory - 1),
                  CurrentDefinition->directory);
    std::snprintf(f.commands, sizeof f.commands, "%.*s", static_cast<int>(sizeof f.commands - 1), CurrentDefinition->text);
    for (;;) {
        if (!runEntryForm("CHANGE A MENU ENTRY", &f)) return;
        startDefinition(SecondDefinition, f);
        // The new definition grows in SecondDefinition because CurrentDefinition still supplies
        // the old answers, also when the loop comes round again.
        if (defineArguments(SecondDefinition, CurrentDefinition)) break;
    }
    // insertEntry writes out CurrentDefinition, so the finished copy has to be moved there first.
    std::memcpy(CurrentDefinition, SecondDefinition, sizeof *CurrentDefinition);
    // Removing first frees a table slot for the insertion, which is why a change needs no test for
    // a full table. A cancel before this point leaves the entry as it was.
    removeEntry(firstEntryOfWindow(focusedWindow().id) + index);
    insertEntry(f.description, f.directory, false);
    RedrawLevel = redrawAll;
}

void duplicateEntry() {
    if (entryTableFull()) return;
    if (!pickMenuWindow("Duplicate entry from which window?")) return;
    int index = entryPicker("Duplicate which item?");
    if (index < 0) return;
    selectMenuEntry(index);
    redraw();
    char title[entryTitleSize + 1];
    std::memcpy(title, EntryTable[firstEntryOfWindow(focusedWindow().id) + index].title, entryTitleSize);
    title[entryTitleSize] = 0;
    int slot = windowPicker("Copy entry to which window?", true);
    if (slot < 0) return;
    // Must come before bringToFront, since the definition is looked up through the focused window,
    // which is still the source here.
    readSelectedDefinition();
    char directory[sizeof CurrentDefinition->directory];
    // insertEntry takes the directory separately from the definition, so it gets a copy of its own
    // rather than a pointer into CurrentDefinition.
    std::memcpy(directory, CurrentDefinition->directory, sizeof directory);
    bringToFront(slot);
    ensureVisible();
    redraw();
    insertEntry(title, directory, false);
    RedrawLevel = redrawAll;
}

void deleteEntry() {
    if (!pickMenuWindow("Delete entry from which window?")) return;
    int index = entryPicker("Delete which item?");
    if (index < 0) return;
    // Selecting and redrawing first shows the user which entry the question is about.
    selectMenuEntry(index);
    redraw();
    setTitleLine(formDeleteEntry, 0, "Delete entry?  Are you sure?");
    setTitleLine(formDeleteEntry, 1, nullptr);
    if (runDialog(formDeleteEntry, entryHelpTopic) != 1) return;
    removeEntry(firstEntryOfWindow(focusedWindow().id) + index);
    // Removal is followed by an explicit save here; the other commands end with insertEntry, which
    // saves the table itself.
    saveEntries();
    RedrawLevel = redrawAll;
}

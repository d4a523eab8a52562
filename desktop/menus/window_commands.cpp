/*
 * Creates, renames and deletes windows, keeping the window table, the stored accessory settings
 * and the menu entries in step. The commands on an existing window first bring the picked one to
 * the front and then work through focusedWindow(). Dialogs edit local copies, so a cancelled form
 * changes no name or lock.
 */
#include "desktop/menus/window_commands.h"

#include "console/copy_text.h"
#include "console/dialog.h"
#include "desktop/core/config.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/focus_picker.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/menus/entries.h"

#include <cstring>

namespace {

// Indexed by kind, 1 to 5, so element 0 only fills the gap. The arrays in Settings start at kind 1
// and are indexed by kind - 1.
constexpr const char* defaultNames[6] = {"", "Calculator", "Calendar", "DOS Shell", "Editor", "File Manager"};
constexpr int formWindow = 1;
constexpr int formDeleteWindow = 3;
constexpr int windowHelpTopic = 26;

}  // namespace

int createAccessoryWindow(int kind) {
    int slot = findFreeSlot();
    if (slot < 0) return -1;
    const char* stored = Settings->windowNames[kind - 1];
    char title[windowTitleSize];
    copyText(title, stored[0] != 0 ? stored : defaultNames[kind]);
    createWindow(slot, title, kind, Settings->lockDefaults[kind - 1]);
    // createWindow leaves the new window focused, so its size is set through focusedWindow() and
    // not through the slot found above.
    WindowRecord& w = focusedWindow();
    switch (kind) {
    case kindCalculator:
        w.width = 21;
        w.height = 19;
        break;
    case kindCalendar:
        w.width = 24;
        w.height = 13;
        break;
    case kindFileManager:
        w.x = static_cast<int16_t>(w.x / 2);
        w.width = 60;
        break;
    default:
        break;
    }
    // Runs after the size is set and before saveWindows, so the kind sees the final size and its
    // changes to the record are saved too.
    if (kindModule(kind).created) kindModule(kind).created(0);
    saveWindows();
    return 0;
}

int createMenuWindow() {
    int slot = findFreeSlot();
    if (slot < 0) return -1;
    char name[windowTitleSize + 2] = "";
    int16_t lock = 0;
    setTitleLine(formWindow, 0, "CREATE A WINDOW");
    DialogField* f = formFields(formWindow);
    // Each setter returns the next field, so these calls must follow the order of the fields on
    // the form.
    f = setFieldText(f, name);
    setCheckValue(f, &lock);
    if (runDialog(formWindow, windowHelpTopic) != 1) return -1;
    createWindow(slot, name, kindMenu, lock);
    return 0;
}

void changeWindowDefinition() {
    int slot = windowPicker("Change which window?", false);
    if (slot < 0) return;
    bringToFront(slot);
    ensureVisible();
    // Drawn now so that the picked window is in view, in front, while the form asks about it.
    redraw();
    WindowRecord& w = focusedWindow();
    char name[windowTitleSize + 2];
    copyText(name, w.title, windowTitleSize - 1);
    int16_t lock = w.lockFlag;
    setTitleLine(formWindow, 0, "CHANGE A WINDOW DEFINITION");
    DialogField* f = formFields(formWindow);
    f = setFieldText(f, name);
    setCheckValue(f, &lock);
    if (runDialog(formWindow, windowHelpTopic) != 1) return;
    // Clearing first leaves nothing of a longer old name behind and guarantees a closing zero, as
    // at most windowTitleSize - 1 characters are copied.
    std::memset(w.title, 0, windowTitleSize);
    std::memcpy(w.title, name, strnlen(name, windowTitleSize - 1));
    w.lockFlag = lock;
    // An accessory's name and lock also become the stored ones for its kind, which
    // createAccessoryWindow uses next time. The DOS shell, kind 3, uses index 2.
    if (w.kind >= kindCalculator && w.kind <= kindFileManager) {
        char* stored = Settings->windowNames[w.kind - 1];
        std::memset(stored, 0, windowTitleSize);
        std::memcpy(stored, name, strnlen(name, windowTitleSize - 1));
        Settings->lockDefaults[w.kind - 1] = lock;
        saveSettings();
    }
    saveWindows();
    RedrawLevel = redrawAll;
}

void deleteWindow() {
    int slot = windowPicker("Delete which window?", false);
    if (slot < 0) return;
    bringToFront(slot);
    ensureVisible();
    redraw();
    setTitleLine(formDeleteWindow, 0, "Delete window?  Are you sure?");
    if (runDialog(formDeleteWindow, windowHelpTopic) != 1) return;
    // The id is read while the record still exists: removeWindow takes the record away, and the id
    // is what finds the window's entries afterwards.
    int id = focusedWindow().id;
    // The kind's own clean-up has to come before removeWindow, while its window is still in the
    // table at slot 0.
    if (kindModule(focusedWindow().kind).deleted) kindModule(focusedWindow().kind).deleted(0);
    removeWindow();
    removeEntriesOf(id);
    saveWindows();
    saveEntries();
}

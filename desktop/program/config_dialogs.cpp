/*
 * Settles the state of vesk.cfg with the user and edits the desktop options stored in it. A
 * damaged file is either repaired and saved or the program ends; a missing one is replaced by an
 * empty or a sample configuration. Both start-up paths that carry on set ConfigState to 1. The
 * options dialog works on settings already loaded and also updates the accessory windows in the
 * table.
 */
#include "desktop/program/config_dialogs.h"

#include "console/console.h"
#include "console/dialog.h"
#include "console/paths.h"
#include "desktop/core/config.h"
#include "desktop/core/config_check.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/core/redraw.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/editor_transfer.h"
#include "desktop/menus/entries.h"
#include "desktop/menus/handoff.h"
#include "desktop/menus/window_commands.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int formDesktopOptions = 10;
constexpr int optionsHelpTopic = 29;

void saveEverything() {
    saveSettingsAndWindows();
    saveEntries();
}

}  // namespace

void repairConfiguration() {
    // What was out of range has been repaired in memory by the load; Yes
    // stores it.
    if (askYesNo("Vesk.cfg is damaged, fix it?") == 1) {
        // The damaged file as it was, for whoever can still use its entries.
        bool kept = backupConfiguration() == 0;
        // When entries were damaged, the menu windows' selection, scroll position and entry count
        // go back to 0, so that none of them points at entries that are gone.
        if (ConfigDamage & damagedEntries) {
            for (int s = 0; s < windowSlots; s++) {
                WindowRecord& w = WindowTable[s];
                if (!w.inUse || w.kind != kindMenu) continue;
                w.kindWord1 = w.kindWord2 = w.kindWord3 = 0;
            }
        }
        // Settings are rewritten only if they were damaged. ConfigDamage is tested here and above,
        // so it may be cleared only after the saves.
        if (ConfigDamage & damagedSettings) saveSettings();
        saveWindows();
        saveEntries();
        ConfigDamage = 0;
        ConfigState = 1;
        showMessageWithNote(messageConfigRepaired,
                            kept ? "The damaged file was kept as vesk.bak" : "The damaged file could not be kept as vesk.bak");
        return;
    }
    // Any answer but Yes ends here. The console is stopped first so that the text goes to the
    // ordinary DOS screen.
    stopConsole();
    std::fputs("Cannot continue, please restore or delete vesk.cfg", stdout);
    std::fflush(stdout);
    handOffClosingBatch();
    std::exit(0);
}

void offerSampleConfiguration() {
    // Declining still writes a configuration, so the next start finds a file.
    if (askYesNo("Create sample configuration?") != 1) {
        ConfigState = 1;
        saveEverything();
        return;
    }
    saveEverything();
    createWindow(0, "Programs", kindMenu, 0);
    std::memset(CurrentDefinition, 0, sizeof *CurrentDefinition);
    const char commands[] = "win wvesk.exe";
    std::memcpy(CurrentDefinition->text, commands, sizeof commands);
    // The used length counts the closing zero: 13 characters and the zero make 14.
    CurrentDefinition->usedLength = static_cast<int16_t>(sizeof commands);
    // Lower-cased in a copy, which leaves HomeDirectory as it is; the zero-filled buffer and the
    // limit of one less than its size keep it terminated.
    char directory[sizeof CurrentDefinition->directory] = {};
    std::memcpy(directory, HomeDirectory, strnlen(HomeDirectory, sizeof directory - 1));
    for (char* p = directory; *p; p++) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    insertEntry("Vesk for Windows", directory, true);
    const int accessories[3] = {kindDosShell, kindEditor, kindFileManager};
    for (int kind : accessories) {
        createAccessoryWindow(kind);
        nextWindow();
    }
    // Looked up by kind, because slots shift as windows are created and brought forward. A
    // negative result means there is no shell window, and the order stays.
    int shell = findWindowOfKind(kindDosShell);
    if (shell >= 0) bringToFront(shell);
    ensureVisible();
    // vesk.doc of the home directory goes into the editor.
    char home[homeDirectorySize + 2];
    std::snprintf(home, sizeof home, "%s", HomeDirectory);
    addBackslash(home, sizeof home);
    // The size of home already includes its zero, so 8 more bytes are just enough for "vesk.doc".
    char doc[sizeof home + 8];
    std::snprintf(doc, sizeof doc, "%svesk.doc", home);
    if (fileExists(doc)) {
        transferToEditor(doc);
    } else {
        RedrawLevel = redrawAll;
        redraw();
    }
    ConfigState = 1;
    // Left set, this would make the main loop bring the editor in front of the shell after the
    // first key.
    FocusEditorPending = 0;
    // Saved a second time, since the first save came before the sample windows and the entry
    // existed.
    saveEverything();
}

// The targets stand in the order of the form's check boxes. The middle five are the lock defaults
// of kinds 4, 5, 1, 2 and 3, at index kind - 1; a new option needs its place in both the form and
// this list.
void desktopOptions() {
    // Edited on copies, so that Cancel leaves everything as it was.
    int16_t* targets[10] = {&Settings->lockExit,         &Settings->lockOnEntry,         &Settings->lockDefaults[3],
                            &Settings->lockDefaults[4],  &Settings->lockDefaults[0],     &Settings->lockDefaults[1],
                            &Settings->lockDefaults[2],  &Settings->minimizeShellLocking, &Settings->shellCopyDelDisabled,
                            &Settings->shellExternalsDisabled};
    int16_t values[10];
    for (int i = 0; i < 10; i++) values[i] = *targets[i];
    DialogField* f = formFields(formDesktopOptions);
    for (int i = 0; i < 10 && f != nullptr; i++) f = setCheckValue(f, &values[i]);
    if (runDialog(formDesktopOptions, optionsHelpTopic) != 1) return;
    for (int i = 0; i < 10; i++) *targets[i] = values[i];
    // Open accessory windows take the new defaults at once, replacing a lock set for a single
    // window. The loop can stop at the first free slot because used slots come first.
    for (int s = 0; s < windowSlots && WindowTable[s].inUse; s++) {
        WindowRecord& w = WindowTable[s];
        if (w.kind >= kindCalculator && w.kind <= kindFileManager) w.lockFlag = Settings->lockDefaults[w.kind - 1];
    }
    saveSettings();
}

/*
 * Keys pass through a fixed chain: the dropped Tab, the icon check, the periodic backup, the keys
 * that work without a file, then file commands and finally text keys. Editor.editState links this
 * chain to the Tab question, because a key raises it to at least 1 and the question is asked only
 * from then on. A Tab that is accepted here comes back as Ctrl-Tab through the key handler.
 */
#include "desktop/editor/editor_keys.h"

#include "desktop/core/desktop_state.h"
#include "desktop/core/pick_list.h"
#include "desktop/core/window_manager.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/editor_backup.h"
#include "desktop/editor/editor_blocks.h"
#include "desktop/editor/editor_commands.h"
#include "desktop/editor/editor_edits.h"
#include "desktop/editor/editor_find.h"
#include "desktop/editor/editor_moves.h"
#include "desktop/editor/editor_view.h"
#include "desktop/editor/text_buffer.h"

#include <cstring>

namespace {

constexpr int16_t keysBetweenBackups = 250;
constexpr int helpEditorWindow = 19;  // F1 at the Tab question: topic on Tab

// Esc at the Tab question: the Ctrl-Tab the desktop sends next is dropped.
bool dropNextTab = false;

enum EditorControlKey : KeyCode {
    keyCtrlA = 0x01,
    keyCtrlJ = 0x0A,
    keyCtrlK = 0x0B,
    keyCtrlL = 0x0C,
    keyCtrlR = 0x12,
    keyCtrlS = 0x13,
    keyCtrlX = 0x18,
    keyCtrlY = 0x19,
};

// The keys that need a file; 1 when the key was one of them.
int fileKey(KeyCode key) {
    switch (key) {
    case keyF2: saveFile(); break;
    case keyCtrlA: saveAs(); break;
    case keyCtrlC: copyBlock(); break;
    case keyCtrlJ: markBlock(); break;
    case keyCtrlK: killBuffer(); break;
    case keyCtrlR: repeatFind(); break;
    case keyCtrlS: findText(); break;
    case keyCtrlX: exchangeMark(); break;
    case keyCtrlDel: cutBlock(); break;
    case keyCtrlIns: pasteBlock(); break;
    default: return 0;
    }
    // Only the lowest request is raised, so a command that asked for another redraw level keeps
    // it.
    if (RedrawLevel == redrawRenderOnly) RedrawLevel = redrawFocusedWindow;
    return 1;
}

// Movement and editing; 1 when the key was one of them.
int textKey(KeyCode key) {
    switch (key) {
    case keyUp: moveUp(); break;
    case keyDown: moveDown(); break;
    case keyLeft: moveLeft(); break;
    case keyRight: moveRight(); break;
    case keyHome: moveLineStart(); break;
    case keyEnd: moveLineEnd(); break;
    case keyPgUp: movePageUp(); break;
    case keyPgDn: movePageDown(); break;
    case keyCtrlPgUp: moveTextStart(); break;
    case keyCtrlPgDn: moveTextEnd(); break;
    case keyCtrlLeft: moveWordLeft(); break;
    case keyCtrlRight: moveWordRight(); break;
    case keyCtrlL: centreCursorLine(); break;
    case keyCtrlY: deleteCursorLine(); break;
    case keyEnter: insertLineBreak(); break;
    case keyBackspace: deleteBackward(); break;
    case keyDel: deleteAtCursor(); break;
    case keyCtrlTab: typeCharacter(tabByte); break;
    default:
        // Plain Tab and printable ASCII are typed as they are; other codes return 0 and leave the
        // text alone.
        if (key == keyTab || (key >= 32 && key <= 126)) {
            typeCharacter(static_cast<uint8_t>(key));
            break;
        }
        return 0;
    }
    if (RedrawLevel == redrawRenderOnly) RedrawLevel = redrawFocusedWindow;
    return 1;
}

}  // namespace

void editorKey(KeyCode key) {
    if (dropNextTab) {
        // The flag is cleared whatever the key is, so it can swallow one Ctrl-Tab at most and
        // never a later one.
        dropNextTab = false;
        if (key == keyCtrlTab) return;
    }
    int slot = findWindowOfKind(kindEditor);
    if (slot >= 0) {
        if (WindowTable[slot].state == stateIcon) return;
        // Rows and scroll width are taken afresh before the key acts, as paging and scrolling
        // depend on them.
        setEditorView(slot);
    }
    // The count reaches 250 after 250 keys, so the next key makes the backup. It runs before that
    // key acts and so lacks its change.
    if (Editor.keyCount >= keysBetweenBackups) {
        backupBufferAndSettings();
        Editor.keyCount = 0;
    } else {
        Editor.keyCount++;
    }
    if (Editor.editState < 1) Editor.editState = 1;
    // F3 and F4 come before the loaded test because they must work in an empty editor.
    if (key == keyF3) {
        listHistory();
        return;
    }
    if (key == keyF4) {
        openFile();
        return;
    }
    if (!Editor.loaded) return;
    if (!fileKey(key)) textKey(key);
}

bool editorTakesTab() {
    if (Editor.editState < 1) return false;
    // In state 2 with modified text the Tab is taken as typing, without the question.
    if (Editor.editState == 2 && Editor.modified) return true;
    char choices[] = "Insert TAB character\nMove to the next window\n";
    int chosen = pickFromList("What do you wish to do?", choices, helpEditorWindow);
    RedrawLevel = redrawAll;
    // Choices count from 0, so 1 is the move to the next window. Both 0 and Esc return true, but
    // Esc also arms the drop.
    if (chosen == 1) return false;
    dropNextTab = chosen < 0;
    return true;
}

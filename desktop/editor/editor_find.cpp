/*
 * The search text lives in Settings, so both entries share it: the dialog stores its answer there
 * and then runs the same search that a repeat uses. A hit moves the cursor and centres its line,
 * while a miss only beeps.
 */
#include "desktop/editor/editor_find.h"

#include "console/dialog.h"
#include "console/input.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/editor/editor_moves.h"
#include "desktop/editor/editor_status.h"
#include "desktop/editor/text_buffer.h"
#include "desktop/editor/text_scan.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int formFindString = 20;
constexpr int searchTextLimit = 30;
constexpr int helpFindingText = 64;  // F1 in the dialog

}  // namespace

void findText() {
    char typed[sizeof DesktopSettings::searchText + 2] = "";
    setFieldText(formFields(formFindString), typed);
    int result = runDialog(formFindString, helpFindingText);
    // The field pointed at a local array, so it is detached before this function can return.
    setFieldText(formFields(formFindString), nullptr);
    if (result != 1) return;
    std::snprintf(Settings->searchText, sizeof Settings->searchText, "%.*s", searchTextLimit, typed);
    repeatFind();
}

void repeatFind() {
    char shown[searchTextLimit + 1];
    std::snprintf(shown, sizeof shown, "%.*s", searchTextLimit, Settings->searchText);
    showEditorStatus("Finding %s", shown);
    // A vertical move can leave cursorIndex stale, and the start offset is built from it.
    snapCursor();
    int32_t length = static_cast<int32_t>(strnlen(Settings->searchText, searchTextLimit));
    // The extra 1 keeps a match right at the cursor from being found again.
    int32_t from = Editor.cursorLineStart + Editor.cursorIndex + 1;
    int32_t found = length > 0 ? findTextNoCase(textBytes(), from, Editor.length, Settings->searchText, length) : -1;
    if (found >= 0) {
        moveToOffset(found);
        centreCursorLine();
    } else {
        beep();
        while (inputPending()) readKey();
    }
    refreshEditorStatus();
    RedrawLevel = redrawFocusedWindow;
}

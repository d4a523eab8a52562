/*
 * Ties each window kind number to the record of functions that serves it. Key dispatch and the
 * window commands look handlers up by kind, so registration has to come before windows of that
 * kind are used.
 */
#include "desktop/program/kind_registry.h"

#include "desktop/accessories/calculator/calculator_kind.h"
#include "desktop/accessories/calendar/calendar_kind.h"
#include "desktop/core/window_kinds.h"
#include "desktop/core/window_table.h"
#include "desktop/editor/editor_kind.h"
#include "desktop/filemgr/file_manager_kind.h"
#include "desktop/menus/menu_kind.h"
#include "desktop/shell/shell_kind.h"

void registerWindowKinds() {
    registerWindowKind(kindMenu, &MenuWindowKind);
    registerWindowKind(kindCalculator, &CalculatorKind);
    registerWindowKind(kindCalendar, &CalendarKind);
    registerWindowKind(kindDosShell, &DosShellKind);
    registerWindowKind(kindEditor, &EditorKind);
    registerWindowKind(kindFileManager, &FileManagerKind);
}

// The window kinds. Each kind supplies one record, in its own folder, that
// says everything the desktop does with a window of that kind: its start
// at each run, its keys and clicks, its content, its File-menu items and
// help topics, its locks and its duties before a launch and at exit. The
// program registers the six records at start-up (one line each); the
// window manager, the drawing and the menus reach a kind only through its
// record. Every field may be null (or 0): the desktop then does nothing
// for it, and a kind without a record (or a damaged vesk.cfg naming a kind
// out of range) gets the empty record.
//
// Kind numbers are stored in vesk.cfg: 0 menu window, 1 calculator,
// 2 calendar, 3 DOS shell, 4 editor, 5 file manager (WindowKind).
//
// Fill a record with designated initialisers, in the order of the fields:
//
//     const WindowKindModule CalendarKind = {
//         .name = "Calendar",
//         .drawContent = drawCalendar,
//         .menuItems = calendarMenuItems,
//         .menuItemCount = 5,
//     };
#pragma once

#include "console/input.h"
#include "desktop/core/pulldown.h"

#include <cstdint>

constexpr int windowKindCount = 6;
// The most File-menu items a kind shows at once (the editor's 11), before
// the desktop adds "shutdoWn" and "eXit program".
constexpr int maxKindMenuItems = maxMenuItems - 2;

struct WindowKindModule {
    const char* name = nullptr;

    // --- a run of the desktop --------------------------------------------
    // Once per run, after vesk.cfg is loaded, before locks are applied and
    // the desktop is first drawn. slot: the first window of the kind, or -1
    // when there is none (the file manager and calculator start their state
    // either way; the shell and calendar only with a window).
    void (*start)(int slot) = nullptr;
    // Once per run, after the desktop was first drawn (the editor reopens
    // its last file here). slot as for start.
    void (*started)(int slot) = nullptr;
    // A window of the kind was just created: it is in slot 0, its
    // geometry set, not yet saved. The kind sets up its state for it.
    void (*created)(int slot) = nullptr;
    // The window in slot is about to leave the table.
    void (*deleted)(int slot) = nullptr;
    // The window has just become slot 0 (brought to the front, the next
    // window after Tab, a click on it, a new window, the one behind a
    // removed window); not called while it stays there.
    void (*broughtToFront)(int slot) = nullptr;

    // --- events of the focused window (never an icon) -------------------
    void (*handleKey)(KeyCode key) = nullptr;
    // Left button pressed, released inside the client area, in client
    // coordinates (column, row from the client area's top-left cell).
    void (*mousePress)(int column, int row) = nullptr;
    void (*mouseRelease)(int column, int row) = nullptr;
    // The wheel turned over the window in slot (focused or not, not an
    // icon): scroll what it shows by `rows` (negative: up). Null: the
    // wheel scrolls the desktop instead.
    void (*mouseWheel)(int slot, int rows) = nullptr;
    // Tab with the kind focused: true when the kind takes it, and it then
    // gets keyCtrlTab (0x9400) as a key; false moves to the next window.
    // The kind may ask the user here ("What do you wish to do?").
    bool (*wantsTab)() = nullptr;

    // --- drawing ----------------------------------------------------------
    // The content of the window in slot into its client area (screen
    // columns, virtual rows of the shadow).
    void (*drawContent)(int slot, int column, int row, int width, int height) = nullptr;
    // The window's size or state changed (also every window when the line
    // mode changes): recompute what depends on it.
    void (*relayout)(int slot) = nullptr;
    // The status line's "Edit = NAME" part: true, with the name (at most
    // size - 1 characters) and whether it is modified, when the kind has a
    // file to show there.
    bool (*statusFile)(char* name, int size, bool* modified) = nullptr;

    // --- menus and help -----------------------------------------------
    // The kind's own File-menu items (its menu commands), shown above
    // "shutdoWn" and "eXit program" while a window of the kind is focused.
    // Each carries its enabled flag: an item whose work is not built is
    // disabled here, never a command that silently does nothing.
    // A fixed list: menuItems. A list that changes with the kind's state
    // (the editor's file and block, the file manager's pane):
    // fileMenuItems, which writes the items of now into out (at most
    // capacity) and returns how many; it wins over menuItems.
    const MenuItem* menuItems = nullptr;
    int16_t menuItemCount = 0;
    int (*fileMenuItems)(MenuItem* out, int capacity) = nullptr;
    // Context help for the window in slot (per pane where the kind has
    // panes): the topic numbers, ending with 0. Null: the general topics
    // only.
    const int16_t* (*helpTopics)(int slot) = nullptr;

    // --- locks ------------------------------------------------------------
    // 1: while the desktop is locked, a window of the kind with its lock
    // flag set is an icon (a menu window and the DOS shell stay open).
    int16_t iconWhenLocked = 0;
    // The desktop's locks were applied and this window's lock flag is set
    // (the DOS shell takes its own lock state here).
    void (*locked)(int slot) = nullptr;

    // --- duties -------------------------------------------------------------
    // Each returns 1 when the kind's work is kept, 0 when it could not be
    // (the editor's backup on a full disk). Exit, shut-down and a launch
    // then stop and tell the user, so that nothing is lost: the desktop
    // stays as it was. No questions or messages here: an end by a signal
    // runs the same duties and ends anyway.
    // The desktop is about to end so that a program runs (the editor saves
    // its buffer here).
    int (*beforeLaunch)() = nullptr;
    // The desktop is about to end (exit, an end by signal) or to be
    // switched off (shut-down): the editor saves its buffer and history.
    int (*atExit)() = nullptr;
};

// The registry: the record of each kind, by kind number.
extern const WindowKindModule* WindowKinds[windowKindCount];
void registerWindowKind(int kind, const WindowKindModule* module);

// The record of a kind as a window record stores it; the empty record for
// a kind out of range or not registered.
const WindowKindModule& kindModule(int kind);

// The window manager's tables of key handlers and content routines, as
// views of the records (same indices).
using KindKeyHandler = void (*)(KeyCode key);
using KindDrawRoutine = void (*)(int slot, int column, int row, int width, int height);
inline KindKeyHandler kindKeyHandler(int kind) { return kindModule(kind).handleKey; }
inline KindDrawRoutine kindDrawRoutine(int kind) { return kindModule(kind).drawContent; }

// The steps of a run that every kind takes part in, in kind order.
void startWindowKinds();    // start(slot) of each kind
void startedWindowKinds();  // started(slot) of each kind
// Every kind's duty runs, also after one failed: 1 when all kept their
// work, else 0.
int beforeLaunchDuties();
int atExitDuties();
// Tells the kind of the window in slot that its size changed.
void relayoutSlot(int slot);
// Tells the kind of the window in slot 0 that it has just come there.
void tellFrontWindow();

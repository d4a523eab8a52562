// Modal dialogs: a form is a box with title lines and a chain of fields
// (buttons, check boxes, text fields, lists) in focus order. Running a
// form reads keys and mouse releases until a field ends it and returns
// the ending field's value - 1 (0 for Esc). The desktop's 21 forms are a
// fixed table run by number; the installer runs forms of its own through
// the same engine with its own profile.
#pragma once

#include "console/input.h"
#include "console/messages.h"
#include "console/scroll_bar.h"

#include <cstdint>

// --- fields -----------------------------------------------------------

enum DialogFieldType : uint8_t {
    fieldButton = 0,
    fieldCheckBox = 1,
    fieldText = 2,
    fieldList = 3,
};

struct CheckBoxRecord {
    int16_t dx, dy;  // the "[X]" cells, relative to the form
    int16_t* value;  // 0 or 1, the caller's
};

// Edits the caller's text: lines separated by line feeds. While the form
// runs the text ends with a line feed; on any ending but Esc it is
// cleaned (blank lines and the final line feed dropped, 10 lines at most).
struct TextFieldRecord {
    int16_t dx, dy;
    int16_t columns, rows;  // a line holds at most columns - 1 characters
    int16_t cursor;         // offset into the text
    int16_t capacity;       // columns * rows + 1 bytes, set when the form runs
    bool masked;            // shows "*" for every character
    char* text;             // the caller's buffer, at least capacity bytes
};

// Where a list stands: the selection, the first line shown, how many lines
// there are and how many rows show them. Shared with the desktop's own
// lists (menu windows, file manager).
struct ListPosition {
    int selected;
    int firstVisible;
    int lineCount;
    int visibleRows;
};

// Shows the caller's lines, separated by line feeds. A line that begins
// with a double quote and contains a second one shows only the text
// between them; the rest is what the caller reads back.
struct ListRecord {
    int16_t dx, dy, width;
    ListPosition position;  // lineCount is counted from the text when the form runs
    bool scrollBar;         // a bar in the column after the list
    char* text;
};

union DialogFieldData {
    void* none;
    CheckBoxRecord* check;
    TextFieldRecord* text;
    ListRecord* list;
};

struct DialogField {
    const char* label;  // may be empty; drawn at (dx, dy) of the form
    int16_t dx, dy;
    // A button returns it; any other field ends the form with it on Enter
    // when it is not 0.
    int16_t value;
    uint8_t type;  // DialogFieldType
    DialogFieldData data;
    DialogField* next;
};

// --- forms ------------------------------------------------------------

constexpr int dialogTitleLines = 8;

enum DialogCentring : uint8_t {
    titlesLeft = 0,        // every line from column x + 3
    titleFirstCentred = 1, // the first line centred on the screen
    titlesCentred = 2,     // every line centred
};

// Behaviour a form asks for beyond its fields.
enum DialogFormFlags : uint8_t {
    // The caller keeps what lies under the form and chooses the focus: the
    // form neither saves nor restores the screen (the desktop's pickers).
    formKeepsScreen = 0x01,
    // Text fields take DOS file names only (where the profile allows it).
    formFileNames = 0x02,
    // Sized from its list text when it runs (the pick list).
    formPickList = 0x04,
};

struct DialogForm {
    // Shown one per row from the form's second row; a null entry ends them.
    const char* titles[dialogTitleLines + 1];
    int16_t x, y;  // computed when the form runs; y is a virtual row
    int16_t width, height;
    uint8_t centring;  // DialogCentring
    uint8_t flags;     // DialogFormFlags
    DialogField* current;
    DialogField* first;
};

constexpr int dialogFormCount = 21;
extern DialogForm DialogForms[dialogFormCount];

// Desktop form numbers with a meaning of their own to the engine.
constexpr int formMessage = 0;
constexpr int formYesNo = 5;
constexpr int formPickListNumber = 8;
constexpr int formPicker = 14;
constexpr int formProgress = 16;

// --- what a program allows, and what it supplies --------------------------

struct DialogProfile {
    bool helpKeys;       // F1 and the right button show the form's help topic
    bool exitKey;        // F10 leaves the program
    bool listBackspace;  // Backspace in a list is offered to the program
    bool fileNameRules;  // forms with formFileNames filter what is typed
};
extern const DialogProfile desktopDialogs;
extern const DialogProfile installerDialogs;
// The profile in force; the desktop's by default.
extern DialogProfile ActiveDialogs;

// Filled in by the program at start-up; a null hook does nothing.
struct DialogHooks {
    void (*showHelp)(int topic);  // shows one help topic and waits for a key
    void (*exitProgram)();        // leaves the program; returns if it did not
    bool (*exitLocked)();         // leaving is locked: F10 only beeps
    void (*drawBars)();           // menu bar and status line into the shadow
    // Backspace in a focused list: 1 when the program acted on it (a picker
    // went up a directory) and the list is to be chosen.
    int (*listBackspace)(DialogField* list);
    void (*requestFullRedraw)();  // the program redraws and copies everything after the form
};
extern DialogHooks DialogCallbacks;

// Set by the program when it re-rendered the shadow without copying it;
// the next form drawn then copies the whole screen (after drawBars) and
// clears it.
extern bool DeferredFullCopy;

// Set while a list is to end the form as soon as a line is clicked or a
// line's hot letter typed (pickers); cleared whenever a form closes.
extern bool ChooseAtOnce;

// The key that ended the last form (a left release when a click did).
extern KeyCode DialogEndKey;

// --- running ------------------------------------------------------------

// What a caller binds to a form of the table (title lines, the texts its
// fields edit or list, the values its check boxes show) is bound for one
// run or one show only: when it ends, the form is as defined again, so no
// later run can reach a buffer that is gone. Bind before every run. A form
// that keeps the screen (the picker's) stays bound across the runs and
// shows of its caller until endKeptDialog; its fields are the caller's own.

// Runs desktop form n (0..20). Result: the ending field's value - 1, 0 for
// Esc or an unknown form. helpTopic > 0 enables help on F1 / right button.
int runDialog(int form, int helpTopic);
// Runs any form, the installer's included.
int runDialogForm(DialogForm* form, int helpTopic);

// Lays out and draws a form and copies it to the screen without reading
// input or saving anything (the progress box, a picker's last look).
void showDialog(int form);
void showDialogForm(DialogForm* form);

// After the screen was set anew (the terminal now shows other rows) and
// the program redrew what lies under them: the forms running now are
// centred afresh and drawn again.
void redrawRunningDialogs();

// After running or showing a form that keeps the screen: lets the mouse
// go everywhere again, hides the cursor and releases the form's bindings;
// the caller redraws what lies under the form.
void endKeptDialog();
// Puts a form of the table back as defined (a form of the caller's own is
// left alone).
void releaseFormBindings(DialogForm* form);

// --- filling in a form ------------------------------------------------------

DialogForm* dialogForm(int form);  // null for an unknown number
void setTitleLine(int form, int line, const char* text);  // null ends the titles there
void setFormTitleLine(DialogForm* form, int line, const char* text);
DialogField* formFields(int form);
// Each returns the next field, so a caller can walk a form's chain.
DialogField* setFieldText(DialogField* field, char* text);        // text field or list
DialogField* setCheckValue(DialogField* field, int16_t* value);   // check box
DialogField* setFieldLabel(DialogField* field, const char* label);

// --- helpers ------------------------------------------------------------------

// 1 for " Yes ", 0 for " No " or Esc (form 5, the question as its title).
int askYesNo(const char* question);

// Copies line n (0-based) of a line-feed separated text into the buffer
// (cut to size - 1). 1 when the line exists, else 0 with an empty buffer.
int lineOfText(const char* text, int n, char* buffer, int size);
// Number of lines: every line feed ends one; text after the last one is a
// line too.
int countLines(const char* text);
// The part of a list line that is shown: between two double quotes when
// the line begins with one and holds a second, else the whole line.
const char* listDisplayedText(const char* line, int lineLength, int* displayedLength);

// Move the selection within 0 .. lineCount - 1, keeping it among the
// visible rows by moving the first visible line along.
void listUp(ListPosition* list, int count);
void listDown(ListPosition* list, int count);
void listGoTo(ListPosition* list, int index);
// Moves the lines shown by `rows` (negative: up), as far as there are
// lines; the selection moves along only as far as it must to stay shown.
void listScroll(ListPosition* list, int rows);

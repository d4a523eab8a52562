// What the parts of the dialog engine share while a form runs.
#pragma once

#include "console/dialog.h"

// One run of a form. Runs can nest (a hook may show a message), so each
// keeps its own record.
struct DialogRun {
    DialogForm* form;
    int helpTopic;
    bool fileNameRules;
    bool ended;
    bool escaped;
    int endValue;
};

// Ends the run with a field's value; returns 1 for the key handlers.
int endRun(DialogRun* run, int value);

void focusNext(DialogForm* form);
void focusPrevious(DialogForm* form);
// Enter on the focused field (also a hot letter chosen at once).
int enterKey(DialogRun* run);

// Box, titles and fields into the shadow, the cursor, then the copy.
void drawForm(DialogForm* form);
// Length of the label text (0 without one).
int labelLength(const DialogField* field);

// --- text fields -------------------------------------------------------

// The shared line table of the text being edited: start offset and
// length (its line feed included) of every line, and the cursor's line.
constexpr int lineTableSize = 4096;
struct LineTable {
    int count;
    int cursorLine;
    int start[lineTableSize];
    int length[lineTableSize];
};
extern LineTable Lines;
void buildLineTable(const TextFieldRecord* field);

void prepareTextField(TextFieldRecord* field);
int textFieldKey(DialogRun* run, DialogField* field, KeyCode key);
int textFieldEnter(DialogRun* run, DialogField* field);
// 1 when c went in (possibly with a dot before it), 0 when refused.
int insertCharacter(TextFieldRecord* field, KeyCode c, bool fileNameRules);
void cleanTextField(TextFieldRecord* field);
// Puts the cursor at a row and column of the field.
void placeTextCursor(TextFieldRecord* field, int column, int row);

// --- lists ------------------------------------------------------------

void prepareList(ListRecord* list);
int listKey(DialogRun* run, DialogField* field, KeyCode key);
// A release at (column, row) of the list's own coordinates on a focused
// list: the scroll bar or a line.
int listClick(DialogRun* run, DialogField* field, int column, int row);
// Offset of line n in the text, or -1; its length without the line feed.
int findLine(const char* text, int n, int* length);
// The line after the one at start (of that length): its offset or -1.
int nextLine(const char* text, int start, int length, int* nextLength);

// --- mouse ----------------------------------------------------------------

int mouseRelease(DialogRun* run);
// A wheel notch: the list under the pointer scrolls (else the focused
// list), by `rows` (negative: up).
void mouseWheel(DialogRun* run, int rows);

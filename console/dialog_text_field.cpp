/*
 * Edits a dialog field's text in place, as one zero-terminated string whose lines end in line
 * feeds. Functions that need lines first call buildLineTable, which refills the shared Lines table
 * from the text and the cursor; the helpers read positions from it. An edit leaves that table
 * stale, so it must be rebuilt before its next use. prepareTextField has to run first, because it
 * sets the capacity and the final line feed that editing counts on.
 */
#include "console/dialog_internal.h"

#include <cstring>

LineTable Lines;

namespace {

// Sizes a field can have on an 80-column screen of at most 50 rows; they
// bound the text and therefore the line table.
constexpr int widestField = 80;
constexpr int tallestField = 50;

int textLength(const TextFieldRecord* field) { return static_cast<int>(std::strlen(field->text)); }

// Characters of line n without its line feed.
int charactersOf(const TextFieldRecord* field, int n) {
    int length = Lines.length[n];
    bool lineFeed = length > 0 && field->text[Lines.start[n] + length - 1] == '\n';
    return lineFeed ? length - 1 : length;
}

// The position of line n's line feed (its last position).
int lineEnd(const TextFieldRecord* field, int n) { return Lines.start[n] + charactersOf(field, n); }

// A line shorter than the wanted column takes the cursor at its end: column 7 on a line of 3
// characters becomes column 3.
void moveToLine(TextFieldRecord* field, int n, int column) {
    int end = lineEnd(field, n);
    int at = Lines.start[n] + column;
    field->cursor = static_cast<int16_t>(at < end ? at : end);
}

// Moves the tail down together with its terminator. For "abc" plus a line feed, at 1 and count 1
// move 4 - 1 - 1 + 1 = 3 bytes. A range outside the text is ignored.
void erase(TextFieldRecord* field, int at, int count) {
    char* t = field->text;
    int length = textLength(field);
    if (at < 0 || count <= 0 || at + count > length) return;
    std::memmove(t + at, t + at + count, static_cast<size_t>(length - at - count + 1));
}

// Makes no room check, so the caller must test the capacity first. The cursor steps past c, so two
// calls in a row insert in reading order.
void insertAt(TextFieldRecord* field, char c) {
    char* t = field->text;
    int at = field->cursor;
    int length = textLength(field);
    std::memmove(t + at + 1, t + at, static_cast<size_t>(length - at + 1));
    t[at] = c;
    field->cursor++;
}

// Zero is tested apart because strchr also finds the terminator and would report it as refused.
bool refusedInFileName(char c) { return c != 0 && std::strchr("*%?|></\\\"+:;, ", c) != nullptr; }

// DOS names: eight characters, a dot, three characters. Returns 0 to
// refuse, 1 to insert c, 2 to insert a dot before c.
int fileNameRule(const TextFieldRecord* field, char c) {
    if (refusedInFileName(c)) return 0;
    int start = Lines.start[Lines.cursorLine];
    int characters = charactersOf(field, Lines.cursorLine);
    int at = field->cursor - start;
    int dot = -1;
    for (int i = 0; i < characters; i++)
        if (field->text[start + i] == '.') {
            dot = i;
            break;
        }
    if (c == '.') return dot >= 0 ? 0 : 1;
    if (dot >= 0) {
        // Past the dot the extension is counted: A.TXT has 5 characters and its dot at 1, so 5 - 1
        // - 1 = 3 and it is full. Up to the dot, the dot's index is the length of the name part.
        if (at > dot) return characters - dot - 1 >= 3 ? 0 : 1;
        return dot >= 8 ? 0 : 1;
    }
    if (characters < 8) return 1;
    // Eight characters and no dot: the extension begins, but only at the
    // end; anywhere else the ninth character would make the name too long.
    return characters == 8 && at == characters ? 2 : 0;
}

}  // namespace

// A line's range runs from its start through its line feed, so a cursor on the feed still belongs
// to that line.
void buildLineTable(const TextFieldRecord* field) {
    Lines.count = 0;
    Lines.cursorLine = 0;
    const char* t = field->text;
    if (t == nullptr) return;
    int i = 0;
    while (t[i] != 0 && Lines.count < lineTableSize) {
        int start = i;
        while (t[i] != 0 && t[i] != '\n') i++;
        if (t[i] == '\n') i++;
        Lines.start[Lines.count] = start;
        Lines.length[Lines.count] = i - start;
        if (field->cursor >= start && field->cursor < i) Lines.cursorLine = Lines.count;
        Lines.count++;
    }
    // Empty text still gets one line of length 0, so cursorLine stays a usable index.
    if (Lines.count == 0) {
        Lines.start[0] = 0;
        Lines.length[0] = 0;
        Lines.count = 1;
    } else if (field->cursor >= i) {
        Lines.cursorLine = Lines.count - 1;
    }
}

void prepareTextField(TextFieldRecord* field) {
    if (field->columns < 1) field->columns = 1;
    if (field->columns > widestField) field->columns = widestField;
    if (field->rows < 1) field->rows = 1;
    if (field->rows > tallestField) field->rows = tallestField;
    field->capacity = static_cast<int16_t>(field->columns * field->rows + 1);
    field->cursor = 0;
    if (field->text == nullptr) return;
    // The text and its line feed must stay within the caller's buffer of
    // capacity bytes, terminator included.
    int length = textLength(field);
    if (length > field->capacity - 1) length = field->capacity - 1;
    // Ten columns and one row give capacity 11. Ten characters without a line feed are cut to 9;
    // the feed goes to index 9 and the terminator to index 10, the last byte.
    if (length == 0 || field->text[length - 1] != '\n') {
        if (length > field->capacity - 2) length = field->capacity - 2;
        field->text[length++] = '\n';
    }
    field->text[length] = 0;
}

// Returns 1 when something was inserted, 0 when the key was refused. All checks come before the
// first insertAt, so a refusal leaves text and cursor unchanged.
int insertCharacter(TextFieldRecord* field, KeyCode key, bool fileNameRules) {
    if (field->text == nullptr || key > 0xFF) return 0;
    char c = static_cast<char>(key);
    buildLineTable(field);
    int length = textLength(field);
    if (length >= field->capacity - 1) return 0;
    int characters = charactersOf(field, Lines.cursorLine);
    if (c == '\n') {
        if (Lines.count >= field->rows) return 0;
    } else {
        if (key < 32 || key > 126) return 0;
        if (characters >= field->columns - 1) return 0;
    }
    if (fileNameRules && c != '\n') {
        int rule = fileNameRule(field, c);
        if (rule == 0) return 0;
        if (rule == 2) {
            // Two characters go in, so both limits are tested for one more. Typing B after
            // AUTOEXEC gives AUTOEXEC.B, or nothing when only the dot would fit.
            if (length + 1 >= field->capacity - 1 || characters + 1 >= field->columns - 1) return 0;
            insertAt(field, '.');
        }
    }
    insertAt(field, c);
    return 1;
}

int textFieldKey(DialogRun* run, DialogField* f, KeyCode key) {
    TextFieldRecord* field = f->data.text;
    if (field == nullptr || field->text == nullptr) {
        // Nothing to edit: the field only passes the focus on.
        if (key == keyLeft || key == keyUp) focusPrevious(run->form);
        if (key == keyRight || key == keyDown) focusNext(run->form);
        return 0;
    }
    buildLineTable(field);
    int line = Lines.cursorLine;
    int start = Lines.start[line];
    int column = field->cursor - start;
    int last = textLength(field) - 1;  // the final line feed
    switch (key) {
    case keyBackspace:
        if (field->cursor > 0) {
            // Stepping back first makes the cursor the index to remove. At the start of a line
            // that is the previous line's feed, and the two lines join.
            field->cursor--;
            erase(field, field->cursor, 1);
        }
        return 0;
    case keyCtrlBackspace:
        erase(field, start, charactersOf(field, line));
        field->cursor = static_cast<int16_t>(start);
        return 0;
    case keyDel:
        // Stopping before last keeps the final line feed; deleting an earlier one joins the next
        // line on.
        if (field->cursor < last) erase(field, field->cursor, 1);
        return 0;
    case keyHome:
        field->cursor = static_cast<int16_t>(start);
        return 0;
    case keyEnd:
        field->cursor = static_cast<int16_t>(lineEnd(field, line));
        return 0;
    case keyLeft:
        if (field->cursor > 0)
            field->cursor--;
        else
            focusPrevious(run->form);
        return 0;
    case keyRight:
        if (field->cursor < last)
            field->cursor++;
        else
            focusNext(run->form);
        return 0;
    case keyUp:
        // The column is taken afresh from the cursor at each key, so passing through a short line
        // loses the wider column.
        if (line > 0)
            moveToLine(field, line - 1, column);
        else
            focusPrevious(run->form);
        return 0;
    case keyDown:
        if (line < Lines.count - 1)
            moveToLine(field, line + 1, column);
        else
            focusNext(run->form);
        return 0;
    default:
        insertCharacter(field, key, run->fileNameRules);
        return 0;
    }
}

int textFieldEnter(DialogRun* run, DialogField* f) {
    TextFieldRecord* field = f->data.text;
    if (field == nullptr || field->text == nullptr) {
        focusNext(run->form);
        return 0;
    }
    buildLineTable(field);
    int line = Lines.cursorLine;
    int column = field->cursor - Lines.start[line];
    if (line >= field->rows - 1) {
        focusNext(run->form);
    } else if (column == 0) {
        if (line < Lines.count - 1) {
            moveToLine(field, line + 1, 0);
        } else {
            // The new feed goes in before the line's own one, which leaves the cursor on an empty
            // line below.
            field->cursor = static_cast<int16_t>(lineEnd(field, line));
            insertCharacter(field, '\n', false);
        }
    } else if (Lines.count >= field->rows) {
        // No row is left to split into, so Enter only moves down. That line exists: line is at
        // most rows - 2 here and count at least rows.
        moveToLine(field, line + 1, column);
    } else {
        insertCharacter(field, '\n', false);
    }
    return 0;
}

void placeTextCursor(TextFieldRecord* field, int column, int row) {
    if (field->text == nullptr) return;
    buildLineTable(field);
    if (row >= Lines.count) row = Lines.count - 1;
    if (row < 0) row = 0;
    if (column < 0) column = 0;
    moveToLine(field, row, column);
}

// Lines holding A, two blanks and B become A, a line feed and B; blanks alone become empty text.
// The result lacks the final line feed that editing expects, so prepareTextField must run before
// the field is edited again.
void cleanTextField(TextFieldRecord* field) {
    char* t = field->text;
    if (t == nullptr) return;
    // Keeps the first 10 lines that hold more than blanks, each with its
    // line feed, then drops the final one.
    constexpr int keptLines = 10;
    int read = 0;
    int write = 0;
    for (int n = 0; n < keptLines && t[read] != 0; n++) {
        int start = read;
        bool filled = false;
        while (t[read] != 0 && t[read] != '\n') {
            if (t[read] != ' ') filled = true;
            read++;
        }
        int end = read;
        if (t[read] == '\n') read++;
        if (!filled) continue;
        std::memmove(t + write, t + start, static_cast<size_t>(end - start));
        write += end - start;
        t[write++] = '\n';
    }
    if (write > 0) write--;
    t[write] = 0;
}

/*
 * Treats a list as one text with lines parted by line feeds, and a ListPosition that says which
 * line is selected and which is shown first. Drawing, sizing and the search for a letter share the
 * walk of findLine and nextLine, so they agree on what a line is. Keys and clicks move through
 * listGoTo, the wheel through listScroll; both trust lineCount, so prepareList has to run once the
 * text is bound. Handlers return 1 when the run has ended and 0 when it goes on.
 */
#include "console/dialog_internal.h"

#include <cstring>

namespace {

int lengthFrom(const char* line) {
    const char* end = std::strchr(line, '\n');
    return end != nullptr ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
}

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// The character a line is found by: its first, after an opening quote.
int hotCharacter(const char* line, int length) {
    if (length > 0 && line[0] == '"') return length > 1 ? upper(static_cast<uint8_t>(line[1])) : -1;
    return length > 0 ? upper(static_cast<uint8_t>(line[0])) : -1;
}

// The first line after the selected one whose hot character matches,
// else the first from the top up to the selected one; -1 when none does.
int findHotLine(const ListRecord* list, int c) {
    const char* text = list->text;
    int selected = list->position.selected;
    int before = -1;
    int length;
    int start = findLine(text, 0, &length);
    for (int n = 0; start >= 0; n++) {
        if (hotCharacter(text + start, length) == c) {
            if (n > selected) return n;
            if (before < 0) before = n;
        }
        start = nextLine(text, start, length, &length);
    }
    return before;
}

int hotLetter(DialogRun* run, DialogField* field, KeyCode key) {
    ListRecord* list = field->data.list;
    int found = findHotLine(list, upper(key));
    if (found < 0) return 0;
    listGoTo(&list->position, found);
    // Without ChooseAtOnce the letter only moves the selection. With it the form has to be drawn
    // here, because the run loop leaves without drawing once enterKey returns 1.
    if (!ChooseAtOnce) return 0;
    // Let the choice show before the form goes.
    drawForm(run->form);
    delayShort();
    return enterKey(run);
}

}  // namespace

int countLines(const char* text) {
    if (text == nullptr) return 0;
    int n = 0;
    const char* p = text;
    for (; *p != 0; p++)
        if (*p == '\n') n++;
    // A feed at the very end closes the last line and opens no other, which is also how nextLine
    // sees it. The test against text keeps p[-1] from being read when the text is empty.
    if (p != text && p[-1] != '\n') n++;
    return n;
}

int nextLine(const char* text, int start, int length, int* nextLength) {
    *nextLength = 0;
    const char* end = text + start + length;
    // start and length have to come from findLine or nextLine, so that end is on a feed or the
    // terminator. end[1] is read only behind a feed and so stays within the string.
    if (*end != '\n' || end[1] == 0) return -1;
    *nextLength = lengthFrom(end + 1);
    return static_cast<int>(end + 1 - text);
}

int findLine(const char* text, int n, int* length) {
    *length = 0;
    if (text == nullptr || n < 0 || *text == 0) return -1;
    int start = 0;
    *length = lengthFrom(text);
    for (int i = 0; i < n && start >= 0; i++) start = nextLine(text, start, *length, length);
    return start;
}

int lineOfText(const char* text, int n, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = 0;
    int length;
    int start = findLine(text, n, &length);
    if (start < 0) return 0;
    // A line too long for the buffer is cut to size - 1 characters and still returns 1; 0 means
    // that there is no such line.
    if (length > size - 1) length = size - 1;
    std::memcpy(buffer, text + start, static_cast<size_t>(length));
    buffer[length] = 0;
    return 1;
}

const char* listDisplayedText(const char* line, int lineLength, int* displayedLength) {
    // A line that begins with a quoted part shows that part alone: "Edit" with more text behind it
    // shows as the 4 characters Edit. Without a closing quote the whole line shows, quote
    // included. The result points into the list's text and is not terminated there, so it is good
    // only with its length.
    if (lineLength > 1 && line[0] == '"') {
        const void* close = std::memchr(line + 1, '"', static_cast<size_t>(lineLength - 1));
        if (close != nullptr) {
            *displayedLength = static_cast<int>(static_cast<const char*>(close) - (line + 1));
            return line + 1;
        }
    }
    *displayedLength = lineLength;
    return line;
}

void listGoTo(ListPosition* list, int index) {
    if (list->lineCount <= 0) {
        list->selected = 0;
        list->firstVisible = 0;
        return;
    }
    if (index > list->lineCount - 1) index = list->lineCount - 1;
    if (index < 0) index = 0;
    list->selected = index;
    int rows = list->visibleRows > 0 ? list->visibleRows : 1;
    if (list->firstVisible > index) list->firstVisible = index;
    if (index >= list->firstVisible + rows) list->firstVisible = index - rows + 1;
    if (list->firstVisible < 0) list->firstVisible = 0;
}

void listScroll(ListPosition* list, int rows) {
    if (list->lineCount <= 0) return;
    int shown = list->visibleRows > 0 ? list->visibleRows : 1;
    int highest = list->lineCount > shown ? list->lineCount - shown : 0;
    int first = list->firstVisible + rows;
    if (first > highest) first = highest;
    if (first < 0) first = 0;
    list->firstVisible = first;
    // Here the window leads and the selection follows just enough to stay in it: with 5 rows,
    // first 0 and selected 1, a scroll by 3 gives first 3 and selected 3.
    if (list->selected < first) list->selected = first;
    if (list->selected > first + shown - 1) list->selected = first + shown - 1;
    if (list->selected > list->lineCount - 1) list->selected = list->lineCount - 1;
}

void listUp(ListPosition* list, int count) { listGoTo(list, list->selected - count); }

void listDown(ListPosition* list, int count) { listGoTo(list, list->selected + count); }

void prepareList(ListRecord* list) {
    ListPosition& p = list->position;
    p.lineCount = countLines(list->text);
    if (p.visibleRows < 1) p.visibleRows = 1;
    if (p.firstVisible < 0) p.firstVisible = 0;
    if (p.lineCount > 0 && p.firstVisible > p.lineCount - 1) p.firstVisible = p.lineCount - 1;
    listGoTo(&p, p.selected);
}

int listKey(DialogRun* run, DialogField* field, KeyCode key) {
    ListRecord* list = field->data.list;
    if (key == keyLeft) {
        focusPrevious(run->form);
        return 0;
    }
    if (key == keyRight) {
        focusNext(run->form);
        return 0;
    }
    if (list == nullptr) return 0;
    ListPosition* p = &list->position;
    int half = p->visibleRows / 2 > 0 ? p->visibleRows / 2 : 1;
    switch (key) {
    case ' ':
        return endRun(run, field->value);
    case keyBackspace:
        if (ActiveDialogs.listBackspace && DialogCallbacks.listBackspace != nullptr &&
            DialogCallbacks.listBackspace(field) == 1)
            return endRun(run, field->value);
        return 0;
    case keyHome:
        listGoTo(p, 0);
        return 0;
    case keyEnd:
        listGoTo(p, p->lineCount - 1);
        return 0;
    case keyUp:
        listUp(p, 1);
        return 0;
    case keyDown:
        listDown(p, 1);
        return 0;
    case keyPgUp:
        listUp(p, half);
        return 0;
    case keyPgDn:
        listDown(p, half);
        return 0;
    default:
        if (key <= 0xFF && list->text != nullptr) return hotLetter(run, field, key);
        return 0;
    }
}

int listClick(DialogRun* run, DialogField* field, int column, int row) {
    ListRecord* list = field->data.list;
    ListPosition* p = &list->position;
    int rows = p->visibleRows;
    if (row < 0 || row >= rows) return 0;
    if (list->scrollBar && column == list->width) {
        // With 10 rows, rows 0 and 9 step by one line, and rows 1 to 8 are passed on as 0 to 7 of
        // a track 8 long.
        if (row == 0)
            listUp(p, 1);
        else if (row == rows - 1)
            listDown(p, 1);
        else
            listGoTo(p, scrollBarPosition(p->lineCount, p->selected, row - 1, rows - 2));
        return 0;
    }
    if (column < 0 || column >= list->width) return 0;
    int index = p->firstVisible + row;
    if (index >= p->lineCount) return 0;
    // A click on the line already selected chooses it; on another line it only selects, unless
    // ChooseAtOnce is set.
    if (index == p->selected) return endRun(run, field->value);
    listGoTo(p, index);
    if (ChooseAtOnce) return endRun(run, field->value);
    return 0;
}

/*
 * Edits the shared CommandLine state. positionCount is the text length plus one, because the
 * cursor may also stand behind the last character; an empty line has 1. Larger moves are made of
 * single steps through commandCursorLeft and commandCursorRight, which scroll firstVisible when
 * the cursor leaves the view.
 */
#include "desktop/shell/command_line.h"

#include "desktop/shell/shell_state.h"

#include <cctype>
#include <cstring>

namespace {

int length() { return CommandLine.positionCount - 1; }

bool isWordCharacter(int index) {
    return std::isalnum(static_cast<unsigned char>(CommandLine.text[index])) != 0;
}

}  // namespace

void commandInsert(uint16_t key) {
    if (key >= 256 || key < 32 || key > 126) return;
    if (CommandLine.positionCount >= commandExpandedLimit) return;
    int at = CommandLine.cursor;
    int n = length();
    // The count includes the NUL: inserting at 1 in "AC" moves two bytes, the C and the
    // terminator.
    std::memmove(CommandLine.text + at + 1, CommandLine.text + at, static_cast<size_t>(n - at + 1));
    CommandLine.text[at] = static_cast<char>(key);
    CommandLine.positionCount++;
    // Must follow the increment, since commandCursorRight refuses to go past the last position.
    commandCursorRight();
}

void commandDeleteAtCursor() {
    if (CommandLine.positionCount <= 1 || CommandLine.cursor >= length()) return;
    int at = CommandLine.cursor;
    std::memmove(CommandLine.text + at, CommandLine.text + at + 1, static_cast<size_t>(length() - at));
    CommandLine.positionCount--;
}

void commandBackspace() {
    if (CommandLine.cursor == 0) return;
    commandCursorLeft();
    commandDeleteAtCursor();
}

void commandCursorLeft() {
    if (CommandLine.cursor <= 0) return;
    CommandLine.cursor--;
    if (CommandLine.cursor < CommandLine.firstVisible) CommandLine.firstVisible = CommandLine.cursor;
}

void commandCursorRight() {
    if (CommandLine.cursor + 1 == CommandLine.positionCount) return;
    CommandLine.cursor++;
    // With a width of 10 and firstVisible 0, position 10 is still on view; moving to 11 scrolls by
    // one.
    if (CommandLine.cursor > CommandLine.firstVisible + CommandLine.visibleWidth) CommandLine.firstVisible++;
}

void commandHome() {
    // More steps than can be needed; those at the edge do nothing.
    for (int step = CommandLine.positionCount; step > 0; step--) commandCursorLeft();
}

void commandEnd() {
    for (int step = CommandLine.positionCount; step > 0; step--) commandCursorRight();
}

void commandWordLeft() {
    // One step first, so that from the start of a word the previous word
    // is reached rather than the same start again.
    commandCursorLeft();
    while (CommandLine.cursor > 0 && !isWordCharacter(CommandLine.cursor)) commandCursorLeft();
    while (CommandLine.cursor > 0 && isWordCharacter(CommandLine.cursor)) commandCursorLeft();
    // The loop stopped on the character before the word, unless the word starts at 0. From the end
    // of "CD FOO" it stops at 2 and this steps to 3.
    if (!isWordCharacter(CommandLine.cursor)) commandCursorRight();
}

// Stops just behind a word: in "CD FOO", from 0 to 2, then to 6.
void commandWordRight() {
    while (CommandLine.cursor < length() && !isWordCharacter(CommandLine.cursor)) commandCursorRight();
    while (CommandLine.cursor < length() && isWordCharacter(CommandLine.cursor)) commandCursorRight();
}

void commandReset() {
    std::memset(CommandLine.text, 0, sizeof CommandLine.text);
    CommandLine.positionCount = 1;
    CommandLine.cursor = 0;
    CommandLine.firstVisible = 0;
}

void commandLoad(const char* text) {
    size_t n = strnlen(text, commandExpandedLimit);
    std::memset(CommandLine.text, 0, sizeof CommandLine.text);
    std::memcpy(CommandLine.text, text, n);
    CommandLine.positionCount = static_cast<int16_t>(n + 1);
    CommandLine.cursor = 0;
    CommandLine.firstVisible = 0;
    // Walks to the end instead of setting the cursor, so that firstVisible scrolls along.
    for (size_t step = 0; step < n + 1; step++) commandCursorRight();
}

void commandReplaceCursor() {
    // Replays the moves from 0, which works out firstVisible for the current width.
    int cursor = CommandLine.cursor;
    CommandLine.cursor = 0;
    CommandLine.firstVisible = 0;
    for (int step = 0; step < cursor; step++) commandCursorRight();
}

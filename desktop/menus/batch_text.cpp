/*
 * Works on command texts whose lines are separated by line feeds. Arguments are substituted in
 * place, lines can be checked against the batch length limits, and the batch is then composed with
 * each line run through "call" or the interpreter. The check and the composition use the same two
 * limits and the same prefixes, so a change to one needs the same change in the other. Output is
 * cut to the buffers given and stays terminated.
 */
#include "desktop/menus/batch_text.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// A batch line as typed, and as the interpreter is given it.
constexpr int batchLineLimit = 130;
constexpr int batchOutputLimit = 127;
constexpr int homeTextSize = 80;

void append(char* out, int size, int* used, const char* text, int length) {
    if (length < 0) length = static_cast<int>(std::strlen(text));
    // Cuts what does not fit and keeps a byte for the terminator: with size 100 and 95 used, only
    // 4 of 10 characters are added.
    if (*used + length >= size) length = size - 1 - *used;
    if (length <= 0) return;
    std::memcpy(out + *used, text, static_cast<size_t>(length));
    *used += length;
    out[*used] = 0;
}

// "exit" as a command of its own: at the start or after a line feed, then
// the end or white space.
bool endsTheCycle(const char* text) {
    for (const char* p = text; (p = std::strstr(p, "exit")) != nullptr; p++) {
        // "exit" inside another word or after other text on the line does not count, so the search
        // goes on from the next character.
        bool lineStart = p == text || p[-1] == '\n';
        char after = p[4];
        if (lineStart && (after == 0 || after == ' ' || after == '\t' || after == '\n' || after == '\r')) return true;
    }
    return false;
}

// The length of the output line for a command line of `length`
// characters: "call " or the interpreter and " /c " in front.
int outputLength(const char* command, int length, const char* comspec) {
    // Looks for the pipe in this line only, since the text goes on after it. The 5 is the length
    // of "call ", the 4 that of " /c ".
    bool piped = std::memchr(command, '|', static_cast<size_t>(length)) != nullptr && comspec != nullptr;
    int prefix = piped ? static_cast<int>(std::strlen(comspec)) + 4 : 5;
    return prefix + length;
}

}  // namespace

bool onlyEchoesOrChangesDirectory(const char* line) {
    while (*line == ' ' || *line == '\t' || *line == '@') line++;
    static const char* const harmless[] = {"echo", "cd", "chdir"};
    for (const char* word : harmless) {
        size_t n = std::strlen(word);
        if (strncasecmp(line, word, n) != 0) continue;
        char next = line[n];
        // The word must end here, so "cd..", "cd\" and "echo." match but "echoes" does not. The
        // line feed is in the list because the caller passes the rest of the text, not a separate
        // line.
        if (next == 0 || next == '\n' || next == ' ' || next == '\t' || next == '.' || next == '\\') return true;
    }
    return false;
}

bool findLineTooLong(const char* text, const char* comspec, char* line, int lineSize) {
    for (const char* start = text; *start != 0;) {
        const char* end = std::strchr(start, '\n');
        int length = end ? static_cast<int>(end - start) : static_cast<int>(std::strlen(start));
        // A line of 122 characters just fits, as "call " makes it 127; one of 123 would be cut.
        bool cut = length > batchLineLimit || outputLength(start, length, comspec) > batchOutputLimit;
        if (cut && !onlyEchoesOrChangesDirectory(start)) {
            std::snprintf(line, static_cast<size_t>(lineSize), "%.*s", length, start);
            return true;
        }
        if (end == nullptr) break;
        start = end + 1;
    }
    return false;
}

void replaceToken(char* text, int size, const char* token, const char* value) {
    int length = static_cast<int>(std::strlen(text));
    int valueLength = static_cast<int>(std::strlen(value));
    // The search starts at the front after each replacement, so a value equal to the token would
    // be found again without end. A longer value that contains the token is expanded again until a
    // limit stops it.
    if (length > substitutionLimit || std::strcmp(value, token) == 0) return;
    for (;;) {
        char* at = std::strstr(text, token);
        if (at == nullptr || length > substitutionLimit) return;
        // Never past the buffer, whatever the limit would allow.
        if (length - 2 + valueLength >= size) return;
        // Moves the tail with its terminator. For "copy %1 a:" and the value "x.txt", the 4 bytes
        // of " a:" move from 7 to 10, and the length goes from 10 to 13.
        std::memmove(at + valueLength, at + 2, static_cast<size_t>(length - (at - text) - 2 + 1));
        std::memcpy(at, value, static_cast<size_t>(valueLength));
        length += valueLength - 2;
    }
}

int composeCommandBatch(const char* text, const char* directory, bool returnMode, const char* comspec,
                        const char* home, char* out, int size) {
    int used = 0;
    out[0] = 0;
    append(out, size, &used, "@echo off\n", -1);
    if (!returnMode) append(out, size, &used, "cls\n", -1);
    // "C:\WORK" gives the lines "C:" and "cd \WORK", because cd alone does not change the current
    // drive. A directory without a leading backslash gets one, so "C:" alone leads to the root.
    if (directory[0] != 0) {
        const char* rest = directory;
        if (directory[1] == ':') {
            char drive[4] = {directory[0], ':', '\n', 0};
            append(out, size, &used, drive, -1);
            rest = directory + 2;
        }
        append(out, size, &used, rest[0] == '\\' ? "cd " : "cd \\", -1);
        append(out, size, &used, rest, -1);
        append(out, size, &used, "\n", -1);
    }
    for (const char* line = text; *line != 0;) {
        const char* end = std::strchr(line, '\n');
        int length = end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
        if (length > batchLineLimit) length = batchLineLimit;
        char command[batchLineLimit + 1];
        std::memcpy(command, line, static_cast<size_t>(length));
        command[length] = 0;
        char output[batchLineLimit + 200];
        if (std::strchr(command, '|') != nullptr && comspec != nullptr) {
            std::snprintf(output, sizeof output, "%s /c %s", comspec, command);
        } else {
            // Without "call", a command that is itself a batch file would not return to this one,
            // and the lines after it would not run.
            std::snprintf(output, sizeof output, "call %s", command);
        }
        // Cuts at 127 characters, prefix included. In a shorter line this writes behind the
        // terminator and changes nothing.
        output[batchOutputLimit] = 0;
        append(out, size, &used, output, -1);
        append(out, size, &used, "\n", -1);
        if (end == nullptr) break;
        line = end + 1;
    }
    // A text that exits gets no way back; otherwise the last lines go to the home drive and
    // directory and start $vesk.bat. home must begin with its drive letter.
    if (endsTheCycle(text)) {
        append(out, size, &used, "\n", -1);
    } else {
        char tail[homeTextSize + 32];
        std::snprintf(tail, sizeof tail, "%c:\ncd %s\n$vesk.bat\n", home[0], home);
        append(out, size, &used, tail, -1);
    }
    return used;
}


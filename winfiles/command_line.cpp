// The words of a typed command line.
#include "winfiles/command_line.h"

#include <cstring>

// Copies one word and returns where it stopped. Characters beyond wordSize - 1 are dropped but
// still consumed, so the next word starts in the right place. A bare pair of quotes counts as a
// found, empty word.
static const char* NextWord(const char* from, char* word, size_t wordSize, int* found)
{
    while (*from == ' ')
        ++from;
    size_t length = 0;
    *found = *from != 0;
    int quoted = 0;
    while (*from && (quoted || *from != ' ')) {
        if (*from == '"') {
            quoted = !quoted;
        } else if (length + 1 < wordSize) {
            word[length++] = *from;
        }
        ++from;
    }
    word[length] = 0;
    return from;
}

int CommandWords(const char* line, char* program, size_t programSize, char* argument, size_t argumentSize)
{
    int found;
    const char* rest = NextWord(line, program, programSize, &found);
    if (!found)
        return 0;
    // A missing argument is no failure: it becomes an empty string.
    NextWord(rest, argument, argumentSize, &found);
    return 1;
}

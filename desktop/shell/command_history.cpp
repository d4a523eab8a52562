/*
 * Puts a line at the front of a history list. The text becomes a probe ending in a line feed,
 * removeLine takes out an equal line, and the new list is built in a separate buffer before it
 * replaces the old one.
 */
#include "desktop/shell/command_history.h"

#include <cstring>

namespace {

constexpr int historyTextLimit = commandHistorySize - 2;  // 510 characters

// Removes the first line equal to probe (probe ends with its line feed).
void removeLine(char* list, int listLength, const char* probe, int probeLength) {
    for (int start = 0; start + probeLength <= listLength; start++) {
        bool lineStart = start == 0 || list[start - 1] == '\n';
        // The line start and the probe's line feed together allow whole lines only: "DIR" matches
        // neither "CD DIR" nor "DIR /W".
        if (lineStart && std::memcmp(list + start, probe, probeLength) == 0) {
            std::memmove(list + start, list + start + probeLength, listLength - start - probeLength);
            // Clears the bytes left over by the move, so the list stays NUL-terminated.
            std::memset(list + listLength - probeLength, 0, probeLength);
            return;
        }
    }
}

}  // namespace

void historyAdd(char (&list)[commandHistorySize], const char* text) {
    int textLength = static_cast<int>(std::strlen(text));
    int probeLength = textLength + 1;
    if (textLength == 0 || probeLength > historyTextLimit) return;
    char probe[commandHistorySize];
    std::memcpy(probe, text, textLength);
    probe[textLength] = '\n';

    int listLength = static_cast<int>(strnlen(list, commandHistorySize));
    removeLine(list, listLength, probe, probeLength);

    char fresh[commandHistorySize] = {};
    std::memcpy(fresh, probe, probeLength);
    // May cut an old line in the middle; the trimming below removes the remnant.
    std::memcpy(fresh + probeLength, list, historyTextLimit - probeLength);
    fresh[historyTextLimit] = 0;
    // No partial line may remain at the end.
    int end = historyTextLimit;
    while (end > 0 && fresh[end - 1] != '\n') end--;
    std::memset(fresh + end, 0, commandHistorySize - end);
    std::memcpy(list, fresh, commandHistorySize);
}

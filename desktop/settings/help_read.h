// Reading vesk.hlp: the index, or one topic's text, into the first block
// of the block pool's scratch area. The file is read afresh every time.
#pragma once

#include "desktop/settings/help_format.h"

enum HelpResult : int {
    helpTopicRead = 0,
    helpNoBuffer = 1,    // no scratch block to read into
    helpNoFile = 2,      // vesk.hlp cannot be opened
    helpShortRead = 3,   // the index or the text is cut short, or damaged
    helpNotDefined = 4,  // the topic is not in the index
};
constexpr int helpResultCount = 5;

// What is shown in place of a topic for each result (0: the topic itself).
extern const char* const HelpResultTexts[helpResultCount];

// topic -1 reads only the index. A topic read puts its title into the
// status text and its text, NUL-terminated, into the buffer.
int helpRead(int topic);

// The 4000-byte buffer helpRead fills; null when there is none.
char* helpBuffer();
// The text to show for a result: the buffer for a topic read, else the
// result's message.
const char* helpTextFor(int result);

// Help files built byte by byte, as a test wants them: good ones and
// ones damaged on purpose.
#pragma once

#include <cstdint>
#include <string>

struct ImageTopic {
    uint16_t topic;
    std::string title;  // up to 32 bytes, no NUL added when it fills them
    std::string text;   // stored as given
};

// An index naming the texts in order, the texts from offset 4000.
std::string helpImage(const ImageTopic* topics, int count);
// The index entry fields, for damaging an image in place.
void setEntryOffset(std::string* image, int entry, uint32_t offset);
void setEntryLength(std::string* image, int entry, uint16_t length);
void setEntryTopic(std::string* image, int entry, uint16_t topic);

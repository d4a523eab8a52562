/*
 * Builds help files in memory, an index of 40-byte entries followed by the texts, and overwrites
 * single entry fields so that tests can damage a good image.
 */
#include "tests/help/help_image.h"

#include "desktop/settings/help_format.h"

namespace {

void putLittle(std::string* image, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) (*image)[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string helpImage(const ImageTopic* topics, int count) {
    std::string image(helpIndexSize, '\0');
    for (int i = 0; i < count; i++) {
        // Slot 0 stays zero, so the first topic lands at byte 40 and entry numbers count from 1.
        size_t entry = static_cast<size_t>(i + 1) * sizeof(HelpIndexEntry);
        putLittle(&image, entry, topics[i].topic, 2);
        putLittle(&image, entry + 2, static_cast<uint32_t>(image.size()), 4);
        putLittle(&image, entry + 6, static_cast<uint32_t>(topics[i].text.size()), 2);
        // Replacing exactly as many bytes as the title has keeps the index at its size, so the
        // offsets stay right.
        image.replace(entry + 8, topics[i].title.size(), topics[i].title);
        image += topics[i].text;
    }
    return image;
}

void setEntryOffset(std::string* image, int entry, uint32_t offset) { putLittle(image, entry * 40 + 2, offset, 4); }
void setEntryLength(std::string* image, int entry, uint16_t length) { putLittle(image, entry * 40 + 6, length, 2); }
void setEntryTopic(std::string* image, int entry, uint16_t topic) { putLittle(image, entry * 40, topic, 2); }

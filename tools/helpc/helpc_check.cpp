/*
 * Two passes over the finished topic list: checkHelpTopics finds the faults that need the limits
 * or the whole set, and buildHelpImage lays out the bytes of a list that passed. The image is a
 * fixed index followed by the topic texts, each index entry holding the offset and length of its
 * text. The builder reports nothing and narrows numbers and sizes to the index fields, so the
 * check has to come first. parseTopicList stands apart and supplies the required numbers.
 */
#include "tools/helpc/helpc.h"

#include "desktop/settings/help_format.h"

#include <cstdlib>
#include <cstring>
#include <map>

// 20 lines of 76 characters with their CR LF stay far below the 3999
// bytes a text may have, so the line limits are the ones to check.
static_assert(helpMaxTextLines * (helpMaxLineLength + 2) <= helpMaxTextLength);

int checkHelpTopics(const std::vector<HelpTopic>& topics, const std::vector<int>& required,
                    std::vector<std::string>* errors) {
    // The list may already hold faults from earlier calls, so the result compares its size rather
    // than testing for empty.
    size_t errorsBefore = errors->size();
    // One entry fewer than the index has, because buildHelpImage leaves entry 0 zeroed and starts
    // at entry 1.
    if (static_cast<int>(topics.size()) > helpIndexEntries - 1)
        errors->push_back(std::to_string(topics.size()) + " topics, the index holds " +
                          std::to_string(helpIndexEntries - 1));
    std::map<int, std::string> seen;
    for (const HelpTopic& t : topics) {
        const std::string& here = t.origin;
        if (t.number < 1 || t.number > helpMaxTopicNumber)
            errors->push_back(here + ": topic number " + std::to_string(t.number) + " outside 1.." +
                              std::to_string(helpMaxTopicNumber));
        auto earlier = seen.find(t.number);
        // The map keeps the first origin, so a third use of a number is also reported against the
        // first.
        if (earlier != seen.end())
            errors->push_back(here + ": topic " + std::to_string(t.number) + " again (first at " + earlier->second +
                              ")");
        else
            seen[t.number] = here;
        if (t.title.empty()) errors->push_back(here + ": topic without a title");
        if (static_cast<int>(t.title.size()) > helpTitleSize - 1)
            errors->push_back(here + ": title of " + std::to_string(t.title.size()) + " characters (at most " +
                              std::to_string(helpTitleSize - 1) + ")");
        if (t.lines.empty()) errors->push_back(here + ": topic without text");
        if (static_cast<int>(t.lines.size()) > helpMaxTextLines)
            errors->push_back(here + ": text of " + std::to_string(t.lines.size()) + " lines (at most " +
                              std::to_string(helpMaxTextLines) + ")");
        for (const std::string& line : t.lines)
            if (static_cast<int>(line.size()) > helpMaxLineLength)
                errors->push_back(here + ": a line of " + std::to_string(line.size()) + " characters");
    }
    for (int n : required)
        if (seen.find(n) == seen.end()) errors->push_back("topic " + std::to_string(n) + " is missing");
    return errors->size() == errorsBefore ? 0 : 1;
}

std::string buildHelpImage(const std::vector<HelpTopic>& topics) {
    std::string image(helpIndexSize, '\0');
    HelpIndexEntry index[helpIndexEntries];
    std::memset(index, 0, sizeof index);
    for (size_t i = 0; i < topics.size() && i + 1 < helpIndexEntries; i++) {
        // Topic i goes to entry i + 1. Its offset is the image size before its text is appended,
        // so the first text begins at helpIndexSize.
        const HelpTopic& t = topics[i];
        std::string text;
        // The line ends count towards the length: the lines "ab" and "" make 4 + 2 = 6 bytes.
        for (const std::string& line : t.lines) text += line + "\r\n";
        HelpIndexEntry& e = index[i + 1];
        e.topic = static_cast<uint16_t>(t.number);
        e.offset = static_cast<uint32_t>(image.size());
        e.length = static_cast<uint16_t>(text.size());
        std::memcpy(e.title, t.title.data(), t.title.size() < helpTitleSize - 1 ? t.title.size() : helpTitleSize - 1);
        image += text;
    }
    // The index goes in last, over the zeros reserved at the front, once all offsets are known.
    std::memcpy(image.data(), index, sizeof index);
    return image;
}

// An empty text gives no numbers and returns 0. Numbers are appended item by item, so those before
// a malformed item stay in the list: "3,x" returns 1 with 3 already added.
int parseTopicList(const std::string& text, std::vector<int>* numbers) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(at, end - at);
        at = end + 1;
        char* stop = nullptr;
        long first = std::strtol(item.c_str(), &stop, 10);
        if (stop == item.c_str()) return 1;
        long last = first;
        if (*stop == '-') {
            const char* second = stop + 1;
            last = std::strtol(second, &stop, 10);
            if (stop == second) return 1;
        }
        // Leftover characters refuse the item, so "5x" and "1-3-5" fail, as does a falling range
        // such as "7-4".
        if (*stop != 0 || first < 1 || last < first || last > helpMaxTopicNumber) return 1;
        for (long n = first; n <= last; n++) numbers->push_back(static_cast<int>(n));
    }
    return 0;
}

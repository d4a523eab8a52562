/*
 * Reads one source line by line and turns it into HelpTopic records, with titles and text
 * converted to code page 437. The current topic is held in a pointer that each @topic line
 * replaces; text lines are added to it, and its blank edges are dropped when the next @topic or
 * the end of the text closes it. A fault is recorded and reading goes on, so one run can list
 * several. Limits on the set as a whole are left to checkHelpTopics.
 */
#include "tools/helpc/helpc.h"

#include "desktop/settings/help_format.h"
#include "platform/pc/cp437.h"

#include <cstdint>
#include <cstdlib>

namespace {

std::string where(const std::string& name, int line) { return name + ":" + std::to_string(line); }

// One UTF-8 line to code page 437; "" in `why` when it converted.
std::string toCodePage(const std::string& utf8, std::string* why) {
    // The text in `why` is the only sign of failure, since an empty line also converts to "". It
    // is not cleared here, so callers pass an empty string.
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        uint8_t b = static_cast<uint8_t>(utf8[i]);
        uint32_t cp = 0;
        int more = 0;
        if (b < 0x80) cp = b;
        else if ((b & 0xE0) == 0xC0) cp = b & 0x1F, more = 1;
        else if ((b & 0xF0) == 0xE0) cp = b & 0x0F, more = 2;
        else if ((b & 0xF8) == 0xF0) cp = b & 0x07, more = 3;
        else {
            *why = "malformed UTF-8";
            return "";
        }
        // The last continuation byte is at i + more and must lie inside the string; a sequence cut
        // off by the line's end is refused before it is read.
        if (more > 0 && i + more >= utf8.size()) {
            *why = "malformed UTF-8";
            return "";
        }
        for (int k = 1; k <= more; k++) {
            uint8_t c = static_cast<uint8_t>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) {
                *why = "malformed UTF-8";
                return "";
            }
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = U+00E9.
            cp = (cp << 6) | (c & 0x3F);
        }
        i += 1 + more;
        if (cp < 0x20 || cp == 0x7F) {
            *why = cp == '\t' ? "a tab (the box does not expand tabs)" : "a control character";
            return "";
        }
        uint8_t code = unicodeToCp437(cp);
        // Control characters were refused above, so a code below 0x20 here is taken as having no
        // usable place in the code page.
        if (code < 0x20) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
            *why = std::string("a character not in code page 437 (") + hex + ")";
            return "";
        }
        out += static_cast<char>(code);
    }
    return out;
}

// Cutting '\r' as well lets sources with CR LF line ends parse like those with LF alone.
std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Blank lines inside the text stay. A topic with only blank lines ends up with none, which
// checkHelpTopics reports.
void dropBlankEdges(HelpTopic* t) {
    while (!t->lines.empty() && blank(t->lines.back())) t->lines.pop_back();
    size_t first = 0;
    while (first < t->lines.size() && blank(t->lines[first])) first++;
    t->lines.erase(t->lines.begin(), t->lines.begin() + static_cast<long>(first));
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

int parseHelpSource(const std::string& text, const std::string& name, std::vector<HelpTopic>* topics,
                    std::vector<std::string>* errors) {
    size_t errorsBefore = errors->size();
    HelpTopic* open = nullptr;
    int lineNumber = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string raw = trimRight(text.substr(at, end - at));
        at = end + 1;
        lineNumber++;
        std::string here = where(name, lineNumber);
        // The word must end here: "@remark" is not a comment and falls through to the unknown
        // directives.
        if (startsWith(raw, "@rem") && (raw.size() == 4 || raw[4] == ' ')) continue;
        if (startsWith(raw, "@topic") && (raw.size() == 6 || raw[6] == ' ')) {
            if (open != nullptr) dropBlankEdges(open);
            std::string rest = raw.substr(6);
            size_t numberStart = rest.find_first_not_of(' ');
            char* numberEnd = nullptr;
            long number = numberStart == std::string::npos ? 0 : std::strtol(rest.c_str() + numberStart, &numberEnd, 10);
            // The number must be followed by a blank or the end of the line, so "12a Title" is
            // refused. "12" alone passes with an empty title, which is left to checkHelpTopics.
            if (numberStart == std::string::npos || numberEnd == rest.c_str() + numberStart ||
                (*numberEnd != ' ' && *numberEnd != 0)) {
                errors->push_back(here + ": @topic needs a number and a title");
                // With no open topic, the lines that follow are not added to the topic before the
                // faulty one.
                open = nullptr;
                continue;
            }
            std::string title = numberEnd;
            size_t titleStart = title.find_first_not_of(' ');
            title = titleStart == std::string::npos ? "" : title.substr(titleStart);
            std::string why;
            std::string converted = toCodePage(title, &why);
            if (!why.empty()) errors->push_back(here + ": title has " + why);
            // The topic is added even when its title did not convert, so its text lines still have
            // a place to go.
            topics->push_back(HelpTopic{static_cast<int>(number), converted, {}, here});
            // The pointer is good only until the vector grows again; the next push_back is
            // followed by this same assignment.
            open = &topics->back();
            continue;
        }
        std::string line = raw;
        if (startsWith(raw, "@@")) {
            // Only the first "@" is removed, so "@@topic" becomes the text "@topic" and is not
            // taken as a directive.
            line = raw.substr(1);
        } else if (startsWith(raw, "@")) {
            errors->push_back(here + ": unknown directive (a text line beginning with @ is written @@)");
            continue;
        }
        if (open == nullptr) {
            if (!blank(line)) errors->push_back(here + ": text before the first @topic");
            continue;
        }
        std::string why;
        std::string converted = toCodePage(line, &why);
        if (!why.empty()) {
            errors->push_back(here + ": line has " + why);
            continue;
        }
        // Measured after conversion, where a character is one byte, so an accented letter counts
        // once however long its UTF-8 form is.
        if (static_cast<int>(converted.size()) > helpMaxLineLength)
            errors->push_back(here + ": line of " + std::to_string(converted.size()) + " characters (at most " +
                              std::to_string(helpMaxLineLength) + ")");
        open->lines.push_back(converted);
    }
    if (open != nullptr) dropBlankEdges(open);
    return errors->size() == errorsBefore ? 0 : 1;
}

/*
 * Builds the prompt text by copying the PROMPT value character by character and replacing each $
 * code with text from a set of facts gathered beforehand. Expansion itself reads no clock, drive
 * or environment; rebuildPrompt collects these and writes the result to ShellPrompt. A code that
 * cannot be expanded discards the text built so far in favour of the default prompt.
 */
#include "desktop/shell/prompt.h"

#include "desktop/core/desktop_settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* weekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

void defaultPrompt(const PromptFacts& facts, char (&out)[shellPromptSize]) {
    std::snprintf(out, sizeof out, "%s> ", facts.workingDirectory);
}

// The text of one code, or null for a code that has none.
const char* codeText(char code, const PromptFacts& facts, char* scratch, int size) {
    switch (std::toupper(static_cast<unsigned char>(code))) {
    case '$': return "$";
    case 'T':
        // Minutes and seconds are padded to two digits, hours are not, and the hundredths are
        // fixed text: 9:05:07.00.
        std::snprintf(scratch, size, "%d:%-.2d:%-.2d.00", facts.time.hours, facts.time.minutes, facts.time.seconds);
        return scratch;
    case 'D': {
        int weekday = facts.date.weekday >= 0 && facts.date.weekday < 7 ? facts.date.weekday : 0;
        std::snprintf(scratch, size, "%s %-.2d-%-.2d-%d", weekdays[weekday], facts.date.month, facts.date.day,
                      facts.date.year);
        return scratch;
    }
    case 'P': return facts.workingDirectory;
    case 'V':
        std::snprintf(scratch, size, "DOS version %d.%.2d", facts.dosMajor, facts.dosMinor);
        return scratch;
    case 'N':
        scratch[0] = facts.drive;
        scratch[1] = 0;
        return scratch;
    case 'G': return ">";
    case 'L': return "<";
    case 'B': return "|";
    case 'Q': return "=";
    default: return nullptr;
    }
}

}  // namespace

void expandPrompt(const char* promptVariable, const PromptFacts& facts, char (&out)[shellPromptSize]) {
    if (promptVariable == nullptr) {
        defaultPrompt(facts, out);
        return;
    }
    // The loop writes no terminator of its own; these zeros end the text.
    std::memset(out, 0, sizeof out);
    int length = 0;
    for (const char* p = promptVariable; *p != 0; p++) {
        if (*p != '$') {
            out[length++] = *p;
        } else {
            char code = p[1];
            if (code == 0) {
                defaultPrompt(facts, out);
                return;
            }
            p++;
            if (code == 'h' || code == 'H') {
                // $H takes back the last character, so "AB$H" leaves "A"; on an empty prompt it
                // does nothing.
                if (length > 0) out[--length] = 0;
            } else {
                char scratch[shellPromptSize];
                const char* text = codeText(code, facts, scratch, sizeof scratch);
                if (text == nullptr) {
                    defaultPrompt(facts, out);
                    return;
                }
                // A step adds at most a working directory (70) to at most 59.
                int n = static_cast<int>(strnlen(text, shellPromptSize - 1 - length));
                std::memcpy(out + length, text, static_cast<size_t>(n));
                length += n;
            }
        }
        // One code can overshoot the limit: 58 characters plus a text of 6 make 64, which is cut
        // back to 60 with the rest zeroed.
        if (length > shellPromptLimit - 1) {
            length = shellPromptLimit;
            std::memset(out + length, 0, sizeof out - static_cast<size_t>(length));
            return;
        }
    }
}

void rebuildPrompt() {
    PromptFacts facts;
    facts.workingDirectory = Settings->ShellWorkingDirectory;
    dosGetTime(&facts.time);
    dosGetDate(&facts.date);
    dosGetVersion(&facts.dosMajor, &facts.dosMinor);
    // Drives count from 0, so 2 becomes 'C'.
    facts.drive = static_cast<char>('A' + dosGetDrive());
    expandPrompt(dosGetEnv("PROMPT"), facts, ShellPrompt);
}

// Reading command lines the way the DOS command interpreter reads them:
// internal command names, drive changes, the program word, batch
// parameters and environment variables, redirections, words, prompts.
// Nothing here does I/O, so the rules can be checked as tables.
#include "platform/dos/dos.h"
#include "platform/pc/cp437.h"
#include "platform/vcom/vcom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Carriage return and newline are not blanks here, so a line must lose its line end before these
// parsers see it, as copyTrimmed does in runLine.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Only ASCII letters change, whatever the locale, so the bytes of a UTF-8 sequence pass through
// untouched.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// What may follow an internal command's name.
enum Separators : uint8_t {
    sepBlanks = 0,  // only blanks: "callx" is not "call"
    sepEcho = 1,    // "echo.", "echo:", ... as DOS allows
    sepPath = 2,    // "cd..", "cd\"
};

struct InternalName {
    const char* name;
    uint8_t command;
    uint8_t separators;
};

// Names are in lower case, but findInternal compares without regard to case. Two names may share
// one command, as cd and chdir do.
constexpr InternalName internalNames[] = {
    {"echo", cmdEcho, sepEcho},   {"cls", cmdCls, sepBlanks},     {"rem", cmdRem, sepBlanks},
    {"cd", cmdCd, sepPath},       {"chdir", cmdCd, sepPath},      {"call", cmdCall, sepBlanks},
    {"exit", cmdExit, sepBlanks}, {"set", cmdSet, sepBlanks},     {"prompt", cmdPrompt, sepBlanks},
    {"shift", cmdShift, sepBlanks}, {"goto", cmdGoto, sepBlanks}, {"pause", cmdPause, sepBlanks},
    {"win", cmdWin, sepBlanks},
};

// The test for 0 comes first because strchr also finds the terminating zero of its own list, which
// would make the end of the line count as a separator.
bool echoSeparator(char c) { return c != 0 && std::strchr(".:;,=/[\\+(", c) != nullptr; }

// Appends the whole piece or nothing, and keeps out terminated. The >= leaves room for the zero:
// with outSize 8 and 5 bytes used, 2 more fit and 3 are refused.
bool appendText(char* out, size_t outSize, size_t* used, const char* text, size_t length) {
    if (*used + length >= outSize) return false;
    std::memcpy(out + *used, text, length);
    *used += length;
    out[*used] = 0;
    return true;
}

// The range test also keeps out 0, which strchr would otherwise find. The dot is refused here, and
// isDosWord allows it separately.
bool dosNameChar(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return false;
    return std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

}  // namespace

// Blanks may stand between the signs: "@ @echo off" returns a pointer to "echo off" with quiet
// set. The result points into line itself.
const char* skipAtSigns(const char* line, bool* quiet) {
    *quiet = false;
    for (;;) {
        while (isBlank(*line)) line++;
        if (*line != '@') return line;
        *quiet = true;
        line++;
    }
}

// A matching prefix is not enough; the character after it decides. "cdrom" begins with "cd", but
// 'r' is no separator, so the search goes on and ends in cmdNone with tail at the first word.
int findInternal(const char* line, const char** tail) {
    while (isBlank(*line)) line++;
    for (const InternalName& n : internalNames) {
        size_t length = std::strlen(n.name);
        if (strncasecmp(line, n.name, length) != 0) continue;
        char next = line[length];
        const char* rest = line + length;
        if (next == 0 || isBlank(next)) {
            while (isBlank(*rest)) rest++;
        } else if (n.separators == sepEcho && echoSeparator(next)) {
            rest++;  // DOS swallows this one character: "echo." is an empty line
        } else if (n.separators == sepPath && (next == '.' || next == '\\' || next == '/')) {
            // the argument starts right here: "cd.." is "cd .."
        } else {
            continue;
        }
        *tail = rest;
        return n.command;
    }
    *tail = line;
    return cmdNone;
}

// Accepts a letter and colon with nothing but blanks after them: "c: " gives drive 2, while
// "C:\DOCS" gives -1. The drive is written on success only, and whether it exists is for
// changeDrive to check.
int parseDriveChange(const char* line, int* drive) {
    while (isBlank(*line)) line++;
    char letter = upper(line[0]);
    if (letter < 'A' || letter > 'Z' || line[1] != ':') return -1;
    const char* rest = line + 2;
    while (isBlank(*rest)) rest++;
    if (*rest != 0) return -1;
    *drive = letter - 'A';
    return 0;
}

// Cuts "dir/w" into "dir" and "/w", but leaves "./run" whole. The tail points into line and keeps
// its leading blanks, so line must outlive it.
void splitCommandWord(const char* line, char* word, size_t wordSize, const char** tail) {
    while (isBlank(*line)) line++;
    // A host path ("/usr/bin/x", "./run") keeps its slashes; in a DOS word
    // a slash starts a switch ("dir/w").
    bool hostStyle = line[0] == '/' || line[0] == '.' || line[0] == '~';
    size_t n = 0;
    const char* p = line;
    while (*p && !isBlank(*p) && *p != '<' && *p != '>' && *p != '|' && (hostStyle || *p != '/')) {
        // A word too long for the buffer is cut, yet p still walks to its real end, so the tail
        // does not begin in the middle of the word.
        if (n + 1 < wordSize) word[n++] = *p;
        p++;
    }
    if (wordSize > 0) word[n] = 0;
    *tail = p;
}

// Uses the same quote rule as splitPipeline, so a '|' inside quotes is plain text to both and the
// two agree on what a pipeline is.
bool hasPipe(const char* line) {
    bool quoted = false;
    for (const char* p = line; *p; p++) {
        if (*p == '"') quoted = !quoted;
        else if (*p == '|' && !quoted) return true;
    }
    return false;
}

// Copies the line into storage and cuts it there, so the parts live only as long as storage does.
// Blanks around a part stay: "a | b" gives "a " and " b".
int splitPipeline(const char* line, char* storage, size_t storageSize, char** parts, int maxParts) {
    size_t length = std::strlen(line);
    if (length + 1 > storageSize) return -1;
    std::memcpy(storage, line, length + 1);
    int count = 0;
    bool quoted = false;
    char* start = storage;
    for (char* p = storage;; p++) {
        if (*p == '"') quoted = !quoted;
        if (*p != 0 && (*p != '|' || quoted)) continue;
        // Must be read before the zero is written over *p, or every '|' would look like the end of
        // the line.
        bool last = *p == 0;
        *p = 0;
        const char* q = start;
        while (isBlank(*q)) q++;
        // A part of blanks alone is an error, which rejects "a||b", "|a" and "a|", as does one
        // part more than the caller has room for.
        if (*q == 0 || count == maxParts) return -1;
        parts[count++] = start;
        if (last) break;
        start = p + 1;
    }
    return count;
}

// Works in a single pass, so percent signs inside an inserted value are not expanded again. On -1
// the output is incomplete, and runBatches then runs the raw line instead.
int substituteBatchLine(const char* in, const char* const* args, int argCount, char* out, size_t outSize) {
    size_t used = 0;
    if (outSize == 0) return -1;
    out[0] = 0;
    for (const char* p = in; *p;) {
        if (*p != '%') {
            if (!appendText(out, outSize, &used, p, 1)) return -1;
            p++;
            continue;
        }
        char next = p[1];
        if (next == '%') {
            if (!appendText(out, outSize, &used, "%", 1)) return -1;
            // A digit is tested before a name, so "%1abc%" is parameter 1 followed by "abc%". The
            // caller has already moved args by the shift count, so index 0 is whatever SHIFT left
            // first.
            p += 2;
        } else if (next >= '0' && next <= '9') {
            int index = next - '0';
            // A parameter that was not given expands to nothing and is no error; only a lack of
            // room fails.
            if (index < argCount && args[index] != nullptr &&
                !appendText(out, outSize, &used, args[index], std::strlen(args[index])))
                return -1;
            p += 2;
        } else {
            // %NAME%: a name without blanks up to the next percent sign.
            const char* close = p + 1;
            while (*close && *close != '%' && !isBlank(*close)) close++;
            // A percent sign that opens no name stays as text, so "100% sure" comes through
            // unchanged.
            if (*close != '%' || close == p + 1) {
                if (!appendText(out, outSize, &used, "%", 1)) return -1;
                p++;
                continue;
            }
            char name[128];
            size_t length = static_cast<size_t>(close - (p + 1));
            if (length >= sizeof name) length = sizeof name - 1;
            std::memcpy(name, p + 1, length);
            name[length] = 0;
            const char* value = std::getenv(name);
            // The exact spelling wins. Host variable names are case-sensitive while DOS ones are
            // in upper case, so "%path%" falls back to PATH.
            if (value == nullptr) {
                for (size_t i = 0; i < length; i++) name[i] = upper(name[i]);
                value = std::getenv(name);
            }
            // An unset variable leaves nothing behind, not even its percent signs.
            if (value != nullptr && !appendText(out, outSize, &used, value, std::strlen(value))) return -1;
            p = close + 1;
        }
    }
    return 0;
}

// Edits text in place, which works because write never gets ahead of p. "sort <in.txt /r" leaves
// "sort  /r" and puts in.txt in input. Quotes stay in the text for splitArguments to read.
int takeRedirections(char* text, VcomRedirect* redirect) {
    redirect->input[0] = 0;
    redirect->output[0] = 0;
    redirect->append = false;
    bool quoted = false;
    char* write = text;
    for (char* p = text; *p;) {
        if (*p == '"') quoted = !quoted;
        if (quoted || (*p != '<' && *p != '>')) {
            *write++ = *p++;
            continue;
        }
        bool input = *p == '<';
        bool append = !input && p[1] == '>';
        p += append ? 2 : 1;
        while (isBlank(*p)) p++;
        // A second redirection of the same kind overwrites the first, so the last one named
        // counts.
        char* target = input ? redirect->input : redirect->output;
        size_t n = 0;
        while (*p && !isBlank(*p) && *p != '<' && *p != '>' && *p != '|') {
            if (n + 1 < vcomLineMax) target[n++] = *p;
            p++;
        }
        target[n] = 0;
        // Nothing followed the sign, as in "sort >". The text is cut at this point, so a caller
        // must not go on with it.
        if (n == 0) {
            *write = 0;
            return -1;
        }
        if (!input) redirect->append = append;
    }
    *write = 0;
    // The words before a redirection keep their blank; the end does not.
    while (write > text && isBlank(write[-1])) *--write = 0;
    return 0;
}

// The words point into storage, one after another, each with its zero. Batch parameters keep their
// quotes, so that "MY FILE" put in for %1 is still one word when the new line is split.
int splitWords(const char* text, bool keepQuotes, char* storage, size_t storageSize, char** words, int maxWords) {
    int count = 0;
    size_t used = 0;
    const char* p = text;
    for (;;) {
        while (isBlank(*p)) p++;
        // Words beyond maxWords are dropped without an error; only full storage returns -1.
        if (*p == 0 || count == maxWords) break;
        char* word = storage + used;
        bool quoted = false;
        while (*p && (quoted || !isBlank(*p))) {
            if (*p == '"') {
                quoted = !quoted;
                if (!keepQuotes) {
                    p++;
                    continue;
                }
            }
            if (used + 1 >= storageSize) return -1;
            storage[used++] = *p++;
        }
        // Matters for a word that stored no characters, such as "" with quotes removed: the loop's
        // own room check did not run for it.
        if (used + 1 > storageSize) return -1;
        storage[used++] = 0;
        words[count++] = word;
    }
    return count;
}

// Differs from splitWords by noting which words had quotes, because the quotes themselves are gone
// afterwards. addProgramArguments needs this to leave a quoted "*.TXT" unexpanded.
int splitArguments(const char* text, char* storage, size_t storageSize, char** words, bool* quoted, int maxWords) {
    int count = 0;
    size_t used = 0;
    const char* p = text;
    for (;;) {
        while (isBlank(*p)) p++;
        if (*p == 0 || count == maxWords) break;
        char* word = storage + used;
        bool inQuotes = false;
        bool sawQuote = false;
        while (*p && (inQuotes || !isBlank(*p))) {
            if (*p == '"') {
                inQuotes = !inQuotes;
                // One quote anywhere marks the whole word, so a"*" counts as quoted too.
                sawQuote = true;
                p++;
                continue;
            }
            if (used + 1 >= storageSize) return -1;
            storage[used++] = *p++;
        }
        if (used + 1 > storageSize) return -1;
        storage[used++] = 0;
        quoted[count] = sawQuote;
        words[count++] = word;
    }
    return count;
}

bool hasWildcard(const char* word) { return std::strpbrk(word, "*?") != nullptr; }

// Only the low byte of a key is used. Lines are rows of lineSize bytes in one block, and keys
// after the last Enter produce no line.
int keystrokesToLines(const uint16_t* keys, int count, char* lines, int lineSize, int maxLines) {
    int lineCount = 0;
    int length = 0;
    char* line = lines;
    for (int i = 0; i < count && lineCount < maxLines; i++) {
        uint8_t c = static_cast<uint8_t>(keys[i] & 0xFF);
        if (c == 0x0D) {
            line[length] = 0;
            lineCount++;
            line = lines + static_cast<size_t>(lineCount) * static_cast<size_t>(lineSize);
            length = 0;
        } else if (c == 0x08) {
            // Back over a whole UTF-8 sequence.
            while (length > 0 && (static_cast<uint8_t>(line[length - 1]) & 0xC0) == 0x80) length--;
            // The loop above removed the continuation bytes; this removes the first byte. For C3
            // A9, A9 goes in the loop and C3 here.
            if (length > 0) length--;
        } else if (c == 0x1B) {
            length = 0;
        } else if (c == 0 || c == 0xE0 || (c < 0x20 && c != '\t')) {
            // Extended keys and control characters edit nothing here.
        } else {
            char bytes[4];
            int n = c < 0x80 ? (bytes[0] = static_cast<char>(c), 1) : utf8Encode(cp437ToUnicode[c], bytes);
            // A character that does not fit is dropped whole, so no UTF-8 sequence is split and a
            // byte remains for the zero.
            if (length + n < lineSize) {
                std::memcpy(line + length, bytes, static_cast<size_t>(n));
                length += n;
            }
        }
    }
    return lineCount;
}

// With the default "$p$g" and a cwd of "C:\DOCS" this gives "C:\DOCS>". A piece too long for the
// room left is skipped, and later shorter ones may still go in.
void expandPrompt(const char* prompt, const char* cwd, char* out, size_t outSize) {
    size_t used = 0;
    if (outSize == 0) return;
    out[0] = 0;
    for (const char* p = prompt; *p; p++) {
        if (*p != '$') {
            appendText(out, outSize, &used, p, 1);
            continue;
        }
        p++;
        char code = static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
        char buffer[64];
        const char* add = "";
        switch (code) {
            // A '$' ending the prompt adds nothing. Stepping back lets the loop's own p++ land on
            // the zero instead of passing it.
            case 0: p--; break;
            case 'p': add = cwd; break;
            case 'g': add = ">"; break;
            case 'l': add = "<"; break;
            case 'b': add = "|"; break;
            case 'q': add = "="; break;
            case '$': add = "$"; break;
            case '_': add = "\n"; break;
            case 'e': add = "\x1b"; break;
            case 'n':
                // Relies on cwd beginning with the drive letter, as currentDirectoryText writes
                // it.
                buffer[0] = cwd[0];
                buffer[1] = 0;
                add = buffer;
                break;
            case 'v': add = "Vesk DOS Version 5.00"; break;
            case 'h':
                // Erases one byte already written, so "$t$h$h$h" turns "12:34:56.78" into
                // "12:34:56".
                if (used > 0) out[--used] = 0;
                break;
            case 'd': {
                DosDate d;
                dosGetDate(&d);
                static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
                // The remainder keeps the index inside the seven names, whose order takes 0 as
                // Sunday.
                std::snprintf(buffer, sizeof buffer, "%s %02d-%02d-%04d", days[d.weekday % 7], d.month, d.day,
                              d.year);
                add = buffer;
                break;
            }
            case 't': {
                DosTime t;
                dosGetTime(&t);
                std::snprintf(buffer, sizeof buffer, "%2d:%02d:%02d.%02d", t.hours, t.minutes, t.seconds,
                              t.hundredths);
                add = buffer;
                break;
            }
            default: break;  // DOS ignores codes it does not know
        }
        appendText(out, outSize, &used, add, std::strlen(add));
    }
}

// Checks characters only, not the 8.3 lengths or the number of dots: "NOTES.TXT" passes, "A*B" and
// an empty word do not.
bool isDosWord(const char* word) {
    if (*word == 0) return false;
    for (const char* p = word; *p; p++)
        if (*p != '.' && !dosNameChar(static_cast<unsigned char>(*p))) return false;
    return true;
}

bool isDosPathWord(const char* word) {
    if (std::strchr(word, '\\') != nullptr) return true;
    char letter = upper(word[0]);
    if (letter >= 'A' && letter <= 'Z' && word[1] == ':') return true;
    size_t length = std::strlen(word);
    // The length test comes first so that the index cannot fall before the word. For "FORMAT.COM",
    // length 10, the dot is at 6 and the extension starts at 7.
    if (length < 4 || word[length - 4] != '.') return false;
    const char* ext = word + length - 3;
    return strcasecmp(ext, "com") == 0 || strcasecmp(ext, "exe") == 0 || strcasecmp(ext, "bat") == 0;
}

// Serves the hint in badCommand. The comparison is exact because shell names are case-sensitive,
// so "EXPORT" gets no hint.
bool isShellBuiltin(const char* word) {
    static const char* const names[] = {
        ".",      ":",      "[",     "alias",  "bg",     "break", "case",  "cd",      "command", "continue",
        "do",     "done",   "echo",  "elif",   "else",   "esac",  "eval",  "exec",    "exit",    "export",
        "false",  "fc",     "fg",    "fi",     "for",    "getopts", "hash", "if",     "jobs",    "kill",
        "local",  "printf", "pwd",   "read",   "readonly", "return", "set", "shift",  "test",    "then",
        "times",  "trap",   "true",  "type",   "ulimit", "umask", "unalias", "unset", "until",   "wait",
        "while",  "{",      "}",     "!",
    };
    for (const char* n : names)
        if (std::strcmp(word, n) == 0) return true;
    return false;
}

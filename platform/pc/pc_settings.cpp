/*
 * Turns environment variables into a PcSettings record, read at power-on before a terminal is
 * opened. pcReadSettings first fills in defaults, taking the character set from the locale, and
 * then lets the variables override them. The order of the reads matters, since later ones
 * overwrite what earlier ones chose. The first bad value ends the reading with -1 and a message in
 * the caller's buffer, and the record may then be only partly filled.
 */
#include "platform/pc/pc_state.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

constexpr size_t defaultFarMemory = 64u * 1024 * 1024;
constexpr int defaultEscapeDelayMs = 250;

// Takes a length because the name may sit inside a longer string: in "de_DE.UTF-8@euro" it is the
// five characters between the dot and the at sign.
bool isUtf8Name(const char* codeset, size_t length) {
    return (length == 5 && strncasecmp(codeset, "utf-8", 5) == 0) || (length == 4 && strncasecmp(codeset, "utf8", 4) == 0);
}

// Whether the locale's character set is UTF-8, as the C library would
// decide it from the environment.
bool localeIsUtf8() {
    // The first of these that is set decides.
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* name : names) {
        const char* v = std::getenv(name);
        // An empty variable counts as unset, so the next name in the list gets its turn.
        if (v == nullptr || *v == 0) continue;
        // "C" and "POSIX" are what bare containers say even on UTF-8
        // terminals; only a locale naming another character set counts.
        if (std::strcmp(v, "C") == 0 || std::strcmp(v, "POSIX") == 0) return true;
        const char* dot = std::strchr(v, '.');
        if (dot != nullptr) {
            const char* end = std::strchr(dot, '@');
            size_t length = end != nullptr ? static_cast<size_t>(end - dot - 1) : std::strlen(dot + 1);
            return isUtf8Name(dot + 1, length);
        }
        // A name without a character set ("de_DE", "fr_FR@euro") means the
        // locale's traditional one: the C library knows it when the locale
        // is installed, and it is an eight-bit set otherwise.
        locale_t locale = newlocale(LC_CTYPE_MASK, v, static_cast<locale_t>(0));
        if (locale == static_cast<locale_t>(0)) return false;
        const char* codeset = nl_langinfo_l(CODESET, locale);
        // Compared before freelocale, because the string may belong to the locale object.
        bool utf8 = codeset != nullptr && isUtf8Name(codeset, std::strlen(codeset));
        freelocale(locale);
        return utf8;
    }
    // None of the three is set, which is treated like the "C" locale above.
    return true;
}

// Reads a decimal number with an optional K, M or G, in powers of 1024: "64M" gives 67108864. On
// -1 *out keeps its old value.
int parseSize(const char* text, size_t* out) {
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text, &end, 10);
    // strtoull accepts a minus sign and wraps the value round instead of failing, hence the look
    // at the first character.
    if (end == text || errno != 0 || *text == '-') return -1;
    unsigned long long scale = 1;
    if (*end == 'K' || *end == 'k') scale = 1024, end++;
    else if (*end == 'M' || *end == 'm') scale = 1024 * 1024, end++;
    else if (*end == 'G' || *end == 'g') scale = 1024ull * 1024 * 1024, end++;
    if (*end != 0) return -1;
    // Dividing the limit of 2^40 bytes, rather than multiplying v first, keeps the test from
    // overflowing: "1024G" just passes, "1025G" does not.
    if (v > (1ull << 40) / scale) return -1;
    *out = static_cast<size_t>(v * scale);
    return 0;
}

}  // namespace

int pcReadSettings(PcSettings* s, char* error, size_t errorSize) {
    // The zeros also serve as defaults: no state directory and no forced monochrome.
    std::memset(s, 0, sizeof *s);
    s->farMemory = defaultFarMemory;
    s->escapeDelayMs = defaultEscapeDelayMs;
    s->forcedAdapter = -1;
    s->colourMode = termColourIndexed;
    s->ascii = !localeIsUtf8();
    // What an eight-bit terminal sends for a typed letter is its Latin-1 byte.
    s->eightBitInput = s->ascii;

    if (const char* v = std::getenv("VESK_FARMEM"); v != nullptr && *v != 0) {
        if (parseSize(v, &s->farMemory) != 0) {
            std::snprintf(error, errorSize, "VESK_FARMEM: \"%s\" is not a size (bytes, or a number with K, M or G)", v);
            return -1;
        }
    }
    if (const char* v = std::getenv("VESK_ESCDELAY"); v != nullptr && *v != 0) {
        char* end = nullptr;
        long ms = std::strtol(v, &end, 10);
        // The whole text must be a number, so "250ms" is refused. For a number too large strtol
        // returns LONG_MAX, which the upper bound catches.
        if (end == v || *end != 0 || ms < 0 || ms > 5000) {
            std::snprintf(error, errorSize, "VESK_ESCDELAY: \"%s\" is not a number of milliseconds from 0 to 5000", v);
            return -1;
        }
        s->escapeDelayMs = static_cast<int>(ms);
    }
    // Read before VESK_COLOURS, so that an explicit choice there wins, while "auto" keeps what
    // NO_COLOR and TERM decided.
    const char* noColor = std::getenv("NO_COLOR");
    if (noColor != nullptr && *noColor != 0) s->colourMode = termColourMono;
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::strcmp(term, "dumb") == 0) s->colourMode = termColourMono;
    if (const char* v = std::getenv("VESK_COLOURS"); v != nullptr && *v != 0) {
        if (std::strcmp(v, "auto") == 0) {
        } else if (std::strcmp(v, "16") == 0) {
            s->colourMode = termColourIndexed;
        } else if (std::strcmp(v, "vga") == 0) {
            s->colourMode = termColourVga;
        } else if (std::strcmp(v, "mono") == 0) {
            s->colourMode = termColourMono;
        } else {
            std::snprintf(error, errorSize, "VESK_COLOURS: \"%s\" is not one of auto, 16, vga, mono", v);
            return -1;
        }
    }
    if (const char* v = std::getenv("VESK_ADAPTER"); v != nullptr && *v != 0) {
        if (std::strcmp(v, "auto") == 0) {
        } else if (std::strcmp(v, "vga") == 0) {
            s->forcedAdapter = pcAdapterVga;
        } else if (std::strcmp(v, "ega") == 0) {
            s->forcedAdapter = pcAdapterEga;
        } else if (std::strcmp(v, "cga") == 0) {
            s->forcedAdapter = pcAdapterCga;
        } else if (std::strcmp(v, "mda") == 0) {
            // There is no separate MDA class: it is a CGA with the monochrome flag, as "mono" is a
            // VGA with it.
            s->forcedAdapter = pcAdapterCga;
            s->forcedMonochrome = true;
        } else if (std::strcmp(v, "mono") == 0) {
            s->forcedAdapter = pcAdapterVga;
            s->forcedMonochrome = true;
        } else {
            std::snprintf(error, errorSize, "VESK_ADAPTER: \"%s\" is not one of auto, vga, ega, cga, mda, mono", v);
            return -1;
        }
        // A monochrome adapter overrules the colours chosen above: VESK_COLOURS=vga with
        // VESK_ADAPTER=mono ends up mono.
        if (s->forcedMonochrome) s->colourMode = termColourMono;
    }
    if (const char* v = std::getenv("VESK_CHARSET"); v != nullptr && *v != 0) {
        if (std::strcmp(v, "auto") == 0) {
        } else if (strcasecmp(v, "utf-8") == 0 || strcasecmp(v, "utf8") == 0) {
            s->ascii = false;
            s->eightBitInput = false;
        } else if (strcasecmp(v, "ascii") == 0) {
            // Changes only what is shown. eightBitInput stays as the locale set it, so a UTF-8
            // terminal's typed letters are still decoded as UTF-8.
            s->ascii = true;
        } else {
            std::snprintf(error, errorSize, "VESK_CHARSET: \"%s\" is not one of auto, utf-8, ascii", v);
            return -1;
        }
    }
    if (const char* v = std::getenv("VESK_PC"); v != nullptr && *v != 0) {
        struct stat st;
        // The length test leaves room for the final zero, at most 255 characters, which the strcpy
        // below relies on.
        if (v[0] != '/' || std::strlen(v) >= sizeof s->stateDirectory || stat(v, &st) != 0 || !S_ISDIR(st.st_mode)) {
            std::snprintf(error, errorSize, "VESK_PC: \"%s\" is not an existing absolute directory", v);
            return -1;
        }
        std::strcpy(s->stateDirectory, v);
    }
    return 0;
}

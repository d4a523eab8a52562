// Linux programs take host paths. A command line written for DOS names
// files the DOS way (the pickers hand out "C:\DOCS\NOTES.TXT" or
// "NOTES.TXT"), so the words that are DOS names of existing places are
// given to Linux programs by their host paths.
#include "platform/dos/dos.h"
#include "platform/vcom/vcom.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

bool hasLowerCase(const char* w) {
    for (; *w; w++)
        if (std::islower(static_cast<unsigned char>(*w))) return true;
    return false;
}

// A name the way DOS lists one: upper case, a dot, no path.
bool looksLikeListedName(const char* w) {
    return std::strchr(w, '.') != nullptr && std::strchr(w, '/') == nullptr && !hasLowerCase(w) && w[0] != '.' &&
           w[0] != '-';
}

bool looksLikeDosPath(const char* w) {
    bool drive = std::isalpha(static_cast<unsigned char>(w[0])) && w[1] == ':' && w[2] == '\\';
    return drive || (std::strchr(w, '\\') != nullptr && std::strchr(w, '/') == nullptr);
}

}  // namespace

bool hostWordFor(const char* word, char* out, size_t outSize) {
    if (!looksLikeDosPath(word) && !(looksLikeListedName(word) && access(word, F_OK) != 0)) return false;
    char host[vcomPathMax];
    if (dosToHostPath(word, host, sizeof host) != dosOk || access(host, F_OK) != 0) return false;
    return std::snprintf(out, outSize, "%s", host) < static_cast<int>(outSize);
}

int hostLine(const char* line, char* out, size_t outSize) {
    size_t used = 0;
    auto put = [&](const char* text, size_t n) {
        if (used + n >= outSize) return false;
        std::memcpy(out + used, text, n);
        used += n;
        out[used] = 0;
        return true;
    };
    out[0] = 0;
    const char* p = line;
    while (*p != 0) {
        if (std::isspace(static_cast<unsigned char>(*p))) {
            if (!put(p, 1)) return -1;
            p++;
            continue;
        }
        // A word runs to white space; quoted words are the shell's business.
        const char* start = p;
        bool quoted = false;
        while (*p != 0 && !std::isspace(static_cast<unsigned char>(*p))) {
            if (*p == '\'' || *p == '"') quoted = true;
            p++;
        }
        char word[vcomLineMax];
        size_t n = static_cast<size_t>(p - start);
        if (n >= sizeof word) n = sizeof word - 1;
        std::memcpy(word, start, n);
        word[n] = 0;
        char host[vcomPathMax];
        if (!quoted && hostWordFor(word, host, sizeof host)) {
            // Quoted for the shell: host names may hold anything.
            if (!put("'", 1)) return -1;
            for (const char* h = host; *h; h++) {
                bool ok = *h == '\'' ? put("'\\''", 4) : put(h, 1);
                if (!ok) return -1;
            }
            if (!put("'", 1)) return -1;
        } else if (!put(start, static_cast<size_t>(p - start))) {
            return -1;
        }
    }
    return 0;
}

// The one bounded copy of a text into a fixed buffer: cut to fit (or to a
// limit), always terminated, a null text copied as empty. Returns the
// number of characters copied.
#pragma once

#include <cstddef>
#include <cstring>

inline int copyText(char* out, size_t size, const char* text, size_t limit = static_cast<size_t>(-1)) {
    if (out == nullptr || size == 0) return 0;
    // Never reads past what can be copied: a field without its end is safe.
    size_t most = limit < size - 1 ? limit : size - 1;
    size_t n = text != nullptr ? strnlen(text, most) : 0;
    if (n > 0) std::memmove(out, text, n);
    out[n] = 0;
    return static_cast<int>(n);
}

template <size_t N>
int copyText(char (&out)[N], const char* text, size_t limit = static_cast<size_t>(-1)) {
    return copyText(out, N, text, limit);
}

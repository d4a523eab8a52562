/*
 * Finds line breaks and search matches in a byte array by reading it, with no state kept between
 * calls. The two line skips count LFs a block at a time and search for single LFs only once a
 * block is known to hold the wanted one. Where SSE2 is available, the counting, line end and text
 * search loops take sixteen bytes a step and leave the shorter rest to a byte loop; without it the
 * byte loops do the whole work with the same result. Offsets count from the start of the text, and
 * an end offset is exclusive.
 */
#include "desktop/editor/text_scan.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint8_t lineFeed = '\n';
constexpr uint8_t carriageReturn = '\r';
// Blocks a forward or backward line skip counts before it looks closer.
constexpr int32_t skipBlock = 4096;

inline uint8_t lowerAscii(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c; }
inline uint8_t upperAscii(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

int64_t countByte(const uint8_t* p, int64_t n, uint8_t byte) {
    int64_t count = 0;
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi8(static_cast<char>(byte));
    const __m128i zero = _mm_setzero_si128();
    while (n - i >= 16) {
        // Each lane counts up to 255 matches before the lanes are summed.
        int64_t steps = (n - i) / 16;
        if (steps > 255) steps = 255;
        __m128i lanes = zero;
        for (int64_t s = 0; s < steps; s++, i += 16) {
            __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            // A matching lane compares to 0xFF, which is -1 as a signed byte, so subtracting it
            // adds 1.
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(chunk, needle));
        }
        // Against zero this adds the lanes up in two groups of eight, one in each 64-bit half. A
        // group is at most 8 * 255 = 2040, so word 4 holds the whole upper sum.
        __m128i sums = _mm_sad_epu8(lanes, zero);
        count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    for (; i < n; i++) count += p[i] == byte;
    return count;
}

}  // namespace

int32_t countLineFeeds(const uint8_t* text, int32_t from, int32_t to) {
    if (to <= from) return 0;
    return static_cast<int32_t>(countByte(text + from, to - from, lineFeed));
}

int32_t skipLinesForward(const uint8_t* text, int32_t from, int32_t end, int32_t n) {
    int32_t p = from;
    while (n > 0 && p < end) {
        int32_t block = end - p < skipBlock ? end - p : skipBlock;
        int32_t inBlock = countLineFeeds(text, p, p + block);
        if (inBlock < n) {
            n -= inBlock;
            p += block;
            continue;
        }
        for (;;) {
            // The count has shown at least n LFs from p on, so memchr finds one each time and the
            // hit is not null.
            const void* hit = std::memchr(text + p, lineFeed, static_cast<size_t>(end - p));
            p = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - text) + 1;
            if (--n == 0) return p;
        }
    }
    return n == 0 ? p : -1;
}

int32_t skipLinesBackward(const uint8_t* text, int32_t lineStart, int32_t n) {
    int32_t wanted = n + 1;  // the LF ending the line above the target counts too
    int32_t p = lineStart;
    while (p > 0) {
        int32_t block = p < skipBlock ? p : skipBlock;
        int32_t inBlock = countLineFeeds(text, p - block, p);
        if (inBlock < wanted) {
            wanted -= inBlock;
            p -= block;
            continue;
        }
        // For the bytes a, LF, b, LF, c with lineStart 4 and n = 1, two LFs are wanted: the hits
        // are at 3 and then 1, and the result is 2, where b starts. Each hit becomes the exclusive
        // end of the next search, so no LF is counted twice.
        for (;;) {
            const void* hit = memrchr(text, lineFeed, static_cast<size_t>(p));
            p = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - text);
            if (--wanted == 0) return p + 1;
        }
    }
    return 0;
}

int32_t findLineEnd(const uint8_t* text, int32_t from, int32_t end) {
    int32_t p = from;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8(static_cast<char>(lineFeed));
    const __m128i cr = _mm_set1_epi8(static_cast<char>(carriageReturn));
    while (end - p >= 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p));
        int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr)));
        // Bit i of the mask stands for the byte at p + i, so the lowest set bit is the first line
        // end.
        if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    for (; p < end; p++)
        if (text[p] == lineFeed || text[p] == carriageReturn) return p;
    return end;
}

int32_t findTextNoCase(const uint8_t* text, int32_t from, int32_t end, const char* pattern, int32_t length) {
    constexpr int32_t longestPattern = 256;
    if (length <= 0 || length > longestPattern || from < 0 || end - from < length) return -1;
    uint8_t lower[longestPattern];
    for (int32_t i = 0; i < length; i++) lower[i] = lowerAscii(static_cast<uint8_t>(pattern[i]));
    auto matchesAt = [&](int32_t q) {
        for (int32_t i = 0; i < length; i++)
            if (lowerAscii(text[q + i]) != lower[i]) return false;
        return true;
    };
    int32_t last = end - length;  // the last position a match may start
    int32_t p = from;
#if defined(__SSE2__)
    // Candidates have the pattern's first byte at p and its last byte at
    // p + length - 1, in either case; only they are compared in full.
    const __m128i firstLow = _mm_set1_epi8(static_cast<char>(lower[0]));
    const __m128i firstUp = _mm_set1_epi8(static_cast<char>(upperAscii(lower[0])));
    const __m128i lastLow = _mm_set1_epi8(static_cast<char>(lower[length - 1]));
    const __m128i lastUp = _mm_set1_epi8(static_cast<char>(upperAscii(lower[length - 1])));
    // All sixteen starts p to p + 15 must be possible ones. The second load then ends at p + 15 +
    // length - 1, which is still before end.
    while (last - p >= 15) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + p + length - 1));
        __m128i firstHit = _mm_or_si128(_mm_cmpeq_epi8(a, firstLow), _mm_cmpeq_epi8(a, firstUp));
        __m128i lastHit = _mm_or_si128(_mm_cmpeq_epi8(b, lastLow), _mm_cmpeq_epi8(b, lastUp));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firstHit, lastHit)));
        while (mask != 0) {
            int32_t q = p + __builtin_ctz(mask);
            if (matchesAt(q)) return q;
            // Clears the lowest set bit, so candidates are tried in rising order and the first
            // match wins.
            mask &= mask - 1;
        }
        p += 16;
    }
#endif
    for (; p <= last; p++)
        if (matchesAt(p)) return p;
    return -1;
}

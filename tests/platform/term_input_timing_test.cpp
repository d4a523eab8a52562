// Esc followed by another key, at every distance in time and in every
// split of the bytes into reads: the decoder decides by the bytes, so the
// bytes of a key's sequence never come out as typed characters.
#include "platform/pc/term_input.h"

#include <gtest/gtest.h>

#include "tests/driver/case_names.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr uint16_t esc = 0x011B, f1 = 0x3B00, f5 = 0x3F00, f8 = 0x4200, altF8 = 0x6F00, up = 0x48E0,
                   altUp = 0x9800, ctrlLeft = 0x73E0, altF = 0x2100, altO = 0x1800, altX = 0x2D00, letterX = 0x2D78,
                   digit5 = 0x0635, altTab = 0xA500, minus = 0x0C2D, bracket = 0x1A5B;
// A mouse event in the lists below: this plus its action.
constexpr uint16_t mouse = 0xF000;

// Bytes that arrive in one read at a time (ms).
struct Chunk {
    int ms;
    std::string bytes;
};

struct TimedCase {
    const char* name;
    std::vector<Chunk> chunks;
    std::vector<uint16_t> events;
    int prefixMs = 250;
};

void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

struct Decoding {
    TermInputDecoder decoder;
    std::vector<uint16_t> events;

    explicit Decoding(int prefixMs) { termInputInit(&decoder, 0x7F, prefixMs); }
    void take(const TermEvent* out, int n) {
        for (int i = 0; i < n; i++)
            events.push_back(out[i].kind == termEventKey ? out[i].keystroke
                                                         : static_cast<uint16_t>(mouse | out[i].mouseAction));
    }
    // What the PC's pump does while it waits: wake at each deadline that
    // falls before `ms` and decide it.
    void waitUntil(int64_t ms) {
        TermEvent out[4];
        for (int64_t d = termInputDeadline(&decoder); d >= 0 && d < ms; d = termInputDeadline(&decoder)) {
            int n = termInputExpire(&decoder, d, out);
            ASSERT_LE(n, 1);
            take(out, n);
        }
    }
    void feed(int64_t ms, const std::string& bytes) {
        std::vector<TermEvent> out(2 * bytes.size() + 1);
        int n = termInputFeed(&decoder, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()),
                              ms, out.data());
        ASSERT_LE(n, static_cast<int>(out.size()));
        take(out.data(), n);
    }
};

// The events of the chunks; chunk `split` is read in two pieces, cut
// before byte `cut`, the second `gapMs` later. wake: the pump wakes at
// every deadline; else the next read settles what waited.
std::vector<uint16_t> decodeTimed(const TimedCase& c, bool wake, int split = -1, size_t cut = 0, int gapMs = 0) {
    Decoding d(c.prefixMs);
    for (size_t i = 0; i < c.chunks.size(); i++) {
        const Chunk& chunk = c.chunks[i];
        std::vector<Chunk> reads = {chunk};
        if (static_cast<int>(i) == split)
            reads = {{chunk.ms, chunk.bytes.substr(0, cut)}, {chunk.ms + gapMs, chunk.bytes.substr(cut)}};
        for (const Chunk& r : reads) {
            if (wake) d.waitUntil(r.ms);
            d.feed(r.ms, r.bytes);
        }
    }
    d.waitUntil(1000000);
    return d.events;
}

class EscThenKey : public testing::TestWithParam<TimedCase> {};

TEST_P(EscThenKey, GivesTheKeysTheBytesMean) {
    const TimedCase& c = GetParam();
    EXPECT_EQ(decodeTimed(c, true), c.events) << "with the pump waking at each deadline";
    EXPECT_EQ(decodeTimed(c, false), c.events) << "with the next read settling what waited";
}

// A read cut anywhere, the pieces at once or a little later (within the
// 25 ms in which a sequence's bytes belong together), means the same.
TEST_P(EscThenKey, EverySplitOfEveryReadMeansTheSame) {
    const TimedCase& c = GetParam();
    for (size_t i = 0; i < c.chunks.size(); i++) {
        int room = i + 1 < c.chunks.size() ? c.chunks[i + 1].ms - c.chunks[i].ms : 1000;
        for (int gap : {0, 1, 20}) {
            if (gap >= room) continue;
            for (size_t cut = 1; cut < c.chunks[i].bytes.size(); cut++)
                EXPECT_EQ(decodeTimed(c, true, static_cast<int>(i), cut, gap), c.events)
                    << "read " << i << " cut before byte " << cut << ", " << gap << " ms apart";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Timing, EscThenKey,
    testing::Values(
        // A lone Esc, then within the prefix window a key whose sequence
        // starts with Esc: Esc, then that key.
        TimedCase{"Esc then F8 100 ms later", {{0, "\x1b"}, {100, "\x1b[19~"}}, {esc, f8}},
        TimedCase{"Esc then F5", {{0, "\x1b"}, {100, "\x1b[15~"}}, {esc, f5}},
        TimedCase{"Esc then F8 just after the sequence window", {{0, "\x1b"}, {26, "\x1b[19~"}}, {esc, f8}},
        TimedCase{"Esc then F8 at the end of the prefix window", {{0, "\x1b"}, {249, "\x1b[19~"}}, {esc, f8}},
        TimedCase{"Esc then F8 after the prefix window", {{0, "\x1b"}, {400, "\x1b[19~"}}, {esc, f8}},
        TimedCase{"Esc then Up", {{0, "\x1b"}, {100, "\x1b[A"}}, {esc, up}},
        TimedCase{"Esc then Up in application mode", {{0, "\x1b"}, {100, "\x1bOA"}}, {esc, up}},
        TimedCase{"Esc then F1 xterm", {{0, "\x1b"}, {100, "\x1bOP"}}, {esc, f1}},
        TimedCase{"Esc then F1 linux console", {{0, "\x1b"}, {100, "\x1b[[A"}}, {esc, f1}},
        TimedCase{"Esc then Ctrl-Left", {{0, "\x1b"}, {100, "\x1b[1;5D"}}, {esc, ctrlLeft}},
        TimedCase{"Esc then Alt-F8 as xterm sends it", {{0, "\x1b"}, {100, "\x1b[19;3~"}}, {esc, altF8}},
        TimedCase{"Esc then Alt-F", {{0, "\x1b"}, {100, "\x1b" "f"}}, {esc, altF}},
        TimedCase{"Esc then Alt-Up as rxvt sends it", {{0, "\x1b"}, {100, "\x1b\x1b[A"}}, {esc, altUp}},
        TimedCase{"Esc then a mouse press", {{0, "\x1b"}, {100, "\x1b[<0;5;3M"}}, {esc, mouse | termMouseLeftDown}},
        TimedCase{"Esc then F8 then a digit", {{0, "\x1b"}, {100, "\x1b[19~"}, {200, "5"}}, {esc, f8, digit5}},
        TimedCase{"Esc then F8 without a prefix window", {{0, "\x1b"}, {100, "\x1b[19~"}}, {esc, f8}, 0},
        // Esc twice: one Esc, at once; a sequence after the second Esc is
        // still read whole.
        TimedCase{"Esc twice", {{0, "\x1b"}, {100, "\x1b"}}, {esc}},
        TimedCase{"Esc twice then a letter", {{0, "\x1b"}, {100, "\x1b"}, {300, "x"}}, {esc, letterX}},
        TimedCase{"Esc twice then the rest of F8", {{0, "\x1b"}, {100, "\x1b"}, {110, "[19~"}}, {esc, f8}},
        // The prefix forms.
        TimedCase{"Esc then 5 is F5", {{0, "\x1b"}, {100, "5"}}, {f5}},
        TimedCase{"Esc then x is Alt-X", {{0, "\x1b"}, {100, "x"}}, {altX}},
        TimedCase{"Esc then Tab is Alt-Tab", {{0, "\x1b"}, {100, "\t"}}, {altTab}},
        TimedCase{"Esc then O is Alt-O", {{0, "\x1b"}, {100, "O"}}, {altO}},
        TimedCase{"Esc then minus gives both", {{0, "\x1b"}, {100, "-"}}, {esc, minus}},
        TimedCase{"Esc then a bracket gives both", {{0, "\x1b"}, {100, "["}}, {esc, bracket}},
        TimedCase{"Esc then x after the prefix window", {{0, "\x1b"}, {400, "x"}}, {esc, letterX}},
        // One burst: the Alt form of rxvt and tmux.
        TimedCase{"Esc Esc F8 in one read is Alt-F8", {{0, "\x1b\x1b[19~"}}, {altF8}},
        TimedCase{"Esc Esc F8 within the sequence window", {{0, "\x1b"}, {10, "\x1b[19~"}}, {altF8}},
        // A key's own Esc read apart from the rest of its sequence.
        TimedCase{"F8 with its Esc late", {{0, "\x1b"}, {100, "[19~"}}, {f8}},
        TimedCase{"F1 with its Esc late", {{0, "\x1b"}, {100, "OP"}}, {f1}},
        TimedCase{"a mouse press with its Esc late", {{0, "\x1b"}, {100, "[<0;5;3M"}}, {mouse | termMouseLeftDown}}),
    vesk::caseName<TimedCase>);

TEST(EscTwice, TheSecondEscActsAtOnce) {
    TermInputDecoder d;
    termInputInit(&d, 0x7F, 250);
    TermEvent out[4];
    const uint8_t escByte = 0x1B;
    EXPECT_EQ(termInputFeed(&d, &escByte, 1, 0, out), 0);
    EXPECT_EQ(termInputExpire(&d, 25, out), 0);
    ASSERT_EQ(termInputFeed(&d, &escByte, 1, 100, out), 1) << "no waiting for the second";
    EXPECT_EQ(out[0].keystroke, esc);
    EXPECT_EQ(termInputExpire(&d, 125, out), 0) << "and it does not act twice";
    EXPECT_EQ(termInputDeadline(&d), -1);
}

}  // namespace

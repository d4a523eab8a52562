/*
 * Checks the decoder that turns a terminal's bytes into key and mouse events. Time is passed in as
 * plain milliseconds, so the tests step through waiting periods without sleeping. A decoder is set
 * up with termInputInit and given bytes with termInputFeed; a decision still open after that, such
 * as whether an Esc stands alone, is settled by termInputExpire at a later time or by the next
 * feed. The helpers decode and keys do all of this in one call, and tests about splits, timing or
 * eight-bit input drive a decoder themselves.
 */
#include "platform/pc/term_input.h"

#include <gtest/gtest.h>

#include "tests/driver/case_names.h"

#include <string>
#include <vector>

namespace {

struct Decoded {
    std::vector<TermEvent> events;
};

// Feeds `bytes` all at once at time 0, then lets every pending decision
// expire, and returns what came out.
std::vector<TermEvent> decode(const std::string& bytes, int prefixMs = 250, uint8_t erase = 0x7F) {
    TermInputDecoder d;
    termInputInit(&d, erase, prefixMs);
    // Room for two events per byte, since one byte can release a waiting Esc and also be a key
    // itself, plus spare for the expiries below.
    std::vector<TermEvent> out(2 * bytes.size() + 8);
    int n = termInputFeed(&d, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), 0,
                          out.data());
    // One expiry may only move the decision on: a lone Esc outlives its sequence window and then
    // waits for the prefix window. The times 10000, 20000 and 30000 lie far past both, and each
    // call writes behind the events already there.
    for (int i = 0; i < 3; i++) n += termInputExpire(&d, 10000 * (i + 1), out.data() + n);
    out.resize(n);
    return out;
}

// Mouse events are left out, so an empty result means that no key came out, not that nothing did.
std::vector<uint16_t> keys(const std::string& bytes, int prefixMs = 250, uint8_t erase = 0x7F) {
    std::vector<uint16_t> k;
    for (const TermEvent& e : decode(bytes, prefixMs, erase))
        if (e.kind == termEventKey) k.push_back(e.keystroke);
    return k;
}

// The keystroke holds the scan code in its high byte and the character in its low one: 0x1E61 is
// scan code 0x1E with 'a' (0x61). Keys without a character have 0xE0 or 0 there, as in 0x48E0 for
// Up and 0x3B00 for F1.
struct KeyCase {
    const char* name;
    std::string bytes;
    uint16_t keystroke;
};

class SingleKey : public testing::TestWithParam<KeyCase> {};

TEST_P(SingleKey, DecodesToBiosWord) {
    const KeyCase& c = GetParam();
    std::vector<uint16_t> got = keys(c.bytes);
    // Exactly one key also proves that no byte of a sequence was typed as a character beside it.
    // The assertion must stop the test here, as got[0] does not exist in an empty result.
    ASSERT_EQ(got.size(), 1u) << c.name;
    EXPECT_EQ(got[0], c.keystroke) << c.name << std::hex << " got " << got[0];
}

// Every key the desktop listens to, in the forms xterm, tmux/screen, rxvt
// and the Linux console send.
INSTANTIATE_TEST_SUITE_P(
    Terminals, SingleKey,
    testing::Values(
        KeyCase{"a", "a", 0x1E61}, KeyCase{"A", "A", 0x1E41}, KeyCase{"space", " ", 0x3920},
        KeyCase{"digit 7", "7", 0x0837}, KeyCase{"Enter", "\r", 0x1C0D}, KeyCase{"Tab", "\t", 0x0F09},
        KeyCase{"Backspace (DEL)", "\x7f", 0x0E08}, KeyCase{"Ctrl-Backspace (BS)", "\x08", 0x0E7F},
        KeyCase{"Ctrl-A", "\x01", 0x1E01}, KeyCase{"Ctrl-C", "\x03", 0x2E03}, KeyCase{"Ctrl-J", "\n", 0x240A},
        KeyCase{"Ctrl-Z", "\x1a", 0x2C1A}, KeyCase{"Shift-Tab", "\x1b[Z", 0x0F00},
        KeyCase{"F1 xterm", "\x1bOP", 0x3B00}, KeyCase{"F4 xterm", "\x1bOS", 0x3E00},
        KeyCase{"F1 vt220", "\x1b[11~", 0x3B00}, KeyCase{"F5", "\x1b[15~", 0x3F00},
        KeyCase{"F8", "\x1b[19~", 0x4200}, KeyCase{"F9", "\x1b[20~", 0x4300}, KeyCase{"F10", "\x1b[21~", 0x4400},
        KeyCase{"F1 linux", "\x1b[[A", 0x3B00}, KeyCase{"F5 linux", "\x1b[[E", 0x3F00},
        KeyCase{"Up", "\x1b[A", 0x48E0}, KeyCase{"Up application", "\x1bOA", 0x48E0},
        KeyCase{"Down", "\x1b[B", 0x50E0}, KeyCase{"Left", "\x1b[D", 0x4BE0}, KeyCase{"Right", "\x1b[C", 0x4DE0},
        KeyCase{"Home xterm", "\x1b[H", 0x47E0}, KeyCase{"Home tmux", "\x1b[1~", 0x47E0},
        KeyCase{"Home rxvt", "\x1b[7~", 0x47E0}, KeyCase{"End xterm", "\x1b[F", 0x4FE0},
        KeyCase{"End tmux", "\x1b[4~", 0x4FE0}, KeyCase{"PgUp", "\x1b[5~", 0x49E0},
        KeyCase{"PgDn", "\x1b[6~", 0x51E0}, KeyCase{"Ins", "\x1b[2~", 0x52E0}, KeyCase{"Del", "\x1b[3~", 0x53E0},
        KeyCase{"Ctrl-Left", "\x1b[1;5D", 0x73E0}, KeyCase{"Ctrl-Right", "\x1b[1;5C", 0x74E0},
        KeyCase{"Ctrl-Left rxvt", "\x1bOd", 0x73E0}, KeyCase{"Ctrl-PgUp", "\x1b[5;5~", 0x84E0},
        KeyCase{"Ctrl-PgDn", "\x1b[6;5~", 0x76E0}, KeyCase{"Ctrl-PgDn rxvt", "\x1b[6^", 0x76E0},
        KeyCase{"Ctrl-Ins", "\x1b[2;5~", 0x92E0}, KeyCase{"Ctrl-Del", "\x1b[3;5~", 0x93E0},
        KeyCase{"Alt-Up", "\x1b[1;3A", 0x9800}, KeyCase{"Alt-Down", "\x1b[1;3B", 0xA000},
        KeyCase{"Alt-Up tmux", "\x1b\x1b[A", 0x9800}, KeyCase{"Alt-Home", "\x1b[1;3H", 0x9700},
        KeyCase{"Alt-End", "\x1b[1;3F", 0x9F00}, KeyCase{"Alt-PgUp", "\x1b[5;3~", 0x9900},
        KeyCase{"Alt-PgDn", "\x1b[6;3~", 0xA100}, KeyCase{"Alt-PgDn via Esc", "\x1b\x1b[6~", 0xA100},
        KeyCase{"Alt-F", "\x1b" "f", 0x2100}, KeyCase{"Alt-Shift-F", "\x1b" "F", 0x2100},
        KeyCase{"Alt-W", "\x1bw", 0x1100}, KeyCase{"Alt-H", "\x1bh", 0x2300}, KeyCase{"Alt-L", "\x1bl", 0x2600},
        KeyCase{"Alt-O (ESC O then nothing)", "\x1bO", 0x1800}, KeyCase{"Alt-Tab", "\x1b\t", 0xA500},
        KeyCase{"Ctrl-Tab modifyOtherKeys", "\x1b[27;5;9~", 0x9400}, KeyCase{"Ctrl-Tab CSI u", "\x1b[9;5u", 0x9400},
        KeyCase{"Shift-F1", "\x1b[1;2P", 0x5400}, KeyCase{"Ctrl-F2", "\x1b[1;5Q", 0x5F00},
        KeyCase{"Alt-F10", "\x1b[21;3~", 0x7100}, KeyCase{"Shift-F3", "\x1b[1;2R", 0x5600},
        KeyCase{"Esc then 1 is F1", "\x1b" "1", 0x3B00}, KeyCase{"Esc then 0 is F10", "\x1b" "0", 0x4400},
        KeyCase{"lone Esc", "\x1b", 0x011B}, KeyCase{"Esc Esc", "\x1b\x1b", 0x011B},
        KeyCase{"e acute", "\xc3\xa9", 0x0082}, KeyCase{"box corner typed", "\xe2\x94\x8c", 0x00DA},
        KeyCase{"keypad 5 application", "\x1bOu", 0x0635}),
    vesk::caseName<KeyCase>);

// The erase byte given to the decoder becomes Backspace (0x0E08) and the other of 0x08 and 0x7F
// becomes Ctrl-Backspace (0x0E7F). With the default of 0x7F the table above has the two the other
// way round.
TEST(TermInput, BackspaceFollowsTheTerminalsEraseCharacter) {
    EXPECT_EQ(keys("\x08", 250, 0x08), std::vector<uint16_t>{0x0E08});
    EXPECT_EQ(keys("\x7f", 250, 0x08), std::vector<uint16_t>{0x0E7F});
}

TEST(TermInput, SplitAnywhereGivesTheSameKeys) {
    const std::string stream = "a\x1b[1;5D\x1b[21~\x1bOP\x1b[<0;12;7M\x1b[<0;12;7mz\xc3\xa9";
    std::vector<TermEvent> whole = decode(stream);
    // Both pieces hold at least one byte. A cut at 2 ends the first read on the Esc of Ctrl-Left;
    // the rest follows 1 ms later, within the 25 ms sequence window, so the Esc must still join
    // it. No expiry is needed, because the stream ends in a complete character.
    for (size_t cut = 1; cut < stream.size(); cut++) {
        TermInputDecoder d;
        termInputInit(&d, 0x7F, 250);
        std::vector<TermEvent> out(64);
        int n = termInputFeed(&d, reinterpret_cast<const uint8_t*>(stream.data()), static_cast<int>(cut), 0, out.data());
        n += termInputFeed(&d, reinterpret_cast<const uint8_t*>(stream.data() + cut), static_cast<int>(stream.size() - cut),
                           1, out.data() + n);
        // Stops the test on a wrong count, since the loop below indexes both lists by n.
        ASSERT_EQ(n, static_cast<int>(whole.size())) << "cut at " << cut;
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(out[i].kind, whole[i].kind) << cut;
            EXPECT_EQ(out[i].keystroke, whole[i].keystroke) << cut;
            EXPECT_EQ(out[i].mouseAction, whole[i].mouseAction) << cut;
        }
    }
}

TEST(TermInput, SgrMouseReports) {
    // Codes 0 and 2 are the left and right buttons, and 32 added means motion. A final M is a
    // press and m a release. Cells are counted from 1 in the report and from 0 in the event, so
    // 80;25 becomes column 79, row 24.
    std::vector<TermEvent> e = decode("\x1b[<0;1;1M\x1b[<32;5;3M\x1b[<0;5;3m\x1b[<2;80;25M\x1b[<2;80;25m");
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].mouseAction, termMouseLeftDown);
    EXPECT_EQ(e[0].column, 0);
    EXPECT_EQ(e[0].row, 0);
    EXPECT_EQ(e[1].mouseAction, termMouseMove);
    EXPECT_EQ(e[1].column, 4);
    EXPECT_EQ(e[1].row, 2);
    EXPECT_EQ(e[2].mouseAction, termMouseLeftUp);
    EXPECT_EQ(e[3].mouseAction, termMouseRightDown);
    EXPECT_EQ(e[3].column, 79);
    EXPECT_EQ(e[3].row, 24);
    EXPECT_EQ(e[4].mouseAction, termMouseRightUp);
}

// The wheel is a mouse event at the pointer, not a key: what it scrolls
// depends on what is under the pointer.
TEST(TermInput, WheelNotchesAreMouseEventsWithTheirCell) {
    // Four reports give three events: the one ending in m is dropped, so e[2] is the report with
    // code 68, whose cell 7;7 becomes 6, 6.
    std::vector<TermEvent> e = decode("\x1b[<64;10;5M\x1b[<65;80;25M\x1b[<64;3;2m\x1b[<68;7;7M");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].kind, termEventMouse);
    EXPECT_EQ(e[0].mouseAction, termMouseWheelUp);
    EXPECT_EQ(e[0].column, 9);
    EXPECT_EQ(e[0].row, 4);
    EXPECT_EQ(e[1].mouseAction, termMouseWheelDown);
    EXPECT_EQ(e[1].column, 79);
    EXPECT_EQ(e[1].row, 24);
    // A wheel "release" means nothing; with Shift (68) it is still the wheel.
    EXPECT_EQ(e[2].mouseAction, termMouseWheelUp);
    EXPECT_EQ(e[2].column, 6);
    // Fails if a notch also comes out as a keystroke, such as an arrow key.
    EXPECT_TRUE(keys("\x1b[<64;10;5M").empty());
}

// A terminal of an eight-bit locale sends a typed letter as its Latin-1
// byte; a UTF-8 one as its UTF-8 bytes. Both reach the program as the
// code page 437 character.
TEST(TermInput, EightBitTerminalsSendLatin1) {
    struct Case {
        std::string bytes;
        bool eightBit;
        // Letters outside ASCII carry no scan code, so the high byte is 0: e acute is 0xE9 in
        // Latin-1 and 0x82 in code page 437, giving 0x0082.
        std::vector<uint16_t> keystrokes;
    } cases[] = {
        {"\xe9", true, {0x0082}},
        {"\xc3\xa9", false, {0x0082}},
        {"\xfc\xdf", true, {0x0081, 0x00E1}},
        {"a\xe9" "b", true, {0x1E61, 0x0082, 0x3062}},
        {"\x1b[<0;3;4M\xe9", true, {0x0082}},  // sequences stay as they are
        {"\x85", true, {}},                     // a C1 control is nothing typed
    };
    for (const Case& c : cases) {
        TermInputDecoder d;
        termInputInit(&d, 0x7F, 250);
        termInputSetEightBit(&d, c.eightBit);
        std::vector<TermEvent> out(2 * c.bytes.size() + 8);
        // No expiry follows, so each row must be decided by the feed alone.
        int n = termInputFeed(&d, reinterpret_cast<const uint8_t*>(c.bytes.data()), static_cast<int>(c.bytes.size()), 0,
                              out.data());
        std::vector<uint16_t> got;
        for (int i = 0; i < n; i++)
            if (out[i].kind == termEventKey) got.push_back(out[i].keystroke);
        EXPECT_EQ(got, c.keystrokes) << testing::PrintToString(c.bytes);
    }
}

TEST(TermInput, LoneEscWaitsForThePrefixWindowThenArrives) {
    TermInputDecoder d;
    termInputInit(&d, 0x7F, 250);
    TermEvent out[8];
    const uint8_t escByte = 0x1B;
    EXPECT_EQ(termInputFeed(&d, &escByte, 1, 1000, out), 0);
    // Both windows count from the Esc at 1000: the sequence window of 25 ms ends at 1025 and the
    // prefix window of 250 ms at 1250, not at 1275.
    EXPECT_EQ(termInputDeadline(&d), 1025);
    EXPECT_EQ(termInputExpire(&d, 1025, out), 0);  // sequence window over: now the prefix window
    EXPECT_EQ(termInputDeadline(&d), 1250);
    // A call ahead of the deadline must give nothing and leave the Esc waiting.
    EXPECT_EQ(termInputExpire(&d, 1100, out), 0);
    ASSERT_EQ(termInputExpire(&d, 1250, out), 1);
    EXPECT_EQ(out[0].keystroke, 0x011B);
    // -1 means that nothing is waiting any more.
    EXPECT_EQ(termInputDeadline(&d), -1);
}

// No expiry is called between the reads: the time passed with the second feed must itself settle
// the Esc. In the second half 400 ms have gone by, more than the window of 250, so the Esc comes
// out ahead of the letter.
TEST(TermInput, EscThenKeyTypedSlowlyCombines) {
    TermInputDecoder d;
    termInputInit(&d, 0x7F, 250);
    TermEvent out[8];
    const uint8_t escByte = 0x1B, five = '5', x = 'x';
    termInputFeed(&d, &escByte, 1, 0, out);
    ASSERT_EQ(termInputFeed(&d, &five, 1, 200, out), 1);  // within the window: F5
    EXPECT_EQ(out[0].keystroke, 0x3F00);
    termInputFeed(&d, &escByte, 1, 1000, out);
    ASSERT_EQ(termInputFeed(&d, &x, 1, 1400, out), 2);  // too late: Esc, then the letter
    EXPECT_EQ(out[0].keystroke, 0x011B);
    EXPECT_EQ(out[1].keystroke, 0x2D78);
}

TEST(TermInput, WithoutPrefixWindowEscIsDecidedAfterTheSequenceWindow) {
    TermInputDecoder d;
    termInputInit(&d, 0x7F, 0);
    TermEvent out[4];
    const uint8_t escByte = 0x1B;
    termInputFeed(&d, &escByte, 1, 0, out);
    // With a prefix window of 250 ms this same expiry at 25 ms gives nothing; with 0 it must
    // deliver the Esc.
    ASSERT_EQ(termInputExpire(&d, 25, out), 1);
    EXPECT_EQ(out[0].keystroke, 0x011B);
}

// Esc before a digit or a letter makes one key, but minus has no such form, so the held Esc is
// released first and the minus follows.
TEST(TermInput, EscThenPunctuationGivesBoth) { EXPECT_EQ(keys("\x1b-"), (std::vector<uint16_t>{0x011B, 0x0C2D})); }

// A final R needs care: "\x1b[12;40R" is a cursor report and gives nothing, while "\x1b[1;2R" in
// the table above is Shift-F3.
TEST(TermInput, RepliesAndUnknownSequencesAreDropped) {
    // device attributes, a cursor report, focus events, bracketed paste
    // markers, an OSC-like junk final, a private mode report
    EXPECT_TRUE(keys("\x1b[?62;22c\x1b[12;40R\x1b[I\x1b[O\x1b[200~\x1b[201~\x1b[99~\x1b[?1;2$y").empty());
    // The letter right after a dropped report must still arrive, so dropping has to end exactly at
    // the final byte.
    EXPECT_EQ(keys("\x1b[12;40Rq"), std::vector<uint16_t>{0x1071});
}

TEST(TermInput, OverlongAndBrokenSequencesNeverLeakBytes) {
    // However long the sequence, its digits must be swallowed up to the final ~ and not come out
    // as typed 1s.
    std::string longSeq = "\x1b[" + std::string(200, '1') + "~";
    EXPECT_TRUE(keys(longSeq).empty());
    // A sequence cut by a new Esc: the first is dropped, the second read.
    EXPECT_EQ(keys("\x1b[1;\x1b[A"), std::vector<uint16_t>{0x48E0});
    // Broken UTF-8: the stray continuation byte and the cut character go.
    EXPECT_EQ(keys("\x80\xc3z"), std::vector<uint16_t>{0x2C7A});
    // Legacy X10 mouse report: three raw bytes follow and are skipped.
    EXPECT_EQ(keys("\x1b[M !!q"), std::vector<uint16_t>{0x1071});
}

TEST(TermInput, RandomBytesNeverCrashOrOverflow) {
    // A fixed seed makes each run feed the same bytes, so a failure can be repeated.
    uint32_t seed = 12345;
    TermInputDecoder d;
    // Set up once, outside the loop: a sequence left unfinished by one round carries into the
    // next, which reaches states that a fresh decoder would not.
    termInputInit(&d, 0x7F, 250);
    // Holds 130 events, one more than the 129 that the check below allows for a full round of 64
    // bytes.
    TermEvent out[2 * 64 + 2];
    uint8_t bytes[64];
    for (int round = 0; round < 20000; round++) {
        int n = 1 + static_cast<int>(seed % 64);
        for (int i = 0; i < n; i++) {
            // Unsigned arithmetic wraps here by definition. The byte is taken from bit 16 upwards
            // because the low bits of such a generator repeat after short periods.
            seed = seed * 1103515245 + 12345;
            uint8_t b = static_cast<uint8_t>(seed >> 16);
            // Lean towards the bytes sequences are made of.
            bytes[i] = (seed & 0x300) == 0 ? 0x1B : (seed & 0x400) ? static_cast<uint8_t>("[O;<0123~mMABu"[b % 14]) : b;
        }
        int got = termInputFeed(&d, bytes, n, round * 10, out);
        // Two events per byte, and one more for a key that an earlier round may have left waiting.
        ASSERT_LE(got, 2 * n + 1);
        ASSERT_LE(termInputExpire(&d, round * 10 + 5, out), 1);
    }
}

}  // namespace

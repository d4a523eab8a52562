// The scans under the editor's text against plain byte-by-byte versions,
// on texts whose lengths and line ends fall on and around the widths the
// scans step by, and line positions found from every known line.
#include "editor_fixture.h"

#include "desktop/editor/text_buffer.h"
#include "desktop/editor/text_scan.h"

#include <cstring>
#include <random>

namespace {

// The pointer carries no length and holds only while the string is alive and unchanged, so each
// call passes the size separately.
const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

int32_t plainCount(const std::string& s, int32_t from, int32_t to) {
    int32_t n = 0;
    for (int32_t i = from; i < to; i++) n += s[i] == '\n';
    return n;
}

// Gives the position just after the n-th line feed at or after from, or -1 when fewer remain. In
// "a\nb\n", from 0 and n 2 give 4, the text's length: the empty last line has a start too. n must
// be at least 1, since a countdown from 0 steps straight past its stop.
int32_t plainForward(const std::string& s, int32_t from, int32_t n) {
    for (int32_t i = from; i < static_cast<int32_t>(s.size()); i++)
        if (s[i] == '\n' && --n == 0) return i + 1;
    return -1;
}

int32_t plainBackward(const std::string& s, int32_t lineStart, int32_t n) {
    // One more line feed than n, because the first one met only ends the line before lineStart. In
    // "ab\ncd\nef" with lineStart 6 and n 1, the feed at 5 is passed and the one at 2 ends the
    // walk, giving 3.
    int32_t wanted = n + 1;
    for (int32_t i = lineStart - 1; i >= 0; i--)
        if (s[i] == '\n' && --wanted == 0) return i + 1;
    return 0;
}

int32_t plainFind(const std::string& s, int32_t from, const std::string& pattern) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (int32_t p = from; p + static_cast<int32_t>(pattern.size()) <= static_cast<int32_t>(s.size()); p++) {
        // An empty pattern starts out as no match, so it ends in -1 instead of being found at
        // from.
        bool match = !pattern.empty();
        for (size_t i = 0; i < pattern.size() && match; i++) match = lower(s[p + i]) == lower(pattern[i]);
        if (match) return p;
    }
    return -1;
}

// Texts of many lengths: lines from empty to longer than a skip block.
std::vector<std::string> sampleTexts() {
    std::vector<std::string> texts = {"", "\n", "a", "\n\n\n", std::string(15, 'x') + "\n", std::string(16, '\n'),
                                      std::string(17, 'y') + "\n" + std::string(4095, 'z') + "\n\n"};
    // The seed is fixed and the C++ standard defines this engine's sequence, so a failing text
    // comes back on the next run.
    std::mt19937 random(7);
    for (int length : {31, 64, 255, 4096, 4097, 9000, 70000}) {
        for (int lineLength : {1, 5, 80, 5000}) {
            std::string s;
            while (static_cast<int>(s.size()) < length) {
                // Lines run from 0 to twice lineLength before the cut at length, and the feed is
                // added only if there is room. The text is therefore exactly length bytes and may
                // end without a line feed.
                int n = static_cast<int>(random() % (2 * lineLength + 1));
                for (int i = 0; i < n && static_cast<int>(s.size()) < length; i++)
                    s += static_cast<char>("abcXYZ \t\r"[random() % 9]);
                if (static_cast<int>(s.size()) < length) s += '\n';
            }
            texts.push_back(s);
        }
    }
    return texts;
}

}  // namespace

TEST(TextScan, CountsAndSkipsLinesAsAPlainWalkDoes) {
    for (const std::string& s : sampleTexts()) {
        int32_t length = static_cast<int32_t>(s.size());
        int32_t lines = plainCount(s, 0, length);
        ASSERT_EQ(countLineFeeds(bytes(s), 0, length), lines) << length;
        for (int32_t from : {0, length / 3, length / 2 + 1, length}) {
            // lines + 1 asks for more feeds than the text has and must give -1. In a text without
            // feeds, lines is 0, which the check below drops.
            for (int32_t n : {1, 2, 7, lines / 2 + 1, lines, lines + 1}) {
                if (n < 1) continue;
                EXPECT_EQ(skipLinesForward(bytes(s), from, length, n), plainForward(s, from, n))
                    << "length " << length << " from " << from << " n " << n;
            }
            // The backward skip starts from a line start, while from may fall inside a line; n 0
            // moves it back to the start of that line.
            int32_t start = plainBackward(s, from, 0);
            for (int32_t n : {0, 1, 3, lines / 2, lines + 2}) {
                EXPECT_EQ(skipLinesBackward(bytes(s), start, n), plainBackward(s, start, n))
                    << "length " << length << " start " << start << " n " << n;
            }
            EXPECT_EQ(countLineFeeds(bytes(s), from, length), plainCount(s, from, length));
        }
    }
}

TEST(TextScan, FindsTheLineEndAtTheFirstCrOrLf) {
    const struct {
        std::string text;
        int32_t from;
        int32_t end;
    } cases[] = {{"abc", 0, 3},
                 {"abc\r\ndef", 0, 3},
                 {"abc\ndef", 1, 3},
                 {"\r", 0, 0},
                 {std::string(40, 'a') + "\r\n", 0, 40},
                 {std::string(40, 'a') + "\n", 16, 40},
                 {std::string(33, 'a'), 2, 33}};
    for (const auto& c : cases)
        EXPECT_EQ(findLineEnd(bytes(c.text), c.from, static_cast<int32_t>(c.text.size())), c.end) << c.text;
}

TEST(TextScan, FindsTextWithoutRegardToTheCaseOfLetters) {
    const std::string tail = std::string(100, '.') + "Needle";
    // Letters differ from their capitals by 32, but so do other bytes: @ and `, or 0x82 and 0xa2.
    // Folding every byte that way would find "\x82x" at 1 in the bytes case, where the right
    // answer is 3.
    const struct {
        const char* name;
        std::string text;
        int32_t from;
        std::string pattern;
        int32_t found;
    } cases[] = {
        {"capitals find small letters", "a word here", 0, "WORD", 2},
        {"small letters find capitals", "a WORD here", 0, "word", 2},
        {"only after from", "word word", 1, "word", 5},
        {"at from itself", "word", 0, "word", 0},
        {"at the very end", tail, 0, "needle", 100},
        {"never past the end", "abc wor", 0, "word", -1},
        {"empty pattern", "abc", 0, "", -1},
        {"not letters: @ is not `", "`x@x", 0, "@X", 2},
        {"not letters: [ is not {", "{a[a", 0, "[A", 2},
        {"digits as they are", "a1b2", 0, "B2", 2},
        {"pattern longer than text", "ab", 0, "abc", -1},
        {"overlapping candidates", "aaaaaaaaaaaaaaaaaaaaaaab", 0, "aab", 21},
        {"bytes above 127 exactly", "\x82\xa2x\x82X", 0, "\x82x", 3},
        {"NUL bytes inside", std::string("a\0b\0c", 5), 0, std::string("b\0C", 3), 2},
    };
    for (const auto& c : cases) {
        int32_t n = static_cast<int32_t>(c.text.size());
        EXPECT_EQ(findTextNoCase(bytes(c.text), c.from, n, c.pattern.data(), static_cast<int32_t>(c.pattern.size())),
                  c.found)
            << c.name;
        // Checking the reference against the same written answers gives it a footing before it
        // judges the sample texts below.
        EXPECT_EQ(plainFind(c.text, c.from, c.pattern), c.found) << "reference: " << c.name;
    }
    for (const std::string& s : sampleTexts()) {
        for (const char* p : {"x", "abc", "XYZ ", "c\tA", "zzzz"}) {
            int32_t n = static_cast<int32_t>(s.size());
            ASSERT_EQ(findTextNoCase(bytes(s), 0, n, p, static_cast<int32_t>(std::strlen(p))), plainFind(s, 0, p))
                << n << " " << p;
        }
    }
}

class LineJumps : public EditorTest {};

TEST_F(LineJumps, EveryJumpLandsOnTheLineStartWhicheverLineItStartsFrom) {
    std::string s;
    std::vector<int32_t> starts = {0};
    for (int i = 0; i < 3000; i++) {
        s += std::string(static_cast<size_t>(i % 97), 'a') + (i % 5 == 0 ? "\n" : "\r\n");
        starts.push_back(static_cast<int32_t>(s.size()));
    }
    setText(s);
    // Text after the final line end counts as a line, though empty: 3000 line ends make 3001
    // lines, and the last index is 3000.
    int32_t last = static_cast<int32_t>(starts.size()) - 1;
    ASSERT_EQ(Editor.lineCount, last + 1);
    const int32_t jumps[][3] = {
        // cursor line, top line, target
        {0, 0, 2999}, {2999, 2990, 3}, {1500, 1495, 1490}, {10, 5, 2000}, {2000, 1995, 2001}, {5, 0, 0}, {7, 3, 3000},
        {0, 0, 99999}, {100, 90, -4}};
    for (const auto& j : jumps) {
        // gotoLine finds the start of the intended top line, and number and start are copied
        // together since they must describe the same line. Only then does the cursor go to its own
        // line, so the jump under test begins with two separate known positions.
        gotoLine(j[1]);
        Editor.topLine = Editor.cursorLine;
        Editor.topLineStart = Editor.cursorLineStart;
        gotoLine(j[0]);
        gotoLine(j[2]);
        int32_t expected = j[2] < 0 ? 0 : j[2] > last ? last : j[2];
        EXPECT_EQ(Editor.cursorLine, expected) << j[2];
        EXPECT_EQ(Editor.cursorLineStart, starts[expected]) << j[2];
        // The top line gets the raw target too, so 99999 and -4 must be clamped here as they are
        // for the cursor.
        setTopLine(j[2]);
        EXPECT_EQ(Editor.topLineStart, starts[expected]) << j[2];
    }
}

// Streams: CR LF in text mode, bytes as they are in binary mode, the
// modes, lines, positions and the fixed table of streams.
#include "tests/dos_services/services_fixture.h"

#include <cstring>

using ServicesStream = Services;

namespace {

// Reads a whole file through a stream in pieces of up to 300 bytes until streamRead returns 0 or
// less. A failed open gives the marker "<no stream>", so it cannot be mistaken for an empty file.
std::string readAll(const char* path, const char* mode) {
    DosStream* in = guardedOpenStream(path, mode);
    if (!in) return "<no stream>";
    std::string text;
    char buffer[300];
    int32_t n;
    while ((n = streamRead(in, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    streamClose(in);
    return text;
}

}  // namespace

TEST_F(ServicesStream, TextModeWritesCrLfForEachLf) {
    DosStream* out = guardedOpenStream("C:\\$ZQ.BAT", "w");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(streamPuts(out, "@echo off\n"), 0);
    // The count is of characters before translation: "D:" and LF are 3, "cd " is 3, "\UTIL" is 5
    // and the last LF 1, which makes 12, although 14 bytes reach the file.
    EXPECT_EQ(streamPrintf(out, "%c:\ncd %s\n", 'D', "\\UTIL"), 12);
    EXPECT_EQ(streamPutc(out, '\n'), '\n');
    EXPECT_EQ(streamWrite(out, "a\r\nb", 4), 4);  // a CR already there stays one CR
    EXPECT_EQ(streamClose(out), 0);
    EXPECT_EQ(readHostFile(c + "/$zq.bat"), "@echo off\r\nD:\r\ncd \\UTIL\r\n\r\na\r\r\nb");
}

TEST_F(ServicesStream, BinaryModeKeepsTheBytes) {
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end. LF, CR LF, Ctrl-Z and zero are the bytes that text handling might alter.
    const std::string bytes("one\ntwo\r\n\x1A\0end", 14);
    DosStream* out = guardedOpenStream("C:\\DATA.BIN", "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(streamWrite(out, bytes.data(), static_cast<int32_t>(bytes.size())), 14);
    EXPECT_EQ(streamClose(out), 0);
    EXPECT_EQ(readHostFile(c + "/data.bin"), bytes);
    EXPECT_EQ(readAll("C:\\DATA.BIN", "rb"), bytes);
}

// Only the pair CR LF becomes LF; a lone CR or a lone LF passes through as it is. Ctrl-Z ends the
// text, so "hidden" is never returned.
TEST_F(ServicesStream, TextModeReadsCrLfAsLfAndEndsAtCtrlZ) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/text.txt", "one\r\ntwo\rthree\nfour\r\n\x1Ahidden"));
    EXPECT_EQ(readAll("C:\\TEXT.TXT", "r"), "one\ntwo\rthree\nfour\n");
    EXPECT_EQ(readAll("C:\\TEXT.TXT", "rt"), "one\ntwo\rthree\nfour\n");
    DosStream* in = guardedOpenStream("C:\\TEXT.TXT", "r");
    ASSERT_NE(in, nullptr);
    char line[256];
    // Lines end at LF alone, so "two\rthree\n" is one line, and its returned length of 10 includes
    // the LF.
    const char* lines[] = {"one\n", "two\rthree\n", "four\n"};
    for (const char* expected : lines) {
        EXPECT_EQ(streamGets(in, line, sizeof line), static_cast<int>(std::strlen(expected)));
        EXPECT_STREQ(line, expected);
    }
    // At the end streamGets returns -1, which sets it apart from a line; end of file is not an
    // error, so streamError stays false and the close succeeds.
    EXPECT_EQ(streamGets(in, line, sizeof line), -1);
    EXPECT_EQ(streamGetc(in), -1);
    EXPECT_TRUE(streamEof(in));
    EXPECT_FALSE(streamError(in));
    EXPECT_EQ(streamClose(in), 0);
}

TEST_F(ServicesStream, LongLinesComeInPiecesOfTheBufferSize) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/long.txt", "abcdefgh\r\nlast"));
    DosStream* in = guardedOpenStream("C:\\LONG.TXT", "r");
    ASSERT_NE(in, nullptr);
    // Five bytes hold four characters and the terminator. The first line is 9 characters with its
    // LF and comes as 4, 4 and 1; "last" has no LF and is still returned.
    char piece[5];
    std::string seen;
    while (streamGets(in, piece, sizeof piece) >= 0) seen += std::string("[") + piece + "]";
    EXPECT_EQ(seen, "[abcd][efgh][\n][last]");
    streamClose(in);
}

TEST_F(ServicesStream, CrLfAcrossTheBufferEdgeAndLargeFilesRoundTrip) {
    // One character less than the buffer puts the CR in the last byte of the first buffer-sized
    // block and its LF in the next, so the pair must be recognised across a refill.
    std::string edge(streamBufferSize - 1, 'x');
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/edge.txt", edge + "\r\nend"));
    EXPECT_EQ(readAll("C:\\EDGE.TXT", "r"), edge + "\nend");

    std::string text;
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
    DosStream* out = guardedOpenStream("C:\\BIG.TXT", "wt");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(streamWrite(out, text.data(), static_cast<int32_t>(text.size())), static_cast<int32_t>(text.size()));
    EXPECT_EQ(streamClose(out), 0);
    std::string host = readHostFile(c + "/big.txt");
    // Each of the 5000 lines gains one CR on the way out, and reading in text mode takes them all
    // away again.
    EXPECT_EQ(host.size(), text.size() + 5000);
    EXPECT_EQ(host.substr(0, 16), "line 0\r\nline 1\r\n");
    EXPECT_EQ(readAll("C:\\BIG.TXT", "r"), text);
}

TEST_F(ServicesStream, ModesOpenCreateTruncateAndAppend) {
    EXPECT_EQ(guardedOpenStream("C:\\MISSING.TXT", "r"), nullptr);
    EXPECT_EQ(guardedOpenStream("C:\\MISSING.TXT", "r+"), nullptr);
    EXPECT_FALSE(hostExists(c + "/missing.txt"));

    // A trailing Ctrl-Z would hide whatever is appended from a text-mode reader, so text append
    // has to remove it before writing. The binary append further down adds its LF without a CR.
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/log.txt", "first\r\n\x1A"));
    DosStream* log = guardedOpenStream("C:\\LOG.TXT", "a");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(streamPuts(log, "second\n"), 0);
    EXPECT_EQ(streamClose(log), 0);
    EXPECT_EQ(readHostFile(c + "/log.txt"), "first\r\nsecond\r\n");  // the Ctrl-Z went

    log = guardedOpenStream("C:\\LOG.TXT", "ab");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(streamPuts(log, "third\n"), 0);
    EXPECT_EQ(streamClose(log), 0);
    EXPECT_EQ(readHostFile(c + "/log.txt"), "first\r\nsecond\r\nthird\n");

    DosStream* fresh = guardedOpenStream("C:\\LOG.TXT", "w");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(streamClose(fresh), 0);
    EXPECT_EQ(readHostFile(c + "/log.txt"), "");

    fresh = guardedOpenStream("C:\\NEW.TXT", "a+");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(streamClose(fresh), 0);
    EXPECT_TRUE(hostExists(c + "/new.txt"));
}

TEST_F(ServicesStream, MalformedModesGiveNoStream) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/file.txt", "x"));
    // A mode is one of r, w or a in lower case, followed by at most one "+" and at most one of b
    // or t, in either order. Doubled letters, b together with t, and spaces are refused.
    for (const char* mode : {"", "x", "rw", "rbb", "r++", "rbt", "wtb", "R", "r b"})
        EXPECT_EQ(guardedOpenStream("C:\\FILE.TXT", mode), nullptr) << mode;
    EXPECT_EQ(guardedOpenStream("C:\\FILE.TXT", nullptr), nullptr);
    for (const char* mode : {"rb+", "r+b", "rt", "w+b", "a+t"}) {
        DosStream* s = guardedOpenStream("C:\\FILE.TXT", mode);
        EXPECT_NE(s, nullptr) << mode;
        if (s) streamClose(s);
    }
}

TEST_F(ServicesStream, UpdateModeReadsSeeksAndWritesInPlace) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/rec.dat", "0123456789"));
    // The ten digits are changed in two places: "AB" replaces 3 and 4, then "z" replaces 1, giving
    // "0z2AB56789". Reads and writes share one position, so each write must show up in later
    // reads, even before the close.
    DosStream* s = guardedOpenStream("C:\\REC.DAT", "r+b");
    ASSERT_NE(s, nullptr);
    char three[3];
    EXPECT_EQ(streamRead(s, three, 3), 3);
    EXPECT_EQ(streamTell(s), 3);
    EXPECT_EQ(streamWrite(s, "AB", 2), 2);  // lands where the reading stopped
    EXPECT_EQ(streamTell(s), 5);
    EXPECT_EQ(streamGetc(s), '5');
    // Two bytes before the end of ten is offset 8, hence the '8'.
    EXPECT_EQ(streamSeek(s, -2, dosSeekEnd), 0);
    EXPECT_EQ(streamGetc(s), '8');
    EXPECT_EQ(streamSeek(s, 1, dosSeekSet), 0);
    EXPECT_EQ(streamPutc(s, 'z'), 'z');
    EXPECT_EQ(streamSeek(s, 0, dosSeekSet), 0);
    // Zeroed and longer than the ten bytes read, because streamRead adds no terminator and the
    // string comparison needs one.
    char all[16] = {};
    EXPECT_EQ(streamRead(s, all, sizeof all), 10);
    EXPECT_STREQ(all, "0z2AB56789");
    EXPECT_EQ(streamClose(s), 0);
    EXPECT_EQ(readHostFile(c + "/rec.dat"), "0z2AB56789");
}

TEST_F(ServicesStream, WritingAReadingStreamFailsAndCloseSaysSo) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/file.txt", "text"));
    DosStream* s = guardedOpenStream("C:\\FILE.TXT", "r");
    ASSERT_NE(s, nullptr);
    // The error stays with the stream after the failed call, which is why the close returns -1 as
    // well. A caller can therefore make several writes and check only the close.
    EXPECT_EQ(streamPuts(s, "more"), -1);
    EXPECT_TRUE(streamError(s));
    EXPECT_EQ(streamClose(s), -1);
    EXPECT_EQ(readHostFile(c + "/file.txt"), "text");

    s = guardedOpenStream("C:\\OUT.TXT", "w");
    ASSERT_NE(s, nullptr);
    char buffer[4];
    // On a stream opened only for writing, streamRead reports the failure as 0 bytes and
    // streamGets as -1; here too the close returns the error.
    EXPECT_EQ(streamRead(s, buffer, sizeof buffer), 0);
    EXPECT_EQ(streamGets(s, buffer, sizeof buffer), -1);
    EXPECT_EQ(streamClose(s), -1);
}

TEST_F(ServicesStream, TheTableOfStreamsIsFixedAndReused) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/file.txt", "text"));
    // One stream for each slot of the table; with all of them in use the next open must return
    // null. Closing one from the middle shows that any freed slot can be taken again, not just the
    // last.
    DosStream* open[streamCount];
    for (DosStream*& s : open) {
        s = guardedOpenStream("C:\\FILE.TXT", "rb");
        ASSERT_NE(s, nullptr);
    }
    EXPECT_EQ(guardedOpenStream("C:\\FILE.TXT", "rb"), nullptr);
    EXPECT_EQ(streamClose(open[3]), 0);
    open[3] = guardedOpenStream("C:\\FILE.TXT", "rb");
    ASSERT_NE(open[3], nullptr);
    for (DosStream* s : open) EXPECT_EQ(streamClose(s), 0);
}

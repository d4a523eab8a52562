/*
 * Puts buffered reading and writing with text translation on top of DOS handles, using a fixed
 * table of stream records. Opening claims a free record and closing releases it. Reads and writes
 * first pass through readyToRead or readyToWrite, which empty the buffer of the other direction's
 * bytes, so both can share it. Text streams then go byte by byte through getByte and putByte,
 * while binary ones copy whole blocks. Seeking and telling correct the DOS position for what the
 * buffer holds.
 */
#include "console/dos_stream.h"

#include "console/guarded_files.h"
#include "platform/dos/dos.h"

#include <cstdio>
#include <cstring>

struct DosStream {
    bool used;
    int handle;
    bool canRead;
    bool canWrite;
    bool text;
    bool append;
    // Set when a read finds the end; streamSeek clears it.
    bool atEnd;
    // Stays set until the record is opened again, so streamClose can report an earlier loss.
    bool failed;
    // The buffer holds either bytes read ahead (readPos..readEnd) or bytes
    // waiting to be written (0..writeCount), never both; it holds the
    // file's own bytes, CRs included, so the file position is exact.
    int32_t readPos;
    int32_t readEnd;
    int32_t writeCount;
    uint8_t buffer[streamBufferSize];
};

namespace {

DosStream streams[streamCount];

constexpr uint8_t endOfText = 0x1A;  // Ctrl-Z
// Counts the terminator, so the longest formatted text is 1023 characters.
constexpr int printfLimit = 1024;

struct StreamMode {
    int flags;
    bool canRead;
    bool canWrite;
    bool text;
    bool append;
};

// Accepts each suffix once and in either order, so "rb+" equals "r+b", while "rbt" and "r++" are
// refused. On false, out is not written.
bool parseMode(const char* mode, StreamMode* out) {
    if (!mode || !mode[0]) return false;
    bool plus = false;
    bool binary = false;
    bool text = false;
    for (const char* m = mode + 1; *m; ++m) {
        if (*m == '+' && !plus) plus = true;
        else if (*m == 'b' && !binary && !text) binary = true;
        else if (*m == 't' && !binary && !text) text = true;
        else return false;
    }
    int access = plus ? fileReadWrite : fileWrite;
    switch (mode[0]) {
    case 'r': out->flags = plus ? fileReadWrite : fileRead; break;
    case 'w': out->flags = access | fileCreate | fileTruncate; break;
    case 'a': out->flags = access | fileCreate; break;
    default: return false;
    }
    out->canRead = mode[0] == 'r' || plus;
    out->canWrite = mode[0] != 'r' || plus;
    out->text = !binary;
    out->append = mode[0] == 'a';
    return true;
}

// A text file that is appended to loses its final Ctrl-Z, as DOS C run
// times do, or the new lines would sit after the end that readers see.
void dropFinalEndOfText(int handle) {
    int64_t position;
    if (dosSeek(handle, -1, dosSeekEnd, &position) != dosOk) return;
    uint8_t last;
    uint32_t done;
    if (dosRead(handle, &last, 1, &done) != dosOk || done != 1 || last != endOfText) return;
    // The read moved the position past the byte, so it is set back first. A DOS write of zero
    // bytes then cuts the file at that position.
    if (dosSeek(handle, -1, dosSeekEnd, &position) == dosOk) dosWrite(handle, "", 0, &done);
}

// An append stream seeks to the end before each write, since reads or seeks may have moved the
// position. A short count, as on a full disk, is a failure too. The buffer is emptied even then,
// so lost bytes are not tried again.
bool flushWrites(DosStream* s) {
    if (s->writeCount == 0) return true;
    int64_t position;
    uint32_t done = 0;
    bool ok = (!s->append || dosSeek(s->handle, 0, dosSeekEnd, &position) == dosOk) &&
              dosWrite(s->handle, s->buffer, static_cast<uint32_t>(s->writeCount), &done) == dosOk &&
              done == static_cast<uint32_t>(s->writeCount);
    s->writeCount = 0;
    if (!ok) s->failed = true;
    return ok;
}

// Gives bytes read ahead back to the file, so that a write lands where
// the reader stopped.
bool dropReadAhead(DosStream* s) {
    // With 4096 bytes read and 100 consumed, 3996 are ahead and the file position moves back by
    // that much.
    int32_t ahead = s->readEnd - s->readPos;
    s->readPos = s->readEnd = 0;
    if (ahead == 0) return true;
    int64_t position;
    if (dosSeek(s->handle, -ahead, dosSeekCurrent, &position) == dosOk) return true;
    s->failed = true;
    return false;
}

// Overwrites the buffer, so it may be called only when the bytes read ahead are used up. A failed
// read that delivers nothing sets both failed and atEnd.
bool fill(DosStream* s) {
    uint32_t done = 0;
    s->readPos = s->readEnd = 0;
    if (dosRead(s->handle, s->buffer, streamBufferSize, &done) != dosOk) s->failed = true;
    s->readEnd = static_cast<int32_t>(done);
    if (done == 0) s->atEnd = true;
    return done > 0;
}

bool readyToRead(DosStream* s) {
    if (!s->canRead) {
        s->failed = true;
        return false;
    }
    return flushWrites(s);
}

bool readyToWrite(DosStream* s) {
    if (!s->canWrite) {
        s->failed = true;
        return false;
    }
    // readEnd stays above 0 after the last byte is consumed; dropReadAhead then only resets the
    // counters, without a seek.
    return s->readEnd == 0 || dropReadAhead(s);
}

// Bytes come back as 0..255, so 0xFF is distinct from the -1 for the end.
int rawGet(DosStream* s) {
    if (s->readPos == s->readEnd && !fill(s)) return -1;
    return s->buffer[s->readPos++];
}

// One byte after text translation; the stream is ready to read.
int getByte(DosStream* s) {
    int c = rawGet(s);
    if (c < 0 || !s->text) return c;
    if (c == endOfText) {
        --s->readPos;  // stays the end for every later read too
        s->atEnd = true;
        return -1;
    }
    if (c == '\r') {
        // The CR may be the last byte in the buffer, so the next block is fetched to see whether
        // an LF follows. A CR without one is delivered as it is.
        if (s->readPos == s->readEnd) fill(s);
        if (s->readPos < s->readEnd && s->buffer[s->readPos] == '\n') {
            ++s->readPos;
            return '\n';
        }
    }
    return c;
}

// Success means the byte is in the buffer; a full disk may show only at a later flush.
bool putRaw(DosStream* s, uint8_t c) {
    if (s->writeCount == streamBufferSize && !flushWrites(s)) return false;
    s->buffer[s->writeCount++] = c;
    return true;
}

// One byte before text translation; the stream is ready to write.
bool putByte(DosStream* s, uint8_t c) {
    if (s->text && c == '\n' && !putRaw(s, '\r')) return false;
    return putRaw(s, c);
}

}  // namespace

DosStream* guardedOpenStream(const char* path, const char* mode) {
    StreamMode m;
    if (!parseMode(mode, &m)) return nullptr;
    DosStream* s = nullptr;
    for (DosStream& candidate : streams)
        if (!candidate.used) {
            s = &candidate;
            break;
        }
    // The record is found before the file is opened, so a full table leaves no handle to close and
    // no file created.
    if (!s) return nullptr;
    int flags = m.flags;
    bool textAppend = m.text && m.append;
    // Only the handle gains read access; canRead still follows the mode, so streamRead on an "a"
    // stream fails.
    if (textAppend) flags = (flags & ~fileAccessMask) | fileReadWrite;  // to look at the last byte
    // Only plain "r" takes the reading guard; "r+" can change the file and takes the writing one.
    int handle = m.canRead && !m.canWrite ? guardedOpenRead(path, flags)
                                          : guardedOpenWrite(path, flags, filePermitReadWrite);
    if (handle < 0) return nullptr;
    if (textAppend) dropFinalEndOfText(handle);
    std::memset(s, 0, sizeof *s);
    s->used = true;
    s->handle = handle;
    s->canRead = m.canRead;
    s->canWrite = m.canWrite;
    s->text = m.text;
    s->append = m.append;
    return s;
}

int streamClose(DosStream* stream) {
    if (!stream || !stream->used) return -1;
    bool ok = flushWrites(stream) && !stream->failed;
    // Closes the handle even when the flush failed, so neither it nor the record stays occupied.
    if (dosClose(stream->handle) != dosOk) ok = false;
    stream->used = false;
    return ok ? 0 : -1;
}

int streamFlush(DosStream* stream) { return flushWrites(stream) ? 0 : -1; }

int32_t streamRead(DosStream* stream, void* buffer, int32_t count) {
    if (count <= 0 || !readyToRead(stream)) return 0;
    uint8_t* to = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    if (!stream->text) {
        while (done < count) {
            if (stream->readPos == stream->readEnd && !fill(stream)) break;
            int32_t n = stream->readEnd - stream->readPos;
            // A first read of 5000 bytes from a long file copies 4096, refills, then copies 904.
            if (n > count - done) n = count - done;
            std::memcpy(to + done, stream->buffer + stream->readPos, static_cast<size_t>(n));
            stream->readPos += n;
            done += n;
        }
        return done;
    }
    while (done < count) {
        int c = getByte(stream);
        if (c < 0) break;
        to[done++] = static_cast<uint8_t>(c);
    }
    return done;
}

// The result counts the caller's bytes: in text mode an LF counts as one though CR LF is stored.
int32_t streamWrite(DosStream* stream, const void* buffer, int32_t count) {
    if (count <= 0 || !readyToWrite(stream)) return 0;
    const uint8_t* from = static_cast<const uint8_t*>(buffer);
    int32_t done = 0;
    if (!stream->text) {
        while (done < count) {
            if (stream->writeCount == streamBufferSize && !flushWrites(stream)) break;
            int32_t n = streamBufferSize - stream->writeCount;
            if (n > count - done) n = count - done;
            std::memcpy(stream->buffer + stream->writeCount, from + done, static_cast<size_t>(n));
            stream->writeCount += n;
            done += n;
        }
        return done;
    }
    while (done < count && putByte(stream, from[done])) ++done;
    return done;
}

// A line too long for the buffer continues in the next call: with size 4, "abcdef" and its LF
// arrive as "abc", "def" and the LF alone.
int streamGets(DosStream* stream, char* buffer, int size) {
    if (size < 2) return -1;
    buffer[0] = 0;
    if (!readyToRead(stream)) return -1;
    int n = 0;
    while (n < size - 1) {
        int c = getByte(stream);
        if (c < 0) break;
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[n] = 0;
    return n > 0 ? n : -1;
}

int streamPuts(DosStream* stream, const char* text) {
    int32_t length = static_cast<int32_t>(std::strlen(text));
    // streamWrite returns 0 for an empty count before it checks the stream, so a stream that
    // cannot be written is caught here.
    if (length == 0) return readyToWrite(stream) ? 0 : -1;
    return streamWrite(stream, text, length) == length ? 0 : -1;
}

int streamGetc(DosStream* stream) { return readyToRead(stream) ? getByte(stream) : -1; }

int streamPutc(DosStream* stream, int c) {
    uint8_t byte = static_cast<uint8_t>(c);
    return readyToWrite(stream) && putByte(stream, byte) ? byte : -1;
}

int streamPrintf(DosStream* stream, const char* format, ...) {
    char text[printfLimit];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0 || length >= printfLimit) return -1;
    return streamWrite(stream, text, length) == length ? length : -1;
}

int streamSeek(DosStream* stream, int64_t offset, uint8_t origin) {
    if (!flushWrites(stream)) return -1;
    // DOS stands at the end of the bytes read ahead, not where the reader is. With 4096 read and
    // 100 consumed, an offset of 10 becomes 10 - 3996 = -3986, which leads to 110.
    if (origin == dosSeekCurrent) offset -= stream->readEnd - stream->readPos;
    stream->readPos = stream->readEnd = 0;
    stream->atEnd = false;
    int64_t position;
    if (dosSeek(stream->handle, offset, origin, &position) != dosOk) return -1;
    return 0;
}

int64_t streamTell(DosStream* stream) {
    int64_t position;
    if (dosSeek(stream->handle, 0, dosSeekCurrent, &position) != dosOk) return -1;
    // Unread bytes are taken off and waiting ones added: 4096 read with 100 consumed tells 100,
    // and 20 bytes waiting at position 4000 tell 4020.
    return position - (stream->readEnd - stream->readPos) + stream->writeCount;
}

bool streamEof(const DosStream* stream) { return stream->atEnd; }

bool streamError(const DosStream* stream) { return stream->failed; }

int streamHandle(const DosStream* stream) { return stream->handle; }

// Buffered streams over DOS handles, in the manner of a DOS C run time's
// FILE: a fixed table of records, each with its own buffer.
//
// Modes are "r", "w" or "a", then optionally "+" (reading and writing)
// and "b" (binary) or "t" (text, the default), in any order: "r" opens an
// existing file; "w" creates the file or cuts it to nothing; "a" creates
// it when missing and writes every byte at its end. Text mode writes CR
// LF for each LF (batch files and the files users edit need CR LF line
// ends), reads CR LF as LF, and takes Ctrl-Z as the end of the file; an
// appended text file loses a final Ctrl-Z first so what follows is seen.
//
// The open is guarded as the other file operations (guarded_files.h):
// a device name or the phantom B: gives no stream, as a missing file.
#pragma once

#include <cstdarg>
#include <cstdint>

struct DosStream;

constexpr int streamCount = 10;       // streams open at once
constexpr int streamBufferSize = 4096;

// A stream, or null when the mode is malformed, the path is refused, the
// file cannot be opened, or all streams are in use.
DosStream* guardedOpenStream(const char* path, const char* mode);

// Writes what is buffered and closes: 0, or -1 when anything written to
// the stream was lost (a full disk included) or the close failed. The
// record is free afterwards in either case.
int streamClose(DosStream* stream);
// Writes what is buffered: 0 or -1.
int streamFlush(DosStream* stream);

// Up to `count` bytes (after text translation); fewer at the end of the
// file or on an error. Returns the number delivered.
int32_t streamRead(DosStream* stream, void* buffer, int32_t count);
// Takes `count` bytes (before text translation); fewer when the disk is
// full or the stream cannot be written. Returns the number taken.
int32_t streamWrite(DosStream* stream, const void* buffer, int32_t count);

// One line as fgets reads it: at most size - 1 characters, up to and
// including the LF, zero-terminated. The number of characters stored, or
// -1 at the end of the file with nothing read (size must be 2 or more).
int streamGets(DosStream* stream, char* buffer, int size);
// Writes a zero-terminated text: 0 or -1.
int streamPuts(DosStream* stream, const char* text);
// One byte: the byte (0..255), or -1 at the end of the file or on an
// error; writing returns the byte written or -1.
int streamGetc(DosStream* stream);
int streamPutc(DosStream* stream, int c);
// Formats into at most 1023 characters and writes them: the number
// written, or -1 (longer output is refused, not cut).
int streamPrintf(DosStream* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Positions as dosSeek does (dosSeekSet, dosSeekCurrent, dosSeekEnd),
// after writing what is buffered: 0 or -1. The position counts the bytes
// in the file, CRs included.
int streamSeek(DosStream* stream, int64_t offset, uint8_t origin);
int64_t streamTell(DosStream* stream);  // -1 on an error

bool streamEof(const DosStream* stream);    // a read found the end of the file
bool streamError(const DosStream* stream);  // a read or write failed
int streamHandle(const DosStream* stream);  // the DOS handle, e.g. for file times

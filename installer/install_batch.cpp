#include "installer/install_batch.h"

#include "console/dos_stream.h"
#include "console/guarded_files.h"
#include "installer/install_target.h"
#include "platform/dos/dos.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int autoexecReadLimit = 15000;

// Whether the file's text ends within a line (its last byte, a final
// Ctrl-Z aside, is not a line feed); false for an empty or missing file.
bool endsWithinLine(const char* path) {
    int handle = guardedOpenRead(path, fileRead | fileBinary);
    if (handle < 0) return false;
    int64_t size = 0;
    uint8_t tail[2] = {0, 0};
    uint32_t got = 0;
    bool within = false;
    if (dosSeek(handle, 0, dosSeekEnd, &size) == dosOk && size > 0) {
        int64_t from = size >= 2 ? size - 2 : 0;
        int64_t at;
        if (dosSeek(handle, from, dosSeekSet, &at) == dosOk && dosRead(handle, tail, 2, &got) == dosOk && got > 0) {
            uint8_t last = tail[got - 1];
            if (last == 0x1A) last = got == 2 ? tail[0] : '\n';
            within = last != '\n';
        }
    }
    dosClose(handle);
    return within;
}

// A path as batch file text: the interpreter expands "%NAME%" in a batch
// line, so a directory such as V%OS% would name another path; "%%" keeps
// each percent sign as it is. Cut to the buffer.
void batchText(const char* path, char* out, size_t outSize) {
    size_t n = 0;
    for (const char* c = path; *c && n + 1 < outSize; c++) {
        if (*c == '%') {
            if (n + 2 >= outSize) break;
            out[n++] = '%';
        }
        out[n++] = *c;
    }
    out[n] = 0;
}

}  // namespace

int writeStartBatch(const char* target) {
    char path[targetPathSize * 3], program[targetPathSize * 3], line[targetPathSize * 6];
    joinDosPath(path, sizeof path, target, "zq.bat");
    joinDosPath(program, sizeof program, target, "vesk.exe");
    batchText(program, line, sizeof line);
    DosStream* batch = guardedOpenStream(path, "wt");
    if (batch == nullptr) return -1;
    streamPrintf(batch, "@echo off\n%s", line);
    return streamClose(batch);
}

void autoexecPath(char* out, int outSize) {
    const char* comspec = dosGetEnv("COMSPEC");
    char dosName[dosMaxPath + 1];
    // An interpreter started by its host path has a DOS name too.
    if (comspec != nullptr && comspec[0] == '/' && dosFromHostPath(comspec, dosName, sizeof dosName) == dosOk)
        comspec = dosName;
    if (comspec != nullptr && std::strlen(comspec) >= 3)
        std::snprintf(out, static_cast<size_t>(outSize), "%.3sautoexec.bat", comspec);
    else
        std::snprintf(out, static_cast<size_t>(outSize), "C:\\autoexec.bat");
}

int addToAutoexec(const char* target, char* scratch) {
    char path[dosMaxPath + 16];
    autoexecPath(path, sizeof path);
    DosStream* text = guardedOpenStream(path, "rt");
    if (text != nullptr) {
        std::memset(scratch, 0, autoexecReadLimit + 1);
        streamRead(text, scratch, autoexecReadLimit);
        streamClose(text);
        for (char* c = scratch; *c; c++)
            if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
        if (std::strstr(scratch, "\\ZQ.BAT") != nullptr) return autoexecAlreadyThere;
    }
    // A last line without its line end would run into ours.
    bool newLineFirst = endsWithinLine(path);
    DosStream* append = guardedOpenStream(path, "at");
    if (append == nullptr) return autoexecNotWritten;
    char batch[targetPathSize * 3], line[targetPathSize * 6];
    joinDosPath(batch, sizeof batch, target, "zq.bat");
    batchText(batch, line, sizeof line);
    streamPrintf(append, "%s%s\n", newLineFirst ? "\n" : "", line);
    return streamClose(append) == 0 ? autoexecAdded : autoexecNotWritten;
}

// Running what a line named: a batch file, a Linux program, or a Windows
// program through Wine. Programs get an argument vector split by DOS
// rules and are exec'd directly: no shell ever sees a command line, so no
// character of a word can change what runs.
#include "platform/dos/dos.h"
#include "platform/vcom/vcom.h"

#include <cstdio>
#include <cstring>

namespace {

// A redirection target: a host path as it is, else a DOS path.
bool redirectionHost(const char* name, char* host, size_t hostSize) {
    if (name[0] == '/') return std::snprintf(host, hostSize, "%s", name) < static_cast<int>(hostSize);
    return dosToHostPath(name, host, hostSize) == dosOk;
}

int tooLong() {
    sayError("Command line too long\n");
    return 1;
}

}  // namespace

int addProgramArguments(VcomSpawn* s, const char* tail, bool linuxProgram) {
    char text[vcomLineMax];
    if (std::snprintf(text, sizeof text, "%s", tail) >= static_cast<int>(sizeof text)) return tooLong();
    VcomRedirect r;
    if (takeRedirections(text, &r) != 0) {
        sayError("Syntax error\n");
        return 1;
    }
    if (r.input[0] != 0 && !redirectionHost(r.input, s->input, sizeof s->input)) {
        sayError("File not found\n");
        return 1;
    }
    if (r.output[0] != 0 && !redirectionHost(r.output, s->output, sizeof s->output)) {
        sayError("File creation error\n");
        return 1;
    }
    s->append = r.append;
    char storage[vcomLineMax];
    char* words[vcomArgMax];
    bool quoted[vcomArgMax];
    int count = splitArguments(text, storage, sizeof storage, words, quoted, vcomArgMax);
    if (count < 0) return tooLong();
    for (int i = 0; i < count; i++) {
        if (linuxProgram && !quoted[i] && hasWildcard(words[i])) {
            int added = expandWildcard(words[i], s);
            if (added < 0) return tooLong();
            if (added > 0) continue;  // none matched: the word as it is, as a shell leaves it
        }
        char host[vcomPathMax];
        const char* word = linuxProgram && hostWordFor(words[i], host, sizeof host) ? host : words[i];
        if (spawnAdd(s, word) != 0) return tooLong();
    }
    return 0;
}

int badCommand(const char* word) {
    sayError("Bad command or file name\n");
    if (word != nullptr && isShellBuiltin(word)) {
        char hint[vcomLineMax + 96];
        std::snprintf(hint, sizeof hint, "%s is the shell's own: name the shell, as in sh -c \"%s ...\"\n", word,
                      word);
        sayError(hint);
    }
    vcom.lastExit = 1;
    vcom.lineFailed = true;
    vcom.lastProgram.startFailed = true;
    return 1;
}

int prepareProgram(VcomSpawn* s, const VcomResolved& r, const char* word, const char* tail) {
    if (r.kind == kindDosOnly) {
        char message[vcomLineMax + 96];
        std::snprintf(message, sizeof message, "%s is a DOS program; only Windows and Linux programs run here\n", word);
        sayError(message);
        return 1;
    }
    if (r.kind == kindWindows) {
        if (prepareWine(s, word) != 0) return 1;
    } else if (r.kind == kindUnknown) {
        spawnAdd(s, "/bin/sh");  // what exec does with a file it cannot run
    }
    if (spawnAdd(s, r.host) != 0) return tooLong();
    // Windows programs take DOS names; Linux programs host paths.
    return addProgramArguments(s, tail, r.kind != kindWindows);
}

int runPrepared() {
    vcom.lastExit = pipelineRun();
    if (vcom.lastExit != 0) vcom.lineFailed = true;
    return vcom.lastExit;
}

int runResolved(const VcomResolved& r, const char* word, const char* tail, uint8_t source) {
    if (r.kind == kindBatch) return startBatch(r.host, word, tail, source == lineCalled);
    pipelineReset();
    VcomSpawn* s = pipelineAdd(word);
    if (prepareProgram(s, r, word, tail) != 0) {
        vcom.lastExit = 1;
        vcom.lineFailed = true;
        return 1;
    }
    return runPrepared();
}

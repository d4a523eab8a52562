// Running what a line named: a batch file, a Linux program, a Windows
// program through Wine, or the whole line in the host shell. Resolved
// programs get an argument vector, never a shell.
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

// Fills the spawn's redirections and adds the words of `tail`. 0, or 1
// after a message.
int addArguments(VcomSpawn* s, const char* tail, bool hostNames) {
    char text[vcomLineMax];
    std::snprintf(text, sizeof text, "%s", tail);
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
    int count = splitWords(text, false, storage, sizeof storage, words, vcomArgMax);
    for (int i = 0; i < count; i++) {
        char host[vcomPathMax];
        const char* word = hostNames && hostWordFor(words[i], host, sizeof host) ? host : words[i];
        if (spawnAdd(s, word) != 0) {
            sayError("Command line too long\n");
            return 1;
        }
    }
    return 0;
}

bool findWine(char* out, size_t outSize) { return onHostPath("wine", out, outSize); }

int runSpawned(VcomSpawn* s) {
    vcom.lastExit = spawnRun(s);
    return vcom.lastExit;
}

int noWine(const char* name) {
    char message[vcomLineMax + 96];
    std::snprintf(message, sizeof message, "%s is a Windows program: Wine runs it here, but no wine is on PATH\n", name);
    sayError(message);
    vcom.lastExit = 1;
    return 1;
}

}  // namespace

int runResolved(const VcomResolved& r, const char* word, const char* tail, uint8_t source) {
    if (r.kind == kindBatch) return startBatch(r.host, word, tail, source == lineCalled);
    if (r.kind == kindDosOnly) {
        char message[vcomLineMax + 96];
        std::snprintf(message, sizeof message, "%s is a DOS program; only Windows and Linux programs run here\n", word);
        sayError(message);
        vcom.lastExit = 1;
        return 1;
    }
    VcomSpawn s;
    spawnReset(&s, word);
    if (r.kind == kindWindows) {
        char wine[vcomPathMax];
        if (!findWine(wine, sizeof wine)) return noWine(word);
        spawnAdd(&s, wine);
    } else if (r.kind == kindUnknown) {
        spawnAdd(&s, "/bin/sh");  // what exec does with a file it cannot run
    }
    spawnAdd(&s, r.host);
    // Windows programs take DOS names; Linux programs host paths.
    if (addArguments(&s, tail, r.kind != kindWindows) != 0) {
        vcom.lastExit = 1;
        return 1;
    }
    return runSpawned(&s);
}

int runShellLine(const char* line) {
    VcomSpawn s;
    spawnReset(&s, "the shell");
    spawnAdd(&s, "/bin/sh");
    spawnAdd(&s, "-c");
    char hosted[vcomLineMax * 2];
    if (hostLine(line, hosted, sizeof hosted) != 0) std::snprintf(hosted, sizeof hosted, "%s", line);
    if (spawnAdd(&s, hosted) != 0) return 1;
    return runSpawned(&s);
}

int runWindowsProgram(const char* tail) {
    char word[vcomLineMax];
    const char* rest = nullptr;
    splitCommandWord(tail, word, sizeof word, &rest);
    char wine[vcomPathMax];
    if (!findWine(wine, sizeof wine)) return noWine(word[0] ? word : "win");
    VcomSpawn s;
    spawnReset(&s, word[0] ? word : "win");
    spawnAdd(&s, wine);
    if (word[0] == 0) {
        spawnAdd(&s, "progman");  // Windows itself: its Program Manager
        return runSpawned(&s);
    }
    VcomResolved r;
    if (resolveCommand(word, &r) == 0) {
        if (r.kind != kindWindows) return runResolved(r, word, rest, lineTyped);
        spawnAdd(&s, r.host);
    } else {
        spawnAdd(&s, word);  // one of Wine's own programs (notepad, winecfg)
    }
    if (addArguments(&s, rest, false) != 0) {
        vcom.lastExit = 1;
        return 1;
    }
    return runSpawned(&s);
}

// The interpreter proper: what one line means, the batch files in progress,
// interpreter levels (the prompt's, COMSPEC /c's) and the keyboard buffer
// read after a batch as the prompt reads it.
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "platform/vcom/vcom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

VcomState vcom;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

void copyTrimmed(const char* in, char* out, size_t outSize) {
    while (isBlank(*in)) in++;
    size_t n = std::strlen(in);
    while (n > 0 && (isBlank(in[n - 1]) || in[n - 1] == '\r' || in[n - 1] == '\n')) n--;
    if (n >= outSize) n = outSize - 1;
    std::memcpy(out, in, n);
    out[n] = 0;
}

bool isSwitchC(const char* tail) {
    while (isBlank(*tail)) tail++;
    return (tail[0] == '/' || tail[0] == '-') && (tail[1] == 'c' || tail[1] == 'C') && (tail[2] == 0 || isBlank(tail[2]));
}

// The interpreter itself named as a program: COMSPEC's value or our own
// executable; its usual names only with /c, since "command" is also a
// word of the host shell.
bool isInterpreterWord(const char* word, const char* tail) {
    if (word[0] == 0) return false;
    const char* comspec = std::getenv("COMSPEC");
    if (comspec != nullptr && strcasecmp(word, comspec) == 0) return true;
    if (word[0] == '/') {
        struct stat a, b;
        if (stat(word, &a) == 0 && stat(vcom.selfHost, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino)
            return true;
    }
    const char* base = word;
    for (const char* p = word; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
    static const char* const names[] = {"command", "command.com", "vcom", "vcom.exe"};
    for (const char* n : names)
        if (strcasecmp(base, n) == 0) return isSwitchC(tail);
    return false;
}

// "COMSPEC /c line" runs the line as a level of its own, here rather than
// in a second process: the current directory is the system's on DOS too.
int runInterpreterLine(const char* tail) {
    while (isBlank(*tail)) tail++;
    if (isSwitchC(tail)) {
        bool echo = vcom.echoOn;
        vcom.echoOn = true;
        runLevel(tail + 2);
        vcom.exitRequested = false;  // "exit" ends this level only
        vcom.echoOn = echo;
        return vcom.lastExit;
    }
    // Anything else starts a second interpreter, as DOS would.
    pipelineReset();
    VcomSpawn* s = pipelineAdd("the command interpreter");
    spawnAdd(s, vcom.selfHost);
    char storage[vcomLineMax];
    char* words[vcomArgMax];
    int count = splitWords(tail, false, storage, sizeof storage, words, vcomArgMax);
    for (int i = 0; i < count; i++) spawnAdd(s, words[i]);
    return runPrepared();
}

int changeDrive(int drive) {
    if (!dosDriveExists(drive)) {
        sayError("Invalid drive specification\n");
        return 1;
    }
    dosSetDrive(drive);
    return 0;
}

void echoCommand(const char* line) {
    say("\n");
    showPrompt();
    say(line);
    say("\n");
}

}  // namespace

void currentDirectoryText(char* out, size_t outSize) {
    char dir[dosMaxCurrentDir];
    if (dosGetCurrentDir(0, dir) != dosOk) dir[0] = 0;
    std::snprintf(out, outSize, "%c:\\%s", 'A' + dosGetDrive(), dir);
}

void promptText(char* out, size_t outSize) {
    const char* prompt = std::getenv("PROMPT");
    if (prompt == nullptr || *prompt == 0) prompt = "$p$g";
    char cwd[dosMaxPath + 8];
    currentDirectoryText(cwd, sizeof cwd);
    expandPrompt(prompt, cwd, out, outSize);
}

void showPrompt() {
    char text[1024];
    promptText(text, sizeof text);
    say(text);
}

int runLine(const char* text, uint8_t source) {
    char line[vcomLineMax];
    copyTrimmed(text, line, sizeof line);
    if (line[0] == 0 || line[0] == ':') return 0;
    char word[vcomLineMax];
    const char* tail = nullptr;
    splitCommandWord(line, word, sizeof word, &tail);
    int rc = 0;
    int drive = 0;
    const char* internalTail = nullptr;
    int command = findInternal(line, &internalTail);
    VcomResolved resolved;
    if (command == cmdRem) return 0;  // a remark's '|' is no pipe
    if (isInterpreterWord(word, tail)) {
        rc = runInterpreterLine(tail);
    } else if (hasPipe(line)) {
        rc = runPipeline(line);
    } else if (parseDriveChange(line, &drive) == 0) {
        rc = changeDrive(drive);
    } else if (command != cmdNone) {
        rc = runInternal(command, internalTail, source);
    } else if (resolveCommand(word, &resolved) == 0) {
        rc = runResolved(resolved, word, tail, source);
    } else {
        rc = badCommand(word);
    }
    int sig = 0;
    if (signalTerminationPending(&sig)) vcom.terminateSignal = sig;
    return rc;
}

int startBatch(const char* host, const char* name, const char* tail, bool call) {
    // The desktop's command batch runs only when the desktop has just
    // written it for this launch: never a program a second time.
    if (isCommandBatch(host) && !vcom.inChild) {
        int verdict = commandBatchVerdict();
        if (verdict != batchRun) return verdict == batchStop ? 0 : 1;
        std::snprintf(vcom.desktopHome, sizeof vcom.desktopHome, "%s", host);
        char* slash = std::strrchr(vcom.desktopHome, '/');
        if (slash != nullptr) *slash = 0;
    }
    VcomBatch* b = nullptr;
    if (call || vcom.depth == vcom.levelBase) {
        if (vcom.depth >= vcomBatchDepth) {
            sayError("Too many batch files called within each other\n");
            vcom.lastExit = 1;
            return 1;
        }
        b = &vcom.batches[vcom.depth++];
    } else {
        b = &vcom.batches[vcom.depth - 1];  // a bare batch name transfers: no return
    }
    std::snprintf(b->host, sizeof b->host, "%s", host);
    b->offset = 0;
    b->shift = 0;
    char text[vcomLineMax];
    std::snprintf(text, sizeof text, "%s %s", name, tail);
    int count = splitWords(text, true, b->argText, sizeof b->argText, b->args, vcomArgMax);
    b->argCount = count < 0 ? 0 : count;
    return 0;
}

void runBatches() {
    while (vcom.depth > vcom.levelBase && !vcom.exitRequested && vcom.terminateSignal == 0) {
        VcomBatch* b = &vcom.batches[vcom.depth - 1];
        char raw[vcomLineMax];
        int rc = readBatchLine(b->host, &b->offset, raw, sizeof raw);
        if (rc < 0) {
            sayError("Batch file missing\n");
            vcom.lastExit = 1;
            vcom.depth = vcom.levelBase;
            break;
        }
        if (rc == 0) {
            vcom.depth--;
            continue;
        }
        char line[vcomLineMax];
        int shift = b->shift < b->argCount ? b->shift : b->argCount;
        if (substituteBatchLine(raw, b->args + shift, b->argCount - shift, line, sizeof line) != 0)
            std::snprintf(line, sizeof line, "%s", raw);
        bool quiet = false;
        const char* p = skipAtSigns(line, &quiet);
        if (*p == 0 || *p == ':') continue;
        if (vcom.echoOn && !quiet) echoCommand(p);
        // The desktop's batches go on whatever is typed meanwhile: the
        // desktop must come back, and its command batch asks for a key
        // after a program that failed, so its message can be read.
        bool commandBatch = isCommandBatch(b->host);
        bool desktopBatch = commandBatch || isRestartBatch(b->host);
        vcom.lineFailed = false;
        // The desktop's restart starts with Ctrl-C ignored until its
        // console has the terminal: a key typed as it starts ends nothing.
        vcom.childIgnoresInterrupts = isRestartBatch(b->host);
        vcom.childIsDesktop = vcom.childIgnoresInterrupts;
        runLine(p, lineBatch);
        vcom.childIgnoresInterrupts = false;
        vcom.childIsDesktop = false;
        if (commandBatch && vcom.lineFailed && vcom.terminateSignal == 0) waitForKey("Press any key to return to Vesk");
        if (signalInterruptTake() && !desktopBatch) {
            // Ctrl-C at the interpreter itself ends the batch jobs.
            say("^C\n");
            vcom.depth = vcom.levelBase;
        }
    }
}

int runLevel(const char* line) {
    int savedBase = vcom.levelBase;
    vcom.levelBase = vcom.depth;
    runLine(line, lineTyped);
    runBatches();
    vcom.depth = vcom.levelBase;
    vcom.levelBase = savedBase;
    return vcom.lastExit;
}

bool runStuffedLines() {
    uint16_t keys[256];
    int count = pcTakeStuffedKeys(keys, 256);
    if (count <= 0) return false;
    char lines[16][vcomLineMax];
    int lineCount = keystrokesToLines(keys, count, &lines[0][0], vcomLineMax, 16);
    for (int i = 0; i < lineCount && !vcom.exitRequested && vcom.terminateSignal == 0; i++) {
        // As typed at the prompt: shown after it (in one write), then run.
        char prompt[1024], shown[1024 + vcomLineMax + 4];
        promptText(prompt, sizeof prompt);
        std::snprintf(shown, sizeof shown, "\n%s%.*s\n", prompt, static_cast<int>(vcomLineMax - 1), lines[i]);
        say(shown);
        signalInterruptTake();
        runLevel(lines[i]);
        if (vcom.depth == 0) vcom.echoOn = true;
    }
    return true;
}

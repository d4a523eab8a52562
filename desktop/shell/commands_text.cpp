// TYPE and MORE, ECHO, VER and CLS.
#include "desktop/shell/shell_commands.h"

#include "console/console.h"
#include "console/dos_stream.h"
#include "desktop/shell/shell_output.h"
#include "desktop/shell/shell_state.h"
#include "platform/dos/dos.h"

#include <cstring>

namespace {

constexpr int longestFileLine = 254;

// Takes one file name and opens it as typed, relative to the working directory, without resolving
// it or expanding wildcards. TYPE and MORE differ only in what happens after each line.
void showTextFile(int count, char** tokens, bool paged) {
    if (missingArguments(count, 1) || tooManyArguments(count, tokens, 1) || invalidSwitch(tokens[1])) return;
    DosStream* stream = guardedOpenStream(tokens[1], "rt");
    if (stream == nullptr) {
        printLine("File not found - %s", tokens[1]);
        return;
    }
    if (paged) PageCounter = 0;
    char line[longestFileLine + 1];
    // An empty line gives 0 and is still printed; only a negative count ends the loop.
    for (int n; (n = streamGets(stream, line, sizeof line)) >= 0;) {
        // Tabs, the line end and every other control character show as
        // blanks; a NUL byte too, so it does not end the line early.
        for (int i = 0; i < n; i++)
            if (static_cast<unsigned char>(line[i]) < 32 || static_cast<unsigned char>(line[i]) > 126) line[i] = ' ';
        shellPrintLine(line);
        // Either call stops the listing by returning nonzero, and the break still passes through
        // streamClose.
        if (paged ? shellPagePause() : shellBreakCheck()) break;
    }
    streamClose(stream);
}

}  // namespace

void commandType(int count, char** tokens) { showTextFile(count, tokens, false); }
void commandMore(int count, char** tokens) { showTextFile(count, tokens, true); }

// Joins the tokens with single blanks, so runs of blanks shrink and one blank trails the text:
// "echo a   b" prints "A B ", in upper case like all tokens.
void commandEcho(int count, char** tokens) {
    char line[2 * commandLineSize + 1] = "";
    size_t used = 0;
    for (int i = 1; i < count; i++) {
        size_t n = std::strlen(tokens[i]);
        // Leaves room for the blank and the terminator; the first token that does not fit is
        // dropped together with those after it.
        if (used + n + 1 >= sizeof line) break;
        std::memcpy(line + used, tokens[i], n);
        line[used + n] = ' ';
        used += n + 1;
    }
    line[used] = 0;
    shellPrintLine(line);
}

void commandVersion(int count, char** tokens) {
    if (tooManyArguments(count, tokens, 0)) return;
    int major = 0, minor = 0;
    dosGetVersion(&major, &minor);
    printLine("DOS version %d.%.2d", major, minor);
}

void commandClearScreen(int, char**) {
    // The text is blanked even without a shell window; the two window words below are reset only
    // when there is one.
    std::memset(DosScreenText, ' ', sizeof DosScreenText);
    int slot = shellWindowSlot();
    if (slot < 0) return;
    WindowTable[slot].kindWord3 = 0;
    WindowTable[slot].kindWord2 = 0;
}

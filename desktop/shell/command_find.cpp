// FF: every file below the working directory whose name contains the
// search text, found by the file manager's tree walk in its find mode.
#include "desktop/shell/shell_commands.h"

#include "desktop/core/desktop_settings.h"
#include "desktop/filemgr/tree_walk.h"
#include "desktop/shell/shell_output.h"
#include "desktop/shell/shell_state.h"

#include <cstdio>
#include <cstring>

namespace {

struct FindOptions {
    bool paged;
    const char* text;
};

// 0, or 1 after printing why the command stops.
int readOptions(int count, char** tokens, FindOptions* options) {
    options->paged = false;
    options->text = nullptr;
    if (count - 1 > 2) {
        printTooMany("aborting");
        return 1;
    }
    for (int i = 1; i < count; i++) {
        if (std::strcmp(tokens[i], "/P") == 0) {
            if (options->paged) {
                printTooMany("aborting");
                return 1;
            }
            options->paged = true;
            continue;
        }
        if (options->text != nullptr) {
            printTooMany("aborting");
            return 1;
        }
        if (invalidSwitch(tokens[i])) return 1;
        options->text = tokens[i];
    }
    return 0;
}

}  // namespace

void commandFindFiles(int count, char** tokens) {
    PageCounter = 0;
    TreeWalk.found = 0;
    FindOptions options;
    if (readOptions(count, tokens, &options) != 0) return;
    char start[dosMaxPath + 2];
    const char* directory = Settings->ShellWorkingDirectory;
    size_t n = strnlen(directory, sizeof Settings->ShellWorkingDirectory - 1);
    std::snprintf(start, sizeof start, "%.*s%s", static_cast<int>(n), directory,
                  n > 0 && directory[n - 1] == '\\' ? "" : "\\");
    shellPrintLine("Searching ...");
    startFindWalk(start, options.text != nullptr ? options.text : "", options.paged);
    while (TreeWalk.walkLevel >= 0) {
        // Ctrl-C at a "-- More --" pause, or pressed between steps.
        if (walkStep(walkFind) != 0) return;
        if (!options.paged && shellBreakCheck()) return;
    }
    if (options.paged && shellPagePause()) return;
    printLine("%9ld file(s) found", static_cast<long>(TreeWalk.found));
}

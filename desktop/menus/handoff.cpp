#include "desktop/menus/handoff.h"

#include "console/dos_stream.h"
#include "console/paths.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "platform/dos/dos.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Batch files are DOS text: the stream writes CR LF for every line end.
int writeDosText(const char* path, const char* text) {
    DosStream* stream = guardedOpenStream(path, "wt");
    if (stream == nullptr) return -1;
    streamPuts(stream, text);
    return streamClose(stream);
}

}  // namespace

int writeBatchFile(const char* path, const char* text) { return writeDosText(path, text); }

namespace {

void homePath(const char* name, char* out, size_t size) {
    size_t n = std::strlen(HomeDirectory);
    const char* separator = (n > 0 && HomeDirectory[n - 1] == '\\') ? "" : "\\";
    std::snprintf(out, size, "%s%s%s", HomeDirectory, separator, name);
}

void changeToHomeDirectory() { changeDriveAndDirectory(HomeDirectory); }

}  // namespace

void writeRestartBatch() {
    char path[dosMaxPath + 16];
    homePath("$vesk.bat", path, sizeof path);
    if (fileExists(path)) return;
    writeDosText(path, "@echo off\nvesk -\n$zq.bat\n");
}

void writeClosingBatch() {
    changeToHomeDirectory();
    const char* shell = Settings->ShellWorkingDirectory;
    char drive = static_cast<char>('A' + dosGetDrive());
    if (std::isalpha(static_cast<unsigned char>(shell[0])) && shell[1] == ':')
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(shell[0])));
    char text[200];
    std::snprintf(text, sizeof text, "@echo off\n%s%c:\ncd %s\n", ReturnMode ? "" : "cls\n", drive, shell);
    writeDosText("$zq.bat", text);
}

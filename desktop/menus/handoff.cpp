#include "desktop/menus/handoff.h"

#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "platform/dos/dos.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Batch files are DOS text: every line ends with CR LF.
int writeDosText(const char* path, const char* text) {
    int handle;
    if (dosCreate(path, 0, &handle) != 0) return -1;
    char line[600];
    int result = 0;
    const char* p = text;
    while (*p != 0 && result == 0) {
        const char* end = std::strchr(p, '\n');
        size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (n > sizeof line - 3) n = sizeof line - 3;
        std::memcpy(line, p, n);
        size_t length = n;
        if (end) {
            line[length++] = '\r';
            line[length++] = '\n';
        }
        uint32_t done;
        if (dosWrite(handle, line, static_cast<uint32_t>(length), &done) != 0 || done != length) result = -1;
        p = end ? end + 1 : p + n;
    }
    if (dosClose(handle) != 0) result = -1;
    return result;
}

void homePath(const char* name, char* out, size_t size) {
    size_t n = std::strlen(HomeDirectory);
    const char* separator = (n > 0 && HomeDirectory[n - 1] == '\\') ? "" : "\\";
    std::snprintf(out, size, "%s%s%s", HomeDirectory, separator, name);
}

void changeToHomeDirectory() {
    if (HomeDirectory[0] != 0 && HomeDirectory[1] == ':') {
        dosSetDrive(std::toupper(static_cast<unsigned char>(HomeDirectory[0])) - 'A');
    }
    dosChangeDir(HomeDirectory);
}

}  // namespace

void writeRestartBatch() {
    char path[dosMaxPath + 16];
    homePath("$vesk.bat", path, sizeof path);
    DosFindData found;
    if (dosFindFirst(path, 0x21, &found) == 0 && dosFindNext(&found) != 0) return;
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

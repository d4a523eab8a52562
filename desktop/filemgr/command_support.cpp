/*
 * Builds DOS paths in buffers of a given size and shows which file a command is working on. A path
 * that does not fit comes back as an empty string, while copyCut shortens its text instead. The
 * progress text goes either to the progress box, where an abort key is looked for, or to the
 * bottom line.
 */
#include "desktop/filemgr/command_support.h"

#include "console/screen.h"
#include "desktop/core/bars.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/filemgr/progress.h"

#include <cstdio>
#include <cstring>

bool joinPath(char* out, size_t size, const char* directory, const char* name) {
    size_t length = std::strlen(directory);
    bool slash = length > 0 && directory[length - 1] != '\\';
    size_t nameLength = std::strlen(name);
    if (length + (slash ? 1 : 0) + nameLength + 1 > size) {
        out[0] = 0;
        return false;
    }
    // memmove lets out and directory be the same buffer, so a name can be appended in place.
    std::memmove(out, directory, length);
    if (slash) out[length++] = '\\';
    std::memcpy(out + length, name, nameLength + 1);
    return true;
}

bool listedFilePath(const FileEntry& entry, char* out, size_t size) {
    char name[13];
    shortName(entry.text, name);
    // One byte more than the field, so that the copy ends in a zero even when the path fills the
    // field.
    char directory[sizeof Settings->fileManagerPath + 1];
    std::memcpy(directory, Settings->fileManagerPath, sizeof Settings->fileManagerPath);
    directory[sizeof Settings->fileManagerPath] = 0;
    return joinPath(out, size, directory, name);
}

int showProgress(const FileEntry& entry, int mode, const char* verb) {
    char name[13];
    shortName(entry.text, name);
    char text[64];
    copyCut(text, sizeof text - 4, verb);
    std::strcat(text, name);
    if (mode == answerNoAsk) {
        showProgressText(text);
        return abortKeyPending();
    }
    redrawBehindForms();
    std::strcat(text, " ...");
    copyCut(StatusText, sizeof StatusText, text);
    drawStatusLine();
    copyStatus();
    return 0;
}

void copyCut(char* out, size_t size, const char* text) {
    if (size == 0) return;
    // At most size - 1 bytes are read, so a fixed field without a closing zero can be copied too.
    size_t length = strnlen(text, size - 1);
    std::memmove(out, text, length);
    out[length] = 0;
}

void upperCase(char* text) {
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

void currentDirectory(char* out, size_t size) {
    char directory[dosMaxCurrentDir];
    out[0] = 0;
    if (dosGetCurrentDir(0, directory) != dosOk) return;
    size_t length = std::strlen(directory);
    // Three bytes for the drive, colon and backslash, and one for the closing zero.
    if (length + 4 > size) return;
    out[0] = static_cast<char>('A' + dosGetDrive());
    out[1] = ':';
    out[2] = '\\';
    std::memcpy(out + 3, directory, length + 1);
}

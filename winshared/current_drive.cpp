// Current drive and directory. Win32 keeps one current directory per
// process; the per-drive directories of DOS are kept the way the command
// interpreter keeps them, in the "=X:" environment variables, so that
// switching to a drive returns to where the user last was on it.
#include "winshared/winshared.h"

#include <cstring>

static char Upper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }
static char Lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

char CurrentDriveLetter(void)
{
    char path[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(sizeof path, path);
    if (length == 0 || length >= sizeof path || path[1] != ':')
        return 0;
    return Lower(path[0]);
}

static void RememberDriveDirectory(void)
{
    char path[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(sizeof path, path);
    if (length == 0 || length >= sizeof path || path[1] != ':')
        return;
    char name[4] = {'=', Upper(path[0]), ':', 0};
    SetEnvironmentVariableA(name, path);
}

int ChangeDirectory(const char* path)
{
    RememberDriveDirectory();
    if (!SetCurrentDirectoryA(path))
        return 0;
    RememberDriveDirectory();
    return 1;
}

int ChangeDrive(char letter)
{
    if (Lower(letter) < 'a' || Lower(letter) > 'z')
        return 0;
    RememberDriveDirectory();
    char name[4] = {'=', Upper(letter), ':', 0};
    char path[MAX_PATH];
    DWORD length = GetEnvironmentVariableA(name, path, sizeof path);
    if (length > 0 && length < sizeof path && SetCurrentDirectoryA(path))
        return 1;
    char root[4] = {Lower(letter), ':', '\\', 0};
    return SetCurrentDirectoryA(root) ? 1 : 0;
}

int ReadCurrentDirectory(char* buffer, size_t size)
{
    char path[MAX_PATH];
    DWORD length = GetCurrentDirectoryA(sizeof path, path);
    if (length == 0 || length >= sizeof path)
        return 0;
    char shortPath[MAX_PATH];
    DWORD shortLength = GetShortPathNameA(path, shortPath, sizeof shortPath);
    const char* chosen = shortLength > 0 && shortLength < sizeof shortPath ? shortPath : path;
    size_t chosenLength = strlen(chosen);
    if (chosenLength + 1 > size)
        return 0;
    memcpy(buffer, chosen, chosenLength + 1);
    return 1;
}

// The profile and program starts on the Windows calls.
#include "winshared/program_services.h"

#include <windows.h>

#include <cstring>

int ProfileLookup(const char* section, const char* key, char* value, size_t valueSize)
{
    // A default no profile value can hold tells a missing key from an
    // empty one.
    static const char missing[] = "\x01";
    GetProfileStringA(section, key, missing, value, (DWORD)valueSize);
    if (strcmp(value, missing) == 0) {
        value[0] = 0;
        return 0;
    }
    return 1;
}

int ProfileWrite(const char* section, const char* key, const char* value)
{
    return WriteProfileStringA(section, key, value) ? 1 : 0;
}

unsigned StartProgram(const char* commandLine, int show)
{
    return WinExec(commandLine, (UINT)show);
}

// vrecord: a program that only records how it was started. It appends its
// current directory and its whole command line, separated by "|", as one
// line to record.txt beside itself, then ends. The end-to-end tests start
// it in place of the programs that wvesk and wseekr open.
#include <windows.h>

#include <cstdio>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char record[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, record, sizeof record);
    if (length == 0 || length >= sizeof record)
        return 1;
    char* slash = strrchr(record, '\\');
    if (slash == nullptr || (size_t)(slash - record) + 12 >= sizeof record)
        return 1;
    strcpy(slash + 1, "record.txt");
    char directory[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof directory, directory);
    FILE* out = fopen(record, "ab");
    if (out == nullptr)
        return 1;
    fprintf(out, "%s|%s\n", directory, GetCommandLineA());
    fclose(out);
    return 0;
}

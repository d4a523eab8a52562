// Opening files and programs, and the association format.
#include "winshared/open_logic.h"

#include "winshared/file_services.h"
#include "winshared/program_services.h"

#include <cstdio>
#include <cstring>

// Turns a path into a command line and starts it. OpenItem tries the program associated with the
// extension, then the command listed for the full path, then the path itself; only a "not found"
// outcome moves on to the next. Text that would be cut is refused, because a shortened name could
// mean another file. The association functions at the end build and take apart the "program ^.ext"
// values that OpenItem reads.
int RunOutcomeOf(unsigned code)
{
    if (code >= 32)
        return RunStarted;
    if (code == 2 || code == 3)
        return RunNotFound;
    return RunFailed;
}

int RunCommandLine(const char* command, const char* arguments)
{
    char text[CommandLineLimit + 1];
    // snprintf returns the length it wanted, so a result of the buffer's size or more means the
    // command was cut.
    int length = snprintf(text, sizeof text, "%s %s", command, arguments ? arguments : "");
    if (length < 0 || length >= (int)sizeof text)
        return RunFailed;
    return RunOutcomeOf(StartProgram(text, ShowNormal));
}

// Quotes a path holding a blank or a character the command interpreter treats specially. "A B.TXT"
// has 7 characters and needs 10 bytes with quotes and terminator. Nothing is written when it does
// not fit.
int QuotedWord(const char* path, char* out, size_t outSize)
{
    size_t length = strlen(path);
    int quote = strpbrk(path, " \t&|<>^(),;=!%") != nullptr;
    if (length + (quote ? 2 : 0) + 1 > outSize)
        return 0;
    if (!quote) {
        memcpy(out, path, length + 1);
        return 1;
    }
    out[0] = '"';
    memcpy(out + 1, path, length);
    out[length + 1] = '"';
    out[length + 2] = 0;
    return 1;
}

// Looks at the first word alone, quoted or not: "C:\A B\RUN.BAT" in quotes followed by X ends at
// the closing quote and gives ".bat". A missing closing quote or blank makes the word run to the
// end.
int IsBatchProgram(const char* commandLine)
{
    const char* start = commandLine;
    while (*start == ' ')
        ++start;
    const char* end;
    if (*start == '"') {
        ++start;
        end = strchr(start, '"');
    } else {
        end = strchr(start, ' ');
    }
    if (end == nullptr)
        end = start + strlen(start);
    // Guards the four characters read before end.
    if (end - start < 4)
        return 0;
    char extension[5];
    for (int i = 0; i < 4; ++i) {
        char c = end[i - 4];
        extension[i] = c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
    }
    extension[4] = 0;
    return strcmp(extension, ".bat") == 0 || strcmp(extension, ".cmd") == 0;
}

// The interpreter expands percent signs even inside quotes, and a quote in the path would end the
// quoting, so QuotedWord cannot protect either character.
int SafeForBatch(const char* path)
{
    return strpbrk(path, "%\"") == nullptr;
}

static void UpperText(char* text)
{
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z')
            *text = (char)(*text - 'a' + 'A');
}

// The name and extension of a path's last part. Unlike the DOS library's
// split, nothing is cut to 8.3: a cut name would name another file.
static void SplitName(const char* path, const char** name, const char** extension)
{
    const char* last = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':')
            last = c + 1;
    *name = last;
    // Searches the last part only, so the dot in "C:\A.B\README" does not count as an extension.
    const char* dot = strrchr(last, '.');
    *extension = dot != nullptr ? dot : last + strlen(last);
}

// Returns 1 whether or not the editor starts, also when the path does not fit. Without a name the
// editor is opened empty.
static int Editor(const char* program, const char* path, int hasName)
{
    char command[CommandLineLimit + 1];
    char word[LongPathSize + 2];
    if (!hasName) {
        snprintf(command, sizeof command, "%s", program);
    } else {
        if (!QuotedWord(path, word, sizeof word))
            return 1;
        int length = snprintf(command, sizeof command, "%s %s", program, word);
        if (length < 0 || length >= (int)sizeof command)
            return 1;
    }
    // The editors' outcome is not looked at.
    StartProgram(command, ShowNormal);
    return 1;
}

// Whether a profile value took all the room it was read into.
static int Filled(const char* value, size_t size)
{
    // A value of size - 1 characters looks the same whether it fitted exactly or was cut, so both
    // count as full.
    return strlen(value) + 1 >= size;
}

// Results are RunStarted, RunFailed, 1 from the editors, or 0 when there is nothing to open or
// nothing was found. The existence check refuses directories but lets a missing path through,
// since a bare program name may be found elsewhere.
int OpenItem(const char* path, const char* arguments, int mode)
{
    // Six spare bytes hold the longest addition, ".EXE", and the terminator.
    char full[OpenPathLimit + 6];
    size_t length = strlen(path);
    // A path cut to fit would be another path.
    if (length > (size_t)OpenPathLimit)
        return 0;
    memcpy(full, path, length + 1);
    UpperText(full);
    PathInfo info;
    QueryPath(full, &info);
    if (info.exists && info.directory)
        return 0;

    const char* name;
    const char* extension;
    SplitName(full, &name, &extension);
    // False for an empty last part and for one that starts with its only dot, such as ".TXT".
    int hasName = extension > name;
    if (mode == OpenRun && !hasName)
        return 0;
    if (*extension == 0 && mode != OpenGraphicsEditor) {
        // Run: a program; the text editor gets a final dot so that it adds
        // no extension of its own.
        strcat(full, mode == OpenRun ? ".EXE" : ".");
        SplitName(full, &name, &extension);
    }
    if (mode == OpenTextEditor)
        return Editor("NOTEPAD.EXE", full, hasName);
    if (mode == OpenGraphicsEditor)
        return Editor("PBRUSH.EXE", full, hasName);

    char word[OpenPathLimit + 8];
    if (!QuotedWord(full, word, sizeof word))
        return 0;
    char value[ProfileValueSize];
    char command[CommandLineLimit + 1];
    // A lone final dot is no extension and skips the lookup.
    if (extension[0] == '.' && extension[1] && ProfileLookup("Extensions", extension + 1, value, sizeof value)) {
        // Without its caret in the room, the command may have been cut,
        // and a cut program name could name another program.
        if (Filled(value, sizeof value) && strchr(value, '^') == nullptr)
            return RunFailed;
        char program[sizeof value];
        AssociationCommand(value, program, sizeof program);
        // Checked before starting because a batch program has its command line read by the
        // interpreter.
        if (IsBatchProgram(program) && !SafeForBatch(full))
            return RunFailed;
        int written = snprintf(command, sizeof command, "%s %s", program, word);
        int outcome = written >= 0 && written < (int)sizeof command ? RunCommandLine(command, arguments) : RunFailed;
        // Only RunNotFound passes on, so a program that was found but failed is not followed by a
        // different one.
        if (outcome == RunStarted || outcome == RunFailed)
            return outcome;
    }
    if (ProfileLookup("programs", full, value, sizeof value)) {
        if (Filled(value, sizeof value))
            return RunFailed;
        int outcome = RunCommandLine(value, arguments);
        if (outcome == RunStarted || outcome == RunFailed)
            return outcome;
    }
    // The path itself may be the batch file, so the same test applies to the direct start.
    if (IsBatchProgram(word) && !SafeForBatch(full))
        return RunFailed;
    int outcome = RunCommandLine(word, arguments);
    return outcome == RunStarted || outcome == RunFailed ? outcome : 0;
}

// Takes at most three characters after an optional dot: ".text" gives "tex", and what follows the
// third is not looked at. Blanks, control characters and characters not allowed in a DOS extension
// are refused. key is usable only when 1 is returned.
int AssociationKey(const char* typed, char* key, size_t keySize)
{
    if (keySize < 4)
        return 0;
    if (typed[0] == '.')
        ++typed;
    size_t length = 0;
    while (typed[length] && length < 3) {
        unsigned char c = (unsigned char)typed[length];
        if (c <= ' ' || strchr("\".*+,/:;<=>?[\\]|^", c) != nullptr)
            return 0;
        key[length] = (char)c;
        ++length;
    }
    key[length] = 0;
    return length > 0;
}

int AssociationValue(const char* program, const char* key, char* value, size_t valueSize)
{
    size_t length = strlen(program);
    int dot = 0;
    // A dot among the last four characters counts as an extension: "RUN.BAT" stays as it is, while
    // "NOTEPAD" with key "txt" becomes "NOTEPAD.EXE ^.txt".
    for (size_t i = length >= 4 ? length - 4 : 0; i < length; ++i)
        if (program[i] == '.')
            dot = 1;
    int written = snprintf(value, valueSize, "%s%s ^.%s", program, dot ? "" : ".EXE", key);
    return written >= 0 && written < (int)valueSize;
}

void AssociationCommand(const char* value, char* command, size_t commandSize)
{
    size_t length = 0;
    while (value[length] && value[length] != '^')
        ++length;
    if (length + 1 > commandSize)
        length = commandSize - 1;
    memcpy(command, value, length);
    command[length] = 0;
}

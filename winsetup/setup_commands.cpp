// The Program Manager commands of a description, and where its files lie.
#include "winsetup/setup_description.h"

#include <cstdio>
#include <cstring>

namespace {

// snprintf that says whether everything fitted.
template <typename... Args>
int FormatInto(char* out, size_t outSize, const char* format, Args... args) {
    int n = std::snprintf(out, outSize, format, args...);
    return n >= 0 && static_cast<size_t>(n) < outSize ? 1 : 0;
}

// A parameter of a Program Manager command: as it is, or within double
// quotes when it holds a comma, a parenthesis or a bracket, which would end
// the parameter or the command; so no text of the description or of the
// directory can make a command of its own. 0 when it holds a double quote,
// which no parameter can carry, or does not fit.
int CommandParameter(const char* text, char* out, size_t outSize) {
    if (std::strchr(text, '"') != nullptr) return 0;
    if (std::strpbrk(text, ",()[]") == nullptr) return FormatInto(out, outSize, "%s", text);
    return FormatInto(out, outSize, "\"%s\"", text);
}

// The icon of an item: its own icon file, or the program file itself.
const char* IconFileOf(const SetupItem& item) { return item.iconFile[0] != 0 ? item.iconFile : item.programFile; }

}  // namespace

const char* DirectoryOfFile(const SetupDescription* description, const char* file) {
    const SetupFile* entry = nullptr;
    for (int i = 0; i < description->fileCount && entry == nullptr; i++)
        if (SameTextCaseless(description->files[i].file, file)) entry = &description->files[i];
    if (entry == nullptr) return nullptr;
    const char* path = nullptr;
    for (int i = 0; i < description->directoryCount; i++)
        if (description->directories[i].number == entry->directoryNumber) path = description->directories[i].path;
    return path;
}

int CheckItemsPlaced(const SetupDescription* description, SetupProblem* problem) {
    for (int i = 0; i < description->itemCount; i++) {
        const SetupItem& item = description->items[i];
        if (DirectoryOfFile(description, item.programFile) == nullptr ||
            DirectoryOfFile(description, IconFileOf(item)) == nullptr) {
            problem->refusal = refusedUnplaced;
            problem->line = item.line;
            return 0;
        }
    }
    return 1;
}

int FormatCreateGroup(const SetupDescription* description, char* out, size_t outSize) {
    const SetupApps& apps = description->apps;
    bool withFile = apps.groupFile[0] != 0;
    char name[sizeof apps.groupName + 2], file[sizeof apps.groupFile + 2];
    if (!CommandParameter(apps.groupName, name, sizeof name) || !CommandParameter(apps.groupFile, file, sizeof file))
        return 0;
    return FormatInto(out, outSize, "[CreateGroup(%s%s%s)]", name, withFile ? "," : "", withFile ? file : "");
}

int FormatAddItem(const SetupDescription* description, int index, const char* programDirectory, char* out,
                  size_t outSize) {
    if (index < 0 || index >= description->itemCount) return 0;
    const SetupItem& item = description->items[index];
    const char* programDir = DirectoryOfFile(description, item.programFile);
    const char* iconFile = IconFileOf(item);
    const char* iconDir = DirectoryOfFile(description, iconFile);
    if (programDir == nullptr || iconDir == nullptr) return 0;
    char commandLine[400];
    char iconPath[400];
    if (!FormatInto(commandLine, sizeof commandLine, "%s%s\\%s", programDirectory, programDir, item.programFile) ||
        !FormatInto(iconPath, sizeof iconPath, "%s%s\\%s", programDirectory, iconDir, iconFile))
        return 0;
    char quotedCommand[sizeof commandLine + 2], quotedDescription[sizeof item.description + 2],
        quotedIcon[sizeof iconPath + 2];
    if (!CommandParameter(commandLine, quotedCommand, sizeof quotedCommand) ||
        !CommandParameter(item.description, quotedDescription, sizeof quotedDescription) ||
        !CommandParameter(iconPath, quotedIcon, sizeof quotedIcon))
        return 0;
    return FormatInto(out, outSize, "[AddItem(%s,%s,%s,%d)]", quotedCommand, quotedDescription, quotedIcon,
                      static_cast<int>(item.iconIndex));
}

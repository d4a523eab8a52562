// wvsetup.inf, the description of what the Windows installer sets up: the
// application, its directories, its files and the Program Manager items.
// Reading the text and building the Program Manager commands are plain C++
// (no window calls), built in both worlds so that they are unit-tested
// natively.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int maxDescriptionBytes = 10239;  // the whole text, without its NUL
constexpr int maxDescriptionLine = 99;      // one trimmed line
constexpr int maxSetupDirectories = 25;
constexpr int maxSetupFiles = 200;
constexpr int maxSetupItems = 20;

// Texts keep room for their NUL; the limits are the characters they hold.
struct SetupApps {
    char appName[40];
    char defDir[maxDescriptionLine + 1];
    uint32_t spaceNeeded;
    char groupFile[14];
    char groupName[30];
    int groupLine;  // line of DefPMGroup, 0 when the text has none
};

struct SetupDirectory {
    uint16_t number;
    char path[30];
};

struct SetupFile {
    char name[50];
    char file[14];
    uint16_t directoryNumber;
    uint16_t number;
    bool flag;
    int line;
};

struct SetupItem {
    char programFile[14];
    char description[30];
    char iconFile[14];  // empty: the program file is its own icon
    uint16_t iconIndex;
    int line;
};

struct SetupDescription {
    SetupApps apps;
    int directoryCount;
    SetupDirectory directories[maxSetupDirectories];
    int fileCount;
    SetupFile files[maxSetupFiles];
    int itemCount;
    SetupItem items[maxSetupItems];
};

// Why a description is refused: the number of the message that says so
// (a string of the program's resources) and the line it is about.
enum SetupRefusal : int {
    refusedNone = 0,
    refusedTooLarge = 1003,      // more than maxDescriptionBytes
    refusedMalformedLine = 1004, // a line without the form of its section
    refusedTooLong = 1005,       // a line or one of its values over its limit
    refusedTooMany = 1006,       // one entry more than its section holds
    refusedNoGroup = 1007,       // DefPMGroup missing, without comma or name
    refusedUnplaced = 1008,      // a program or icon file with no directory
};

struct SetupProblem {
    int refusal;  // SetupRefusal
    int line;     // 1-based; 0 when the problem has no line
};

// Reads a description of `length` bytes (it need not end with a NUL).
// Returns 1 with the tables filled, or 0 with the problem; a text longer
// than maxDescriptionBytes is refused as a whole.
int ParseDescription(const char* text, size_t length, SetupDescription* out, SetupProblem* problem);

// Keys and file names compare without regard to case (ASCII letters).
bool SameTextCaseless(const char* a, const char* b);

// The [Dirs] path of a file named in [Files] (names compared without
// regard to case; among [Dirs] entries of one number the last counts), or
// null when the file has no entry or its number no directory.
const char* DirectoryOfFile(const SetupDescription* description, const char* file);

// Every Program Manager item must be placeable before the first command
// goes out: 1, or 0 with the line of the first item whose program or icon
// file has no directory.
int CheckItemsPlaced(const SetupDescription* description, SetupProblem* problem);

// "[CreateGroup(name)]" or "[CreateGroup(name,file)]". 1, or 0 when it
// does not fit. In these commands a parameter holding a comma, parenthesis
// or bracket goes within double quotes, so that it cannot end the command;
// one holding a double quote makes no command (descriptions refuse those).
int FormatCreateGroup(const SetupDescription* description, char* out, size_t outSize);

// "[AddItem(command line,description,icon path,icon index)]" for item
// `index`, with paths built from the program's own directory (ending in a
// backslash). 1, or 0 when a file has no directory or the text does not fit.
int FormatAddItem(const SetupDescription* description, int index, const char* programDirectory, char* out,
                  size_t outSize);

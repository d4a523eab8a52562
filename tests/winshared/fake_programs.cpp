// Profile and program starts in memory, for the native tests.
#include "tests/winshared/fake_programs.h"

#include "winshared/program_services.h"

#include <cstring>

std::map<std::string, std::string> FakeProfile;
std::set<std::string> FakeInstalled;
std::set<std::string> FakeBroken;
std::vector<std::string> FakeStarted;

void FakeProgramsReset()
{
    FakeProfile.clear();
    FakeInstalled.clear();
    FakeBroken.clear();
    FakeStarted.clear();
}

// Only the key is put in capitals. The section keeps its case, so a test must spell it just as the
// calling code does.
static std::string Key(const char* section, const char* key)
{
    std::string upper = key;
    for (char& c : upper)
        c = (char)toupper((unsigned char)c);
    return std::string(section) + "|" + upper;
}

int ProfileLookup(const char* section, const char* key, char* value, size_t valueSize)
{
    auto found = FakeProfile.find(Key(section, key));
    if (found == FakeProfile.end()) {
        value[0] = 0;
        return 0;
    }
    // strncpy writes no terminator when the value fills the room, so the last byte is set by hand.
    // A longer value is cut silently and still reported as found.
    strncpy(value, found->second.c_str(), valueSize - 1);
    value[valueSize - 1] = 0;
    return 1;
}

int ProfileWrite(const char* section, const char* key, const char* value)
{
    FakeProfile[Key(section, key)] = value;
    return 1;
}

unsigned StartProgram(const char* commandLine, int)
{
    FakeStarted.push_back(commandLine);
    std::string line = commandLine;
    std::string program;
    // A quoted program runs to its closing quote, so blanks may stand in it; an unquoted one ends
    // at the first blank.
    if (!line.empty() && line[0] == '"')
        program = line.substr(1, line.find('"', 1) - 1);
    else
        program = line.substr(0, line.find(' '));
    // Compared in capitals, so names in FakeInstalled and FakeBroken must be entered in capitals
    // to match.
    for (char& c : program)
        c = (char)toupper((unsigned char)c);
    if (FakeInstalled.count(program))
        return 33;
    if (FakeBroken.count(program))
        return 11;
    return 2;
}

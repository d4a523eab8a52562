// The native stand-in for the profile and program starts: a profile in
// memory and a record of every command line started. A program starts
// when its first word is in FakeInstalled, fails with code 11 when it is
// in FakeBroken, and is not found otherwise.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// "Section|key" (key in capitals) -> value.
extern std::map<std::string, std::string> FakeProfile;
extern std::set<std::string> FakeInstalled;
extern std::set<std::string> FakeBroken;
extern std::vector<std::string> FakeStarted;
void FakeProgramsReset();

// The native stand-in for the Windows programs' file services: DOS paths
// "x:\a\b" name HostRoot/x/a/b. Hidden is a leading dot, read-only the
// owner's missing write permission, and read-only files refuse deletion
// as they do under DOS. Faults can be injected.
#pragma once

#include <string>

extern std::string HostRoot;
// Writes fail once this many bytes have been written in all (a full
// disk); negative for no limit.
extern long long HostWriteLimit;
// AllocateBlock fails while this is set.
extern int HostNoMemory;

// The host path of a DOS path.
std::string HostPath(const std::string& dosPath);

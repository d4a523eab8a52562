// A temporary tree for the DOS services: drives C: and D: as the DOS tests
// have them, plus a floppy directory that becomes A: (and B: as its
// phantom, or a second floppy) when a test asks for it.
#pragma once

#include "console/dos_services.h"
#include "tests/dos/dos_test_support.h"

#include <string>

class Services : public DosTree {
protected:
    void SetUp() override;
    void TearDown() override;
    // A: floppy with B: as its phantom, C:, D:; C:\ current.
    void startSingleFloppy();
    // A: and B: two real floppies, C:, D:; C:\ current.
    void startTwoFloppies();
    std::string a;  // root/a, drive A:
    std::string b;  // root/b, drive B: of startTwoFloppies
};

// Wildcards, device names and the canonical form of names.
#include "tests/dos/dos_test_support.h"

#include <cstring>

// Runs tables of names through the wildcard matcher, the device name check and the canonical form,
// then confirms that the file services apply the same rules. The first two groups are plain
// functions of their strings and need no drive tree; the later tests use the fixture because their
// results depend on the current directory and on files on the host. Names that are too long are
// shortened to 8.3, while names with wrong characters or extra dots are refused.
struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(DosWildcard, MatchesTheWayFindFirstDoes) {
    // Name and extension are compared as separate fields, and '*' fills the rest of its field. For
    // R*ME.* only the leading R counts in the name field, so README.DOC matches and XREADME.DOC
    // fails at its first letter.
    const WildcardCase cases[] = {
        {"*.*", "README.TXT", true},
        {"*.*", "README", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*", "README", true},
        {"*", "README.TXT", false},    // "*" alone: names without extension
        {"*.", "README", true},
        {"*.", "README.TXT", false},
        {"README.", "README", true},   // "name." is the name without extension
        {"README.", "README.TXT", false},
        {"*.TXT", "readme.txt", true}, // both sides any case
        {"*.txt", "README.TXT", true},
        {"*.TXT", "README.TX", false},
        {"*.TX?", "README.TX", true},  // '?' also matches the end of a field
        {"*.TX?", "README.TXT", true},
        {"A?", "A", true},
        {"A?", "AB", true},
        {"A?", "ABC", false},
        {"???", "AB", true},
        {"???", "ABCD", false},
        {"*A.TXT", "ZZZ.TXT", true},   // text after '*' in a field does not count
        {"R*ME.*", "README.DOC", true},
        {"R*ME.*", "XREADME.DOC", false},
        {"README.TXT", "README.TXT", true},
        {"README.TXT", "README.TXU", false},
        {"READMEXXYY.TXTZZ", "READMEXX.TXT", true},  // both cut to 8.3
        {"?.*", "..", false},
        {"*.*", "LONGNA~1.TXT", true},
        {"LONG*", "LONGNA~1", true},
        {"*~1.*", "LONGNA~1.TXT", true},  // '*' fills the whole name field
    };
    for (const WildcardCase& c : cases)
        EXPECT_EQ(dosWildcardMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

TEST(DosDeviceNames, LastComponentAnyCaseWithOrWithoutExtension) {
    // Drive, directories, extension and a trailing colon are all set aside before the comparison,
    // so D:/x/NUL.DAT is judged as NUL.
    const char* devices[] = {"CON", "con", "PRN", "NUL", "nul", "AUX", "CLOCK$", "LPT1", "lpt2", "LPT3",
                             "COM1", "com4", "C:\\DIR\\CON", "c:con.txt", "D:/x/NUL.DAT", "PRN:", "\\AUX"};
    for (const char* path : devices) EXPECT_TRUE(dosIsDeviceName(path)) << path;
    // A device name counts only as the whole last component: CON\FILE.TXT has it as a directory,
    // and XCON or CONFIG.SYS merely contain it.
    const char* files[] = {"CONFIG.SYS", "CONSOLE", "NULL", "LPT4", "COM5", "LPT", "CON\\FILE.TXT",
                           "C:\\NUL\\X", "", "C:", "C:\\", "XCON", "CLOCK"};
    for (const char* path : files) EXPECT_FALSE(dosIsDeviceName(path)) << path;
}

class DosNames : public DosTree {};

struct TruenameCase {
    const char* given;
    const char* canonical;  // null: refused with 3
};

TEST_F(DosNames, TruenameIsTheCanonicalForm) {
    // Relative cases are expanded against this directory, so it has to be current before the table
    // runs. From C:\WORK the first ".." of ..\..\..\a reaches the root and the other two stay
    // there, giving C:\A.
    ASSERT_EQ(dosMakeDir("C:\\WORK"), dosOk);
    ASSERT_EQ(dosChangeDir("C:\\WORK"), dosOk);
    const TruenameCase cases[] = {
        {"file.txt", "C:\\WORK\\FILE.TXT"},
        {"c:file.txt", "C:\\WORK\\FILE.TXT"},
        {"\\file.txt", "C:\\FILE.TXT"},
        {"D:x", "D:\\X"},
        {"..\\..\\..\\a", "C:\\A"},               // never above the root
        {"C:\\.\\a\\.\\b\\..\\c", "C:\\A\\C"},
        {"C:/a/b", "C:\\A\\B"},                   // forward slashes too
        {"C:\\a\\\\b", "C:\\A\\B"},
        {"verylongname.text", "C:\\WORK\\VERYLONG.TEX"},  // cut to 8.3 as DOS does
        {"name.", "C:\\WORK\\NAME"},
        {"*.*", "C:\\WORK\\*.*"},
        {"a.b.c", nullptr},
        {".txt", nullptr},
        {"a+b", nullptr},
        {"a b", nullptr},
        {"a;b", nullptr},
        {"a\"b", nullptr},
        {"...", nullptr},
        {"Q:\\x", nullptr},                       // no such drive
        {"", nullptr},
    };
    for (const TruenameCase& c : cases) {
        char out[dosMaxPath];
        int rc = dosTruename(c.given, out, sizeof out);
        // The output buffer is compared only on success; for a refused name the error code is all
        // that is checked.
        if (c.canonical) {
            EXPECT_EQ(rc, dosOk) << c.given;
            EXPECT_STREQ(out, c.canonical) << c.given;
        } else {
            EXPECT_EQ(rc, dosErrPathNotFound) << c.given;
        }
    }
}

TEST_F(DosNames, OverlongComponentsAreCutNotRefused) {
    // The host file already has an eight-letter name. VERYLONGNAME.TXTX finds it because the name
    // is cut to VERYLONG and the extension to TXT before the lookup.
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/verylong.txt", "cut"));
    EXPECT_EQ(dosContents("VERYLONGNAME.TXTX"), "cut");
    // Creating cuts in the same way: ABCDEFGHIJ keeps eight letters, KLMN keeps three, and the new
    // host file gets the result in lower case.
    EXPECT_EQ(dosPut("ABCDEFGHIJ.KLMN", "x"), dosOk);
    EXPECT_TRUE(hostExists(c + "/abcdefgh.klm"));
}

TEST_F(DosNames, NamesDosCannotStoreAreRefusedByEveryService) {
    // Wildcards are refused here although dosTruename accepts *.*, because these calls need the
    // name of one file.
    const char* bad[] = {"a.b.c", "a+b.txt", "x y", "a[1]", ".txt", "*.txt", "a?.txt"};
    for (const char* name : bad) {
        int handle;
        EXPECT_EQ(dosCreate(name, 0, &handle), dosErrPathNotFound) << name;
        EXPECT_EQ(dosOpen(name, dosOpenRead, &handle), dosErrPathNotFound) << name;
        EXPECT_EQ(dosMakeDir(name), dosErrPathNotFound) << name;
        EXPECT_EQ(dosDelete(name), dosErrPathNotFound) << name;
        uint8_t attrs;
        EXPECT_EQ(dosGetAttributes(name, &attrs), dosErrPathNotFound) << name;
    }
    // An empty host directory shows that no refused create or make-directory call left anything
    // behind.
    EXPECT_TRUE(hostNames(c).empty());
}

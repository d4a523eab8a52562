// 8.3 names and aliases of host names, their stability, and that every
// service finds a file by its alias and in any case.
#include "tests/dos/dos_test_support.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

class DosAliases : public DosTree {};

struct AliasCase {
    const char* hostName;
    const char* dosName;
};

TEST_F(DosAliases, HostNamesAndTheirDosNames) {
    // A name that is not valid 8.3 gets up to six characters of its base, "~1" and at most three
    // characters of extension. A short base is not filled up: "a.b.c" loses its first dot and
    // becomes AB~1.C. An extension that is too long is enough to need a number, as in NAME~1.HTM.
    const AliasCase cases[] = {
        {"readme.txt", "README.TXT"},
        {"README", "README"},
        {"MixEd.C", "MIXED.C"},
        {"ab~1.txt", "AB~1.TXT"},              // a real 8.3 name with a tilde
        {"toolongname", "TOOLON~1"},
        {"archive.tar.gz", "ARCHIV~1.GZ"},      // several dots: the last one counts
        {"a.b.c", "AB~1.C"},
        {".bashrc", "BASHRC~1"},                // leading dot
        {"my file.text", "MYFILE~1.TEX"},       // blanks dropped, extension cut
        {"x+y=z.c", "X_Y_Z~1.C"},               // refused characters become '_'
        {"[x].ini", "_X_~1.INI"},
        {"caf\xC3\xA9.txt", "CAF_~1.TXT"},      // non-ASCII: one '_' a character
        {"abc.", "ABC~1"},                      // trailing dot
        {"name.html", "NAME~1.HTM"},
        {" .txt", "_~1.TXT"},
    };
    int n = 0;
    for (const AliasCase& c : cases) {
        // Every name gets a directory of its own, so that no two compete for the same number. The
        // this-> is needed because the loop variable hides the fixture's member.
        std::string dir = this->c + "/case" + std::to_string(n++);
        ASSERT_NO_FATAL_FAILURE(makeHostDir(dir));
        ASSERT_NO_FATAL_FAILURE(writeHostFile(dir + "/" + c.hostName, "x"));
        // n has already moved on, so n - 1 names the directory just made.
        std::string spec = "C:\\CASE" + std::to_string(n - 1) + "\\*.*";
        // A DOS search leaves out hidden files unless their attribute is asked for.
        EXPECT_EQ(findNames(spec.c_str(), dosAttrHidden), c.dosName) << c.hostName;
    }
}

TEST_F(DosAliases, NumbersGrowAndTheBaseShortens) {
    for (int i = 1; i <= 12; ++i) {
        char name[32];
        // Two digits make the name order agree with the counting order; without the zero, 10 would
        // sort before 2. The number is also the content, which tells the files apart below.
        snprintf(name, sizeof name, "longname_%02d.txt", i);
        ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/" + name, std::to_string(i)));
    }
    // Born in name order, so numbered in name order whatever the clock
    // resolution.
    EXPECT_EQ(findNames("*.*", 0),
              "LONGNA~1.TXT LONGNA~2.TXT LONGNA~3.TXT LONGNA~4.TXT LONGNA~5.TXT LONGNA~6.TXT LONGNA~7.TXT "
              "LONGNA~8.TXT LONGNA~9.TXT LONGN~10.TXT LONGN~11.TXT LONGN~12.TXT");
    // Base and number share eight characters, so "~10" leaves room for five letters where "~9"
    // left six.
    EXPECT_EQ(dosContents("LONGN~11.TXT"), "11");
    EXPECT_EQ(dosContents("longna~3.txt"), "3");
}

TEST_F(DosAliases, AnAliasNeverEqualsARealShortName) {
    // The host name is in lower case but still takes LONGNA~1.TXT as its own, so the long name has
    // to go on to ~2 although it is listed first.
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/longna~1.txt", "real"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/longname1.txt", "long"));
    // Host name order: "longname1.txt" before "longna~1.txt".
    EXPECT_EQ(findNames("*.*", 0), "LONGNA~2.TXT LONGNA~1.TXT");
    EXPECT_EQ(dosContents("LONGNA~1.TXT"), "real");
    EXPECT_EQ(dosContents("LONGNA~2.TXT"), "long");
}

TEST_F(DosAliases, StayWhenFilesAreAdded) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/projectfile_b.txt", "b"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/projectfile_c.txt", "c"));
    EXPECT_EQ(findNames("*.*", 0), "PROJEC~1.TXT PROJEC~2.TXT");
    // Numbers follow the time of birth, and equal times fall back on name order. Without a later
    // tick projectfile_a could tie with the others and take ~1.
    nextBirthTick();
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/projectfile_a.txt", "a"));  // sorts first, born last
    // The listing is in host name order while the numbers are in birth order, so ~3 comes first.
    EXPECT_EQ(findNames("*.*", 0), "PROJEC~3.TXT PROJEC~1.TXT PROJEC~2.TXT");
    EXPECT_EQ(dosContents("PROJEC~1.TXT"), "b");
    EXPECT_EQ(dosContents("PROJEC~2.TXT"), "c");
    EXPECT_EQ(dosContents("PROJEC~3.TXT"), "a");
    // A file made by the DOS side does not move them either.
    ASSERT_EQ(dosPut("PROJEC~4.TXT", "dos"), dosOk);
    EXPECT_EQ(dosContents("PROJEC~1.TXT"), "b");
    EXPECT_TRUE(hostExists(c + "/projec~4.txt"));
}

TEST_F(DosAliases, CaseOnlyTwinsTheFirstBornKeepsTheName) {
    // Needs a host file system that distinguishes case; otherwise the three writes would go to one
    // file.
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/readme.txt", "first"));
    nextBirthTick();
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/README.TXT", "second"));
    nextBirthTick();
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/ReadMe.Txt", "third"));
    // Host name order: "README.TXT" < "ReadMe.Txt" < "readme.txt".
    EXPECT_EQ(findNames("*.*", 0), "README~1.TXT README~2.TXT README.TXT");
    // The oldest twin keeps the plain name in whatever case it is asked for; the younger two are
    // numbered by age.
    EXPECT_EQ(dosContents("README.TXT"), "first");
    EXPECT_EQ(dosContents("readme.txt"), "first");
    EXPECT_EQ(dosContents("README~1.TXT"), "second");
    EXPECT_EQ(dosContents("readme~2.txt"), "third");
}

TEST_F(DosAliases, EveryServiceTakesAliasesInAnyCase) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/My Documents"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/My Documents/Quarterly Report.txt", "q3"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/My Documents/Notes.TXT", "n"));
    EXPECT_EQ(findNames("C:\\*.*", dosAttrDirectory), "MYDOCU~1");
    EXPECT_EQ(findNames("c:\\mydocu~1\\*.txt", 0), "NOTES.TXT QUARTE~1.TXT");
    EXPECT_EQ(findNames("c:\\mydocu~1\\quarte~1.txt", 0), "QUARTE~1.TXT");

    EXPECT_EQ(dosContents("c:\\MyDocu~1\\QuArTe~1.TxT"), "q3");
    EXPECT_EQ(dosContents("C:\\MYDOCU~1\\notes.txt"), "n");

    uint8_t attrs = 0;
    EXPECT_EQ(dosGetAttributes("mydocu~1\\quarte~1.txt", &attrs), dosOk);
    EXPECT_EQ(attrs, dosAttrArchive);
    EXPECT_EQ(dosSetAttributes("MYDOCU~1\\QUARTE~1.TXT", dosAttrReadOnly), dosOk);
    struct stat st;
    ASSERT_EQ(stat((c + "/My Documents/Quarterly Report.txt").c_str(), &st), 0);
    // The DOS read-only attribute appears on the host as a missing owner write permission.
    EXPECT_FALSE(st.st_mode & S_IWUSR);
    // Made writable again, because the file is opened for reading and writing further down.
    EXPECT_EQ(dosSetAttributes("MYDOCU~1\\QUARTE~1.TXT", 0), dosOk);

    char host[PATH_MAX];
    // The two conversions are each other's reverse here: the alias leads to the long host name,
    // and that name leads back to the alias in upper case.
    EXPECT_EQ(dosToHostPath("c:\\mydocu~1\\quarte~1.txt", host, sizeof host), dosOk);
    EXPECT_EQ(std::string(host), c + "/My Documents/Quarterly Report.txt");
    char dos[dosMaxPath];
    EXPECT_EQ(dosFromHostPath((c + "/My Documents/Quarterly Report.txt").c_str(), dos, sizeof dos), dosOk);
    EXPECT_STREQ(dos, "C:\\MYDOCU~1\\QUARTE~1.TXT");

    EXPECT_EQ(dosChangeDir("mydocu~1"), dosOk);
    EXPECT_EQ(dosCurrentDir(0), "MYDOCU~1");
    // Changing the DOS directory moves the host process as well, and into the long name.
    EXPECT_EQ(hostWorkingDirectory(), c + "/My Documents");
    int handle;
    EXPECT_EQ(dosOpen("quarte~1.txt", dosOpenReadWrite, &handle), dosOk);
    dosClose(handle);
    EXPECT_EQ(dosMakeDir("SUB"), dosOk);
    EXPECT_TRUE(hostExists(c + "/My Documents/sub"));
    // The source is an alias, but the target is a new short name, which the host stores in lower
    // case.
    EXPECT_EQ(dosRename("quarte~1.txt", "sub\\q3.txt"), dosOk);
    EXPECT_EQ(std::string(readHostFile(c + "/My Documents/sub/q3.txt")), "q3");
    EXPECT_EQ(dosDelete("SUB\\Q3.TXT"), dosOk);
    EXPECT_EQ(dosRemoveDir("c:\\mydocu~1\\sub"), dosOk);
    // The current directory cannot be removed, so the test has to leave it first, and NOTES.TXT
    // has to go before the directory is empty.
    EXPECT_EQ(dosChangeDir("\\"), dosOk);
    EXPECT_EQ(dosDelete("MYDOCU~1\\NOTES.TXT"), dosOk);
    EXPECT_EQ(dosRemoveDir("mydocu~1"), dosOk);
    EXPECT_TRUE(hostNames(c).empty());
}

TEST_F(DosAliases, DirectoriesGetAliasesToo) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/Program Files"));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/Program Files/Some App"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/Program Files/Some App/app.ini", "ini"));
    // Every part of the path is looked up by its own alias: "Some App" drops its blank and becomes
    // SOMEAP~1.
    EXPECT_EQ(dosContents("C:\\PROGRA~1\\SOMEAP~1\\APP.INI"), "ini");
    char dos[dosMaxPath];
    EXPECT_EQ(dosFromHostPath((c + "/Program Files/Some App").c_str(), dos, sizeof dos), dosOk);
    EXPECT_STREQ(dos, "C:\\PROGRA~1\\SOMEAP~1");
}

TEST_F(DosAliases, TheCurrentDirectoryStaysWhenItsAliasIsRenumbered) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/project alpha"));
    // Makes "project beta" the younger one, so that it starts as PROJEC~2.
    nextBirthTick();
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/project beta"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/project beta/file.txt", "beta"));
    ASSERT_EQ(dosChangeDir("PROJEC~2"), dosOk);
    // The older sibling goes: beta is PROJEC~1 for everyone from now on,
    // but whoever is inside it stays there.
    ASSERT_EQ(rmdir((c + "/project alpha").c_str()), 0);
    EXPECT_EQ(findNames("C:\\*.*", dosAttrDirectory), "PROJEC~1");
    EXPECT_EQ(dosContents("FILE.TXT"), "beta");
    EXPECT_EQ(findNames("*.*", 0), "FILE.TXT");
    // Relative names still reach "project beta" although the alias used to enter it now has
    // another number.
    EXPECT_EQ(dosPut("NEW.TXT", "n"), dosOk);
    EXPECT_TRUE(hostExists(c + "/project beta/new.txt"));
    // The directory counts as current after the renumbering too, so removing it is refused.
    EXPECT_EQ(dosRemoveDir("."), dosErrCurrentDirectory);
    EXPECT_EQ(hostWorkingDirectory(), c + "/project beta");
    // Entering the same directory by its new alias makes the current directory report that name.
    EXPECT_EQ(dosChangeDir("\\PROJEC~1"), dosOk);
    EXPECT_EQ(dosCurrentDir(0), "PROJEC~1");
}

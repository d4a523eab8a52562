// Find first / find next: attribute masks, "." and "..", errors, many and
// nested searches, large directories, sizes and dates in the records.
#include "tests/dos/dos_test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>

// Checks searches against a host directory tree that DosTree provides, where the host directory in
// c is drive C: and also the current directory. The tests make entries on the host or through DOS
// calls, then search with dosFindFirst and dosFindNext. Many go through findNames, which turns a
// whole search into one string of names in the order found, or into "<error N>" when it fails. A
// DosFindData record carries its own place in the search, so nested, copied and abandoned searches
// are told apart by their records, while the slots behind them are shared and run out.
class DosFind : public DosTree {
protected:
    // C:\MIX with one entry of each kind.
    void makeMix() {
        std::string mix = c + "/mix";
        // A fatal failure inside a helper only returns from that helper, so the calls are wrapped
        // here, and again around makeMix in the tests, to stop the test that depends on them.
        ASSERT_NO_FATAL_FAILURE(makeHostDir(mix));
        ASSERT_NO_FATAL_FAILURE(writeHostFile(mix + "/plain.txt", "plain"));
        ASSERT_NO_FATAL_FAILURE(writeHostFile(mix + "/locked.txt", "ro"));
        chmod((mix + "/locked.txt").c_str(), 0444);
        ASSERT_NO_FATAL_FAILURE(writeHostFile(mix + "/.profile", "dot"));
        ASSERT_NO_FATAL_FAILURE(writeHostFile(mix + "/marked.txt", ""));
        // Hidden and system are set through DOS, as the host's permission bits have no place for
        // them. MARKED.TXT keeps its archive bit, while SYS.BIN gets system alone, and the record
        // test expects just that bit back.
        ASSERT_EQ(dosSetAttributes("C:\\MIX\\MARKED.TXT", dosAttrHidden | dosAttrArchive), dosOk);
        ASSERT_NO_FATAL_FAILURE(writeHostFile(mix + "/sys.bin", ""));
        ASSERT_EQ(dosSetAttributes("C:\\MIX\\SYS.BIN", dosAttrSystem), dosOk);
        ASSERT_NO_FATAL_FAILURE(makeHostDir(mix + "/subdir"));
        // A pipe is neither a file nor a directory. The tests expect it as a system entry, so a
        // search without the system bit passes over it.
        ASSERT_EQ(mkfifo((mix + "/pipe").c_str(), 0644), 0);
    }
};

// Hidden, system and directory bits in the mask add entries to the ordinary files and do not take
// those away. Mask 0 finds LOCKED.TXT and PLAIN.TXT, and the hidden bit adds PROFIL~1 and
// MARKED.TXT to these two.
TEST_F(DosFind, AttributeMasks) {
    ASSERT_NO_FATAL_FAILURE(makeMix());
    // Host name order: .profile locked.txt marked.txt pipe plain.txt subdir sys.bin
    struct Case {
        uint8_t mask;
        // The order counts too. It follows the host names and not the DOS ones, so PROFIL~1 comes
        // before LOCKED.TXT because its host name begins with a dot.
        const char* names;
    } cases[] = {
        {0x00, "LOCKED.TXT PLAIN.TXT"},
        {dosAttrReadOnly | dosAttrArchive, "LOCKED.TXT PLAIN.TXT"},  // these bits do not filter
        {dosAttrHidden, "PROFIL~1 LOCKED.TXT MARKED.TXT PLAIN.TXT"},
        {dosAttrSystem, "LOCKED.TXT PIPE PLAIN.TXT SYS.BIN"},
        {dosAttrDirectory, ". .. LOCKED.TXT PLAIN.TXT SUBDIR"},
        {dosAttrHidden | dosAttrSystem | dosAttrDirectory,
         ". .. PROFIL~1 LOCKED.TXT MARKED.TXT PIPE PLAIN.TXT SUBDIR SYS.BIN"},
    };
    // The mask is a uint8_t and would be printed as a character; the cast makes the failure
    // message show a number.
    for (const Case& k : cases) EXPECT_EQ(findNames("C:\\MIX\\*.*", k.mask), k.names) << int(k.mask);
}

TEST_F(DosFind, RecordsCarryAttributesSizeDateAndName) {
    ASSERT_NO_FATAL_FAILURE(makeMix());
    struct Case {
        const char* spec;
        uint8_t attr;
        uint32_t size;
    } cases[] = {
        {"C:\\MIX\\PLAIN.TXT", dosAttrArchive, 5},
        {"C:\\MIX\\LOCKED.TXT", dosAttrArchive | dosAttrReadOnly, 2},
        {"C:\\MIX\\PROFIL~1", dosAttrArchive | dosAttrHidden, 3},
        {"C:\\MIX\\MARKED.TXT", dosAttrArchive | dosAttrHidden, 0},
        {"C:\\MIX\\SYS.BIN", dosAttrSystem, 0},
        {"C:\\MIX\\PIPE", dosAttrSystem, 0},
        {"C:\\MIX\\SUBDIR", dosAttrDirectory, 0},
    };
    // Local time is expected, so the test converts the same moment with localtime_r further down
    // and holds in any time zone. 1700000000 is 22:13:20 UTC on 14 November 2023, with even
    // seconds, which suits the two-second steps of DOS times.
    ASSERT_NO_FATAL_FAILURE(setHostModified(c + "/mix/plain.txt", 1700000000));
    for (const Case& k : cases) {
        DosFindData dta;
        // The mask has to let in hidden, system and directory entries, because the table holds
        // some of each. With mask 0 those rows would end in an error.
        ASSERT_EQ(dosFindFirst(k.spec, 0x16, &dta), dosOk) << k.spec;
        EXPECT_EQ(dta.attr, k.attr) << k.spec;
        // The record is packed, and EXPECT_EQ takes its arguments by reference, which a packed
        // field may not be bound to. The unary plus makes a plain value first.
        EXPECT_EQ(+dta.size, k.size) << k.spec;
        // The record holds the bare name without its path: for C:\MIX\PROFIL~1 the text after the
        // last backslash is PROFIL~1.
        EXPECT_STREQ(dta.name, strrchr(k.spec, '\\') + 1);
        EXPECT_EQ(dosFindNext(&dta), dosErrNoMoreFiles);
    }
    DosFindData dta;
    ASSERT_EQ(dosFindFirst("C:\\MIX\\PLAIN.TXT", 0, &dta), dosOk);
    time_t t = 1700000000;
    struct tm local;
    localtime_r(&t, &local);
    EXPECT_EQ(+dta.date, dosPackDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
    EXPECT_EQ(+dta.time, dosPackTime(local.tm_hour, local.tm_min, local.tm_sec));
}

TEST_F(DosFind, DotEntriesComeFirstOutsideTheRoot) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/sub"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/sub/a.txt", ""));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/root.txt", ""));
    EXPECT_EQ(findNames("C:\\SUB\\*.*", dosAttrDirectory), ". .. A.TXT");
    // The mask * has no extension part, so A.TXT is not matched, while the two dot entries are.
    // They count as directories, which is why the search with mask 0 below leaves them out.
    EXPECT_EQ(findNames("C:\\SUB\\*", dosAttrDirectory), ". ..");
    EXPECT_EQ(findNames("C:\\SUB\\*.*", 0), "A.TXT");
    EXPECT_EQ(findNames("C:\\*.*", dosAttrDirectory), "ROOT.TXT SUB");
    DosFindData dta;
    ASSERT_EQ(dosFindFirst("C:\\SUB\\*.*", dosAttrDirectory, &dta), dosOk);
    EXPECT_STREQ(dta.name, ".");
    EXPECT_EQ(dta.attr, dosAttrDirectory);
    ASSERT_EQ(dosFindNext(&dta), dosOk);
    EXPECT_STREQ(dta.name, "..");
    EXPECT_EQ(dta.attr, dosAttrDirectory);
}

// Error 2 means that the directory is there but nothing in it fits; error 3 means that the part
// before the last backslash cannot be walked, be it missing, a file, or on an unknown drive.
TEST_F(DosFind, ErrorsTellMissingPathFromNoMatch) {
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/empty"));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/file.txt", ""));
    EXPECT_EQ(findNames("C:\\EMPTY\\*.*", 0), "<error 2>");
    EXPECT_EQ(findNames("C:\\*.BAS", 0), "<error 2>");
    EXPECT_EQ(findNames("C:\\NOSUCH\\*.*", 0), "<error 3>");
    EXPECT_EQ(findNames("C:\\FILE.TXT\\*.*", 0), "<error 3>");
    EXPECT_EQ(findNames("Q:\\*.*", 0), "<error 3>");
    // Nothing follows the last backslash, so there is no name to match. The directory itself is
    // not reported, even with the directory bit set.
    EXPECT_EQ(findNames("C:\\EMPTY\\", dosAttrDirectory), "<error 2>");
    // Device names can be opened but are not found by a search. The directory in front of them is
    // still checked, so C:\NOSUCH\NUL gives error 3 and not 2.
    EXPECT_EQ(findNames("C:\\CON", 0), "<error 2>");
    EXPECT_EQ(findNames("C:\\EMPTY\\NUL.TXT", 0), "<error 2>");
    EXPECT_EQ(findNames("C:\\NOSUCH\\NUL", 0), "<error 3>");
    EXPECT_EQ(findNames("C:\\*.*", dosAttrVolume), "<error 18>");  // no label on C:
    DosFindData dta;
    ASSERT_EQ(dosFindFirst("C:\\*.*", 0, &dta), dosOk);
    EXPECT_EQ(dosFindNext(&dta), dosErrNoMoreFiles);
    // Asking again after the end must repeat the same answer, as programs may do so. The zeroed
    // record below, which no search ever filled, gets that answer too.
    EXPECT_EQ(dosFindNext(&dta), dosErrNoMoreFiles);
    DosFindData never;
    memset(&never, 0, sizeof never);
    EXPECT_EQ(dosFindNext(&never), dosErrNoMoreFiles);
}

TEST_F(DosFind, NestedWalkThirtyDeep) {
    // C:\A\A\...\A, each level with two files: 30 searches open at once.
    std::string host = c;
    for (int level = 0; level < 30; ++level) {
        host += "/a";
        ASSERT_NO_FATAL_FAILURE(makeHostDir(host));
        ASSERT_NO_FATAL_FAILURE(writeHostFile(host + "/f1.txt", ""));
        ASSERT_NO_FATAL_FAILURE(writeHostFile(host + "/f2.txt", ""));
    }
    int files = 0;
    int directories = 0;
    int deepest = 0;
    // The walk calls itself, which a lambda held in auto could not do by name, hence
    // std::function. The counters are captured by reference and gather the totals of all levels.
    std::function<void(const std::string&, int)> walk = [&](const std::string& dir, int depth) {
        deepest = std::max(deepest, depth);
        // Each level has its own record, so when the call for a subdirectory returns, this level's
        // search goes on from where it stood, however many searches were started below it.
        DosFindData dta;
        int rc = dosFindFirst((dir + "\\*.*").c_str(), dosAttrDirectory, &dta);
        while (rc == dosOk) {
            std::string name = dta.name;
            if (dta.attr & dosAttrDirectory) {
                // Going into "." would search the same directory again without end, and ".." would
                // climb back up.
                if (name != "." && name != "..") {
                    ++directories;
                    walk(dir + "\\" + name, depth + 1);
                }
            } else {
                ++files;
            }
            rc = dosFindNext(&dta);
        }
        // The loop stops at any error, so this tells a finished directory from a search that was
        // cut short by something else.
        EXPECT_EQ(rc, dosErrNoMoreFiles) << dir;
    };
    walk("C:", 0);
    EXPECT_EQ(directories, 30);
    // The root holds no files of its own: 30 levels with two files each make 60. The root is depth
    // 0, so the innermost directory is depth 30.
    EXPECT_EQ(files, 60);
    EXPECT_EQ(deepest, 30);
}

TEST_F(DosFind, ReusedSlotsEndOldSearchesQuietly) {
    for (int i = 0; i < 5; ++i) writeHostFile(c + "/f" + std::to_string(i) + ".txt", "");
    // None of these searches is walked to its end, so none gives its slot back, and the later ones
    // have to take the slots of the earliest.
    const int searches = 200;
    std::vector<DosFindData> dtas(searches);
    for (DosFindData& dta : dtas) ASSERT_EQ(dosFindFirst("*.*", 0, &dta), dosOk);
    // The oldest lost their slots: they end, and do not crash.
    EXPECT_EQ(dosFindNext(&dtas[0]), dosErrNoMoreFiles);
    // The newest go on to the end, a copy on its own.
    DosFindData copy = dtas[searches - 1];
    std::string rest;
    while (dosFindNext(&dtas[searches - 1]) == dosOk) rest += std::string(dtas[searches - 1].name) + " ";
    // F0.TXT is missing because dosFindFirst already delivered it when the records were filled.
    EXPECT_EQ(rest, "F1.TXT F2.TXT F3.TXT F4.TXT ");
    EXPECT_EQ(dosFindNext(&copy), dosErrNoMoreFiles);  // its slot ended with the original
    // A garbled DTA is refused too.
    DosFindData garbled = dtas[searches - 2];
    // Only the copy's private bytes are overwritten. Its refusal must not disturb the real search,
    // which still has its slot and goes on to F1.TXT below.
    memset(garbled.reserved + 13, 0x7F, 8);
    EXPECT_EQ(dosFindNext(&garbled), dosErrNoMoreFiles);
    ASSERT_EQ(dosFindNext(&dtas[searches - 2]), dosOk);
    EXPECT_STREQ(dtas[searches - 2].name, "F1.TXT");
}

// The position travels in the record and not in the slot. The copy is taken at F0.TXT, the
// original moves on to F2.TXT, and the copy still continues with F1.TXT. This works while the
// original has not reached the end, which would release the slot they share.
TEST_F(DosFind, CopiedDtaContinuesFromWhereItWasCopied) {
    for (int i = 0; i < 4; ++i) writeHostFile(c + "/f" + std::to_string(i) + ".txt", "");
    DosFindData dta;
    ASSERT_EQ(dosFindFirst("*.TXT", 0, &dta), dosOk);
    DosFindData copy = dta;
    ASSERT_EQ(dosFindNext(&dta), dosOk);
    ASSERT_EQ(dosFindNext(&dta), dosOk);
    EXPECT_STREQ(dta.name, "F2.TXT");
    ASSERT_EQ(dosFindNext(&copy), dosOk);
    EXPECT_STREQ(copy.name, "F1.TXT");
}

TEST_F(DosFind, LargeDirectoryIsQuick) {
    const int count = 30000;
    std::string big = c + "/big";
    ASSERT_NO_FATAL_FAILURE(makeHostDir(big));
    for (int i = 0; i < count; ++i) {
        char name[64];
        // Long names: every one needs an alias from the same basis.
        snprintf(name, sizeof name, "%s/generated-file-%05d.data", big.c_str(), i);
        int fd = open(name, O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
    ASSERT_NO_FATAL_FAILURE(writeHostFile(big + "/target.txt", "found"));
    // The clock starts after the files are made, so only DOS work is measured: one full walk, 200
    // opens by name and two narrow searches. If each open read the directory again, the opens
    // alone would go through about six million entries.
    auto began = std::chrono::steady_clock::now();
    DosFindData dta;
    int found = 0;
    for (int rc = dosFindFirst("C:\\BIG\\*.*", 0, &dta); rc == dosOk; rc = dosFindNext(&dta)) ++found;
    for (int i = 0; i < 200; ++i) ASSERT_EQ(dosContents("C:\\BIG\\TARGET.TXT"), "found");
    EXPECT_EQ(findNames("C:\\BIG\\GENERA~1.DAT", 0), "GENERA~1.DAT");
    EXPECT_EQ(findNames("C:\\BIG\\T*.*", 0), "TARGET.TXT");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(found, count + 1);
    EXPECT_LT(seconds, 10.0);  // well under a second when each directory is read once
    // Five digits leave two characters of the base.
    EXPECT_EQ(findNames("C:\\BIG\\GE~30000.DAT", 0), "GE~30000.DAT");
}

TEST_F(DosFind, SizesClampAndDatesClamp) {
    int fd = open((c + "/huge.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // The shift is done in 64 bits, as 5 << 30 does not fit an int. The size is 5368709120; its
    // low 32 bits alone would read as 1 GiB, so the expected 0x7FFFFFFF shows that the size is
    // clamped and not cut off.
    ASSERT_EQ(ftruncate(fd, int64_t(5) << 30), 0);  // sparse, 5 GiB
    close(fd);
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/old.txt", ""));
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/future.txt", ""));
    ASSERT_NO_FATAL_FAILURE(setHostModified(c + "/old.txt", 100000000));        // 1973
    ASSERT_NO_FATAL_FAILURE(setHostModified(c + "/future.txt", 7258118400LL));  // 2200
    DosFindData dta;
    ASSERT_EQ(dosFindFirst("HUGE.BIN", 0, &dta), dosOk);
    EXPECT_EQ(+dta.size, 0x7FFFFFFFu);
    ASSERT_EQ(dosFindFirst("OLD.TXT", 0, &dta), dosOk);
    EXPECT_EQ(+dta.date, dosPackDate(1980, 1, 1));
    // A clamped date takes the time of day with it: too early becomes midnight on the first day,
    // too late becomes the last two-second step of the last day.
    EXPECT_EQ(+dta.time, dosPackTime(0, 0, 0));
    ASSERT_EQ(dosFindFirst("FUTURE.TXT", 0, &dta), dosOk);
    EXPECT_EQ(+dta.date, dosPackDate(2107, 12, 31));
    EXPECT_EQ(+dta.time, dosPackTime(23, 59, 58));
}

// Each host change is made a clock tick after the last one, so that even
// a file system with coarse time stamps shows it in the directory's times.
TEST_F(DosFind, SeesHostChangesBetweenSearches) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/one.txt", ""));
    EXPECT_EQ(findNames("*.*", 0), "ONE.TXT");
    nextBirthTick();
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/two.txt", ""));
    EXPECT_EQ(findNames("*.*", 0), "ONE.TXT TWO.TXT");
    nextBirthTick();
    unlink((c + "/one.txt").c_str());
    EXPECT_EQ(findNames("*.*", 0), "TWO.TXT");
    EXPECT_EQ(dosContents("ONE.TXT"), "<error 2>");
    nextBirthTick();
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/three.txt", "3"));
    // The file is opened by name before any new search, so the lookup itself has to notice the
    // host's change and cannot lean on a listing just refreshed.
    EXPECT_EQ(dosContents("THREE.TXT"), "3");
    EXPECT_EQ(findNames("*.*", 0), "THREE.TXT TWO.TXT");
}

TEST_F(DosFind, DeletingWhileSearchingVisitsEveryFile) {
    for (int i = 0; i < 50; ++i) writeHostFile(c + "/f" + std::to_string(i) + ".txt", "");
    // This file's alias begins with L, so the F mask does not match it and it has to survive the
    // deletions.
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/long name to keep.txt", ""));
    DosFindData dta;
    int deleted = 0;
    for (int rc = dosFindFirst("F*.TXT", 0, &dta); rc == dosOk; rc = dosFindNext(&dta)) {
        // The directory shrinks under the running search. Were find next to count its place in a
        // freshly read listing, it would skip a file after each deletion and the total would fall
        // below 50.
        ASSERT_EQ(dosDelete(dta.name), dosOk) << dta.name;
        ++deleted;
    }
    EXPECT_EQ(deleted, 50);
    EXPECT_EQ(findNames("*.*", 0), "LONGNA~1.TXT");
}

TEST_F(DosFind, OwnChangesShowAtOnce) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/alpha long name.txt", "a"));
    EXPECT_EQ(findNames("*.*", 0), "ALPHAL~1.TXT");
    // No clock tick is waited for here, unlike in the test of host changes: what goes through this
    // DOS has to show whatever the directory's time stamps say.
    ASSERT_EQ(dosPut("NEW.TXT", "n"), dosOk);
    ASSERT_EQ(dosMakeDir("NEWDIR"), dosOk);
    EXPECT_EQ(findNames("*.*", dosAttrDirectory), "ALPHAL~1.TXT NEW.TXT NEWDIR");
    // A move touches two directories, so both listings are checked: the name must leave the one
    // and appear in the other.
    ASSERT_EQ(dosRename("NEW.TXT", "NEWDIR\\MOVED.TXT"), dosOk);
    EXPECT_EQ(findNames("*.*", dosAttrDirectory), "ALPHAL~1.TXT NEWDIR");
    EXPECT_EQ(findNames("NEWDIR\\*.*", 0), "MOVED.TXT");
    ASSERT_EQ(dosRename("ALPHAL~1.TXT", "SHORT.TXT"), dosOk);
    EXPECT_EQ(findNames("*.*", 0), "SHORT.TXT");
    ASSERT_EQ(dosDelete("NEWDIR\\MOVED.TXT"), dosOk);
    ASSERT_EQ(dosRemoveDir("NEWDIR"), dosOk);
    EXPECT_EQ(findNames("*.*", dosAttrDirectory), "SHORT.TXT");
    EXPECT_EQ(hostNames(c), std::vector<std::string>({"short.txt"}));
}

// Within a snapshot a directory is read once: what another process
// changes there meanwhile shows once the snapshot ends, what this DOS
// changes shows at once.
TEST_F(DosFind, ASnapshotReadsADirectoryOnceAndFollowsItsOwnChanges) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/one.txt", ""));
    dosSnapshotBegin();
    EXPECT_EQ(findNames("*.*", 0), "ONE.TXT");
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/host.txt", ""));
    EXPECT_EQ(findNames("*.*", 0), "ONE.TXT");
    // Opening by name uses the snapshot as well, so a file that the search does not show cannot be
    // opened either.
    EXPECT_EQ(dosContents("HOST.TXT"), "<error 2>");
    ASSERT_EQ(dosPut("NEW.TXT", "n"), dosOk);
    // Names are asked for one at a time from here on. The test thus leaves open whether HOST.TXT
    // shows once this DOS has changed the same directory.
    EXPECT_EQ(findNames("NEW.TXT", 0), "NEW.TXT");
    ASSERT_EQ(dosDelete("ONE.TXT"), dosOk);
    EXPECT_EQ(findNames("ONE.TXT", 0), "<error 2>");
    ASSERT_EQ(dosMakeDir("SUB"), dosOk);
    ASSERT_EQ(dosPut("SUB\\IN.TXT", "i"), dosOk);
    EXPECT_EQ(findNames("SUB\\*.*", 0), "IN.TXT");
    dosSnapshotEnd();
    EXPECT_EQ(findNames("*.*", dosAttrDirectory), "HOST.TXT NEW.TXT SUB");
    EXPECT_EQ(dosContents("HOST.TXT"), "");
}

// A names-only search walks the same entries in the same order; files and
// directories carry what their names and types tell, a link to a
// directory is looked at (a directory to the walk), and find next goes on
// in the same way.
TEST_F(DosFind, ANamesOnlySearchShowsWhatTheEntriesTell) {
    makeHostDir(c + "/sub");
    makeHostDir(c + "/.hidden");
    writeHostFile(c + "/big.txt", std::string(700, 'x'));
    writeHostFile(c + "/.dot", "d");
    ASSERT_EQ(symlink("sub", (c + "/link").c_str()), 0);
    // Size 700 and the read-only mode are there to be missed: a full search reports them, while a
    // names-only search shows size 0 and the plain archive bit.
    chmod((c + "/big.txt").c_str(), 0444);
    struct Shown {
        std::string name;
        uint8_t attr;
        uint32_t size;
    };
    auto walk = [](bool namesOnly) {
        std::vector<Shown> shown;
        DosFindData dta;
        // Only the first call differs. dosFindNext is the same for both, so the search has to
        // remember that it was started for names only.
        int rc = namesOnly ? dosFindFirstNames("C:\\*.*", 0x37, &dta) : dosFindFirst("C:\\*.*", 0x37, &dta);
        for (; rc == dosOk; rc = dosFindNext(&dta)) {
            uint32_t size = dta.size;
            shown.push_back({dta.name, dta.attr, size});
        }
        return shown;
    };
    std::vector<Shown> full = walk(false);
    std::vector<Shown> names = walk(true);
    ASSERT_EQ(names.size(), full.size());
    for (size_t i = 0; i < full.size(); i++) {
        EXPECT_EQ(names[i].name, full[i].name);
        // Just the directory bit is compared, since the other bits may differ: BIG.TXT is
        // read-only in the full search and not in this one.
        EXPECT_EQ(names[i].attr & dosAttrDirectory, full[i].attr & dosAttrDirectory) << full[i].name;
    }
    auto find = [&](const std::string& name) {
        for (const Shown& s : names)
            if (s.name == name) return s;
        // A name that was not found comes back with attribute 0, which fails the attribute checks
        // below.
        return Shown{"", 0, 0};
    };
    EXPECT_EQ(find("BIG.TXT").attr, dosAttrArchive) << "what the name tells: no file is read";
    EXPECT_EQ(find("BIG.TXT").size, 0u);
    EXPECT_EQ(find("DOT~1").attr, dosAttrHidden | dosAttrArchive);
    EXPECT_EQ(find("HIDDEN~1").attr, dosAttrHidden | dosAttrDirectory);
    EXPECT_EQ(find("SUB").attr, dosAttrDirectory);
    EXPECT_EQ(find("LINK").attr & dosAttrDirectory, dosAttrDirectory) << "a link is looked at";
}

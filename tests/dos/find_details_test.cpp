// Find records of a directory read again: what a search keeps of each file
// between searches never hides a change made meanwhile, by this DOS or by
// anyone else.
#include "tests/dos/dos_test_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

namespace {

struct Shown {
    uint32_t size;
    uint16_t date, time;
    uint8_t attr;
    bool found;
};

// The whole directory is searched each time, so every entry is read.
Shown shown(const char* spec, const char* name) {
    DosFindData dta;
    Shown result{0, 0, 0, 0, false};
    for (int rc = dosFindFirst(spec, 0x37, &dta); rc == dosOk; rc = dosFindNext(&dta))
        if (std::string(dta.name) == name) result = {dta.size, dta.date, dta.time, dta.attr, true};
    return result;
}

// The directory watches this process holds, as the kernel lists them.
int watchesHeld() {
    int count = 0;
    DIR* fds = opendir("/proc/self/fd");
    if (fds == nullptr) return -1;
    while (dirent* e = readdir(fds)) {
        char link[64] = "";
        std::string path = std::string("/proc/self/fd/") + e->d_name;
        ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
        if (n <= 0 || std::string(link, static_cast<size_t>(n)) != "anon_inode:inotify") continue;
        std::ifstream info(std::string("/proc/self/fdinfo/") + e->d_name);
        for (std::string line; std::getline(info, line);)
            if (line.rfind("inotify wd:", 0) == 0) count++;
    }
    closedir(fds);
    return count;
}

}  // namespace

class DosFindDetails : public DosTree {};

TEST_F(DosFindDetails, ChangesFromOutsideShowAtTheNextSearch) {
    writeHostFile(c + "/grow.txt", "12");
    writeHostFile(c + "/mode.txt", "m");
    writeHostFile(c + "/stamp.txt", "s");
    writeHostFile(c + "/stored.txt", "x");
    writeHostFile(c + "/linked.txt", "l");
    makeHostDir(c + "/elsewhere");
    ASSERT_EQ(link((c + "/linked.txt").c_str(), (c + "/elsewhere/other.txt").c_str()), 0);
    for (int pass = 0; pass < 2; pass++) shown("C:\\*.*", "GROW.TXT");  // read and kept

    {
        std::ofstream out(c + "/grow.txt", std::ios::app);
        out << "3456";
    }
    chmod((c + "/mode.txt").c_str(), 0444);
    setHostModified(c + "/stamp.txt", 700000000);
    ASSERT_EQ(setxattr((c + "/stored.txt").c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);
    {
        std::ofstream out(c + "/elsewhere/other.txt", std::ios::app);  // the same file through its other name
        out << "more";
    }

    EXPECT_EQ(shown("C:\\*.*", "GROW.TXT").size, 6u);
    EXPECT_EQ(shown("C:\\*.*", "MODE.TXT").attr & dosAttrReadOnly, dosAttrReadOnly);
    Shown stamp = shown("C:\\*.*", "STAMP.TXT");
    EXPECT_EQ(dosDateYear(stamp.date), 1992);
    EXPECT_EQ(shown("C:\\*.*", "STORED.TXT").attr, dosAttrHidden);
    EXPECT_EQ(shown("C:\\*.*", "LINKED.TXT").size, 5u);
}

TEST_F(DosFindDetails, ChangesThroughThisDosShowToo) {
    writeHostFile(c + "/a.txt", "a");
    for (int pass = 0; pass < 2; pass++) shown("C:\\*.*", "A.TXT");
    ASSERT_EQ(dosPut("C:\\A.TXT", "longer now"), dosOk);
    EXPECT_EQ(shown("C:\\*.*", "A.TXT").size, 10u);
    ASSERT_EQ(dosSetAttributes("C:\\A.TXT", dosAttrSystem | dosAttrReadOnly), dosOk);
    EXPECT_EQ(shown("C:\\*.*", "A.TXT").attr, dosAttrSystem | dosAttrReadOnly);
    ASSERT_EQ(dosDelete("C:\\A.TXT"), dosErrAccessDenied);
    ASSERT_EQ(dosSetAttributes("C:\\A.TXT", 0), dosOk);
    ASSERT_EQ(dosDelete("C:\\A.TXT"), dosOk);
    EXPECT_FALSE(shown("C:\\*.*", "A.TXT").found);
    writeHostFile(c + "/a.txt", "back again");
    EXPECT_EQ(shown("C:\\*.*", "A.TXT").size, 10u);
}

// On a file system whose stamps step with the kernel's tick (tmpfs), names
// that come and go right after this DOS changed the directory leave its
// stamps as they were: the watch, which saw them, decides.
TEST_F(DosFindDetails, NamesFromOutsideShowThoughTheStampsStayTheSame) {
    std::string ticking = c + "/t";
    makeHostDir(ticking);
    if (mount("tmpfs", ticking.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    struct Unmount {
        std::string dir;
        ~Unmount() { umount2(dir.c_str(), MNT_DETACH); }
    } unmount{ticking};
    int missed = 0;
    for (int i = 0; i < 50; i++) {
        std::string name = "N" + std::to_string(i) + ".TXT";
        writeHostFile(ticking + "/old.txt", "o");
        shown("C:\\T\\*.*", "OLD.TXT");
        int handle;
        ASSERT_EQ(dosReplaceBegin("C:\\T\\OLD.TXT", 1, &handle), dosOk);
        dosReplaceAbandon(handle);  // a fresh file beside it came and went
        shown("C:\\T\\*.*", "OLD.TXT");
        ASSERT_EQ(unlink((ticking + "/old.txt").c_str()), 0);
        writeHostFile(ticking + "/" + name, "n");
        DosFindData dta;
        if (dosFindFirst(("C:\\T\\" + name).c_str(), 0x37, &dta) != dosOk) missed++;
        if (dosFindFirst("C:\\T\\OLD.TXT", 0x37, &dta) == dosOk) missed++;
        ASSERT_EQ(unlink((ticking + "/" + name).c_str()), 0);
    }
    EXPECT_EQ(missed, 0);
}

// A directory that another program removes and makes again is a new
// directory, though nothing told the watch of the old one yet.
TEST_F(DosFindDetails, ADirectoryMadeAgainShowsItsNewFiles) {
    makeHostDir(c + "/e");
    for (int pass = 0; pass < 2; pass++) shown("C:\\E\\*.*", "F.TXT");
    ASSERT_EQ(rmdir((c + "/e").c_str()), 0);
    makeHostDir(c + "/e");
    writeHostFile(c + "/e/f.txt", "f");
    EXPECT_TRUE(shown("C:\\E\\*.*", "F.TXT").found);
}

// More changes than the kernel queues for the watches (a busy /tmp
// listed once is enough) lose some of them: every listing is read again.
TEST_F(DosFindDetails, ChangesLostToAFullEventQueueAreReadAgain) {
    makeHostDir(c + "/busy");
    makeHostDir(c + "/quiet");
    // Large enough to be watched.
    for (int i = 0; i < 400; i++) {
        writeHostFile(c + "/busy/file" + std::to_string(1000 + i) + ".txt", "b");
        writeHostFile(c + "/quiet/file" + std::to_string(1000 + i) + ".txt", "q");
    }
    for (int pass = 0; pass < 2; pass++) {
        shown("C:\\BUSY\\*.*", "NONE");
        shown("C:\\QUIET\\*.*", "NEW");
    }
    int queued = 16384;
    std::ifstream limit("/proc/sys/fs/inotify/max_queued_events");
    limit >> queued;
    std::string churn = c + "/busy/churn.tmp";
    for (int i = 0; i <= queued / 2; i++) {  // two events each
        int fd = open(churn.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
        ASSERT_EQ(unlink(churn.c_str()), 0);
    }
    makeHostDir(c + "/quiet/new");
    EXPECT_TRUE(shown("C:\\QUIET\\*.*", "NEW").found);
}

TEST_F(DosFindDetails, ARemoteDriveIsReadEveryTime) {
    makeHostDir(d + "/net");
    writeHostFile(d + "/net/f.txt", "1");
    start(("C=" + c + ";N=" + d + "/net,remote").c_str(), c);
    for (int pass = 0; pass < 2; pass++) shown("N:\\*.*", "F.TXT");
    writeHostFile(d + "/net/f.txt", "1234");
    EXPECT_EQ(shown("N:\\*.*", "F.TXT").size, 4u);
}

TEST_F(DosFindDetails, MasksLeaveOutWhatTheyRefuse) {
    makeHostDir(c + "/dir");
    writeHostFile(c + "/.dot", "h");
    writeHostFile(c + "/plain.txt", "p");
    ASSERT_EQ(mkfifo((c + "/fifo").c_str(), 0644), 0);
    struct Case {
        uint8_t mask;
        const char* names;
    } cases[] = {
        {0x00, "PLAIN.TXT"},
        {dosAttrDirectory, "DIR PLAIN.TXT"},
        {dosAttrHidden, "DOT~1 PLAIN.TXT"},
        {dosAttrSystem, "FIFO PLAIN.TXT"},
        {0x37, "DIR DOT~1 FIFO PLAIN.TXT"},
    };
    for (const auto& k : cases) {
        std::string names = findNames("C:\\*.*", k.mask);
        // The order is the host's sorted order; compare as sets of words.
        std::vector<std::string> got;
        for (size_t at = 0; at < names.size();) {
            size_t end = names.find(' ', at);
            if (end == std::string::npos) end = names.size();
            got.push_back(names.substr(at, end - at));
            at = end + 1;
        }
        std::sort(got.begin(), got.end());
        std::string joined;
        for (const std::string& n : got) joined += (joined.empty() ? "" : " ") + n;
        EXPECT_EQ(joined, k.names) << "mask " << int(k.mask);
    }
}

TEST_F(DosFindDetails, LookingNamesUpLeavesAWalkedSearchAlone) {
    for (int i = 0; i < 150; i++) writeHostFile(c + "/f" + std::to_string(1000 + i) + ".txt", "x");
    DosFindData walked;
    ASSERT_EQ(dosFindFirst("C:\\*.*", 0x37, &walked), dosOk);
    // More names looked up, one by one, than there are search slots, while
    // the walked search waits (as a tree walk's upper level does).
    for (int i = 0; i < 150; i++) {
        DosFindData one;
        std::string name = "C:\\F" + std::to_string(1000 + i) + ".TXT";
        ASSERT_EQ(dosFindFirst(name.c_str(), 0x37, &one), dosOk) << name;
        if (i == 0) {
            EXPECT_EQ(dosFindNext(&one), dosErrNoMoreFiles) << "a name without wildcards finds one entry";
        }
    }
    int seen = 1;
    while (dosFindNext(&walked) == dosOk) ++seen;
    EXPECT_EQ(seen, 150);
}

TEST_F(DosFindDetails, ALargeDirectoryReadSideBySideShowsEveryFileAsItIs) {
    constexpr int count = 1500;
    for (int i = 0; i < count; i++) {
        std::string path = c + "/f" + std::to_string(10000 + i) + ".txt";
        writeHostFile(path, std::string(static_cast<size_t>(i % 700), 'x'));
        setHostModified(path, 700000000 + i * 3600);
        if (i % 7 == 0) {
            ASSERT_EQ(setxattr(path.c_str(), "user.DOSATTRIB", "0x4", 3, 0), 0);
        }
    }
    for (int pass = 0; pass < 2; pass++) {
        DosFindData dta;
        int seen = 0;
        for (int rc = dosFindFirst("C:\\*.*", 0x37, &dta); rc == dosOk; rc = dosFindNext(&dta)) {
            int i = std::atoi(dta.name + 1) - 10000;
            ASSERT_GE(i, 0);
            ASSERT_LT(i, count);
            uint16_t date;
            uint16_t time;
            struct tm local;
            time_t when = 700000000 + i * 3600;
            localtime_r(&when, &local);
            date = dosPackDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
            time = dosPackTime(local.tm_hour, local.tm_min, local.tm_sec);
            // The record is packed: its fields are read by value.
            uint32_t size = dta.size;
            uint16_t shownDate = dta.date;
            uint16_t shownTime = dta.time;
            uint8_t attr = dta.attr;
            EXPECT_EQ(size, static_cast<uint32_t>(i % 700)) << dta.name;
            EXPECT_EQ(shownDate, date) << dta.name;
            EXPECT_EQ(shownTime, time) << dta.name;
            EXPECT_EQ(attr, i % 7 == 0 ? dosAttrSystem : dosAttrArchive) << dta.name;
            ++seen;
        }
        EXPECT_EQ(seen, count) << "pass " << pass;
    }
}

// Only a directory larger than a disk block gets a watch; a program about
// to end lets its watches go, and its listings still show every change.
TEST_F(DosFindDetails, OnlyLargeDirectoriesAreWatchedAndWatchingCanEnd) {
    makeHostDir(c + "/small");
    makeHostDir(c + "/large");
    writeHostFile(c + "/small/a.txt", "a");
    for (int i = 0; i < 600; i++) writeHostFile(c + "/large/file" + std::to_string(1000 + i) + ".txt", "x");
    int before = watchesHeld();
    ASSERT_GE(before, 0);
    for (int pass = 0; pass < 2; pass++) shown("C:\\SMALL\\*.*", "A.TXT");
    EXPECT_EQ(watchesHeld(), before) << "a small directory is read again instead";
    for (int pass = 0; pass < 2; pass++) shown("C:\\LARGE\\*.*", "FILE1000.TXT");
    EXPECT_EQ(watchesHeld(), before + 1);

    dosEndWatching();
    for (int wait = 0; wait < 200 && watchesHeld() > 0; wait++) usleep(5000);
    EXPECT_EQ(watchesHeld(), 0) << "the watches went";
    writeHostFile(c + "/large/file1000.txt", "longer");
    writeHostFile(c + "/small/a.txt", "abc");
    EXPECT_EQ(shown("C:\\LARGE\\*.*", "FILE1000.TXT").size, 6u);
    EXPECT_EQ(shown("C:\\SMALL\\*.*", "A.TXT").size, 3u);
    writeHostFile(c + "/large/new.txt", "n");
    EXPECT_TRUE(shown("C:\\LARGE\\*.*", "NEW.TXT").found);
    EXPECT_EQ(watchesHeld(), 0) << "none is made while the program ends";

    dosResumeWatching();
    writeHostFile(c + "/large/newer.txt", "n");
    EXPECT_TRUE(shown("C:\\LARGE\\*.*", "NEWER.TXT").found);
    EXPECT_EQ(watchesHeld(), 1) << "the end was called off";
}

// The watches in one inotify instance, as the kernel lists them.
int watchesIn(int fd) {
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
    int count = 0;
    for (std::string line; std::getline(info, line);)
        if (line.rfind("inotify wd:", 0) == 0) count++;
    return count;
}

// An instance that another process holds open too (the interpreter's,
// named in VESK_WATCHES): the watches go in it, ending takes them off one
// by one and leaves it open for its other holder; anything but an inotify
// instance is refused.
TEST_F(DosFindDetails, WatchesGoInAHandedDownInstanceAndComeOffItAtTheEnd) {
    makeHostDir(c + "/large");
    makeHostDir(c + "/large/sub");
    for (int i = 0; i < 600; i++) writeHostFile(c + "/large/file" + std::to_string(1000 + i) + ".txt", "x");
    int notWatches[2];
    ASSERT_EQ(pipe(notWatches), 0);
    EXPECT_EQ(dosUseWatchInstance(notWatches[0]), -1);
    EXPECT_EQ(dosUseWatchInstance(12345), -1) << "no such descriptor";
    close(notWatches[0]);
    close(notWatches[1]);

    int handed = inotify_init1(0);  // as inherited: no close-on-exec, blocking
    ASSERT_GE(handed, 0);
    ASSERT_EQ(setenv("VESK_WATCHES", std::to_string(handed).c_str(), 1), 0);
    ASSERT_NO_FATAL_FAILURE(start(("C=" + c).c_str(), c + "/large/sub"));
    EXPECT_EQ(watchesIn(handed), 1) << "the directory read as the DOS starts is watched in it";
    EXPECT_EQ(std::getenv("VESK_WATCHES"), nullptr) << "no program started later sees it";
    EXPECT_NE(fcntl(handed, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_NE(fcntl(handed, F_GETFL) & O_NONBLOCK, 0) << "reading it never blocks the program";
    for (int pass = 0; pass < 2; pass++) shown("C:\\LARGE\\*.*", "FILE1000.TXT");
    EXPECT_EQ(watchesIn(handed), 1);
    EXPECT_EQ(watchesHeld(), 1) << "no instance of its own";

    dosEndWatching();
    EXPECT_EQ(watchesIn(handed), 0) << "taken off at once";
    EXPECT_NE(fcntl(handed, F_GETFD), -1) << "the instance stays open";
    writeHostFile(c + "/large/file1000.txt", "longer");
    EXPECT_EQ(shown("C:\\LARGE\\*.*", "FILE1000.TXT").size, 6u);
    EXPECT_EQ(watchesIn(handed), 0) << "none is made while the program ends";

    dosResumeWatching();
    writeHostFile(c + "/large/newer.txt", "n");
    EXPECT_TRUE(shown("C:\\LARGE\\*.*", "NEWER.TXT").found);
    EXPECT_EQ(watchesIn(handed), 1) << "the end was called off";
    // A later start takes only what it is handed then.
    ASSERT_NO_FATAL_FAILURE(start(("C=" + c).c_str(), c));
    EXPECT_EQ(watchesIn(handed), 0);
    close(handed);
}

// The threads that read a large directory's details side by side end once
// they have nothing to do, so a process that starts programs later does
// not carry them (every start is slower with idle threads).
TEST_F(DosFindDetails, TheHelpersEndWhenThereIsNothingToRead) {
    auto threads = [] {
        int count = 0;
        if (DIR* tasks = opendir("/proc/self/task")) {
            while (dirent* e = readdir(tasks)) count += e->d_name[0] != '.' ? 1 : 0;
            closedir(tasks);
        }
        return count;
    };
    if (sysconf(_SC_NPROCESSORS_ONLN) < 2) GTEST_SKIP() << "one processor: everything is read on this thread";
    makeHostDir(c + "/many");
    for (int i = 0; i < 1200; i++) writeHostFile(c + "/many/f" + std::to_string(10000 + i) + ".txt", "x");
    for (int wait = 0; wait < 200 && threads() > 1; wait++) usleep(5000);  // an earlier test's helpers
    int before = threads();
    EXPECT_TRUE(shown("C:\\MANY\\*.*", "F10000.TXT").found);
    EXPECT_GT(threads(), before) << "helpers read side by side";
    for (int wait = 0; wait < 200 && threads() > before; wait++) usleep(5000);
    EXPECT_EQ(threads(), before) << "idle helpers ended";
    EXPECT_EQ(shown("C:\\MANY\\*.*", "F11199.TXT").size, 1u) << "and come back when needed";
}

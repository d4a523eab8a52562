// Replacing a file's whole content: the new content takes the file's place
// in one rename, keeping what the file is (owner, permissions, extended
// attributes, the link that names it, its DOS name), or goes into the file
// itself where a rename could not keep that.
#include "tests/dos/dos_test_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>

// Runs the replacement calls on files below the test tree's C: drive and judges the result from
// two sides: the host's view (content, inode, mode, extended attributes, names left in the
// directory) and what DOS calls then read. Most tests go through replace(), which takes one file
// from begin through two writes to commit and hands back an Outcome. Two tests call begin
// themselves, because they stop at a refusal or abandon the handle. The inode tells the two routes
// apart: it changes when a fresh file takes the place and stays when the old file is written in
// place.
class DosReplace : public DosTree {
protected:
    // When begin fails, commit keeps its -1 and inPlace stays false. A false inPlace therefore
    // proves a rename only together with a commit that returned dosOk.
    struct Outcome {
        int begin = -1;
        bool inPlace = false;
        int commit = -1;
    };
    // Begins, writes the content in two pieces and commits.
    static Outcome replace(const char* path, const std::string& content, bool quick = false) {
        Outcome o;
        int handle = -1;
        uint32_t size = static_cast<uint32_t>(content.size());
        o.begin = quick ? dosReplaceBeginQuick(path, size, &handle) : dosReplaceBegin(path, size, &handle);
        if (o.begin != dosOk) return o;
        // The route is asked for between begin and commit, while the handle still stands for an
        // open replacement.
        o.inPlace = dosReplaceIsInPlace(handle);
        // The two pieces add up to the size announced to begin, odd lengths included: "new" has 3
        // bytes, so half is 1 and the writes carry 1 and 2 bytes. The second write must continue
        // where the first ended.
        size_t half = content.size() / 2;
        uint32_t done;
        EXPECT_EQ(dosWrite(handle, content.data(), static_cast<uint32_t>(half), &done), dosOk);
        EXPECT_EQ(dosWrite(handle, content.data() + half, static_cast<uint32_t>(content.size() - half), &done), dosOk);
        o.commit = dosReplaceCommit(handle);
        return o;
    }
    // Follows symbolic links and gives 0 when the file is missing, so two missing files would
    // compare as equal.
    static ino_t inodeOf(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    // The mask drops the file type and keeps the permission, set-id and sticky bits. A missing
    // file gives 0, the same as a file without any permission.
    static mode_t modeOf(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    static std::string xattr(const std::string& path, const char* name) {
        char value[64];
        ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
        return n < 0 ? "<none>" : std::string(value, static_cast<size_t>(n));
    }
    // Nothing of a save may stay behind in the directory.
    static std::string leftovers(const std::string& dir) {
        std::string found;
        // Searching backwards from position 0 can match only at the start of the name. The names
        // found are joined, so a failed comparison with "" prints what was left.
        for (const std::string& name : hostNames(dir))
            if (name.rfind(".vesk-save-", 0) == 0) found += name + " ";
        return found;
    }
};

TEST_F(DosReplace, ANewContentTakesThePlaceKeepingModeAndAttributes) {
    std::string file = c + "/notes.txt";
    // The old text is the longer one, so a tail of it left behind would show in the content check.
    writeHostFile(file, "old content, longer than the new one");
    chmod(file.c_str(), 0640);
    ASSERT_EQ(setxattr(file.c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0) << "extended attributes needed";
    ASSERT_EQ(setxattr(file.c_str(), "user.comment", "kept", 4, 0), 0);
    ino_t before = inodeOf(file);

    Outcome o = replace("C:\\NOTES.TXT", "new");
    EXPECT_EQ(o.begin, dosOk);
    EXPECT_FALSE(o.inPlace);
    EXPECT_EQ(o.commit, dosOk);
    EXPECT_EQ(readHostFile(file), "new");
    // The fresh file exists beside the old one until the rename, so the two cannot share an inode
    // number.
    EXPECT_NE(inodeOf(file), before) << "a fresh file took the place";
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(xattr(file, "user.comment"), "kept");
    // The attribute is hexadecimal text: hidden 0x2 with archive 0x20 added gives 0x22.
    EXPECT_EQ(xattr(file, "user.DOSATTRIB"), "0x22") << "hidden kept, archive set as by any write";
    EXPECT_EQ(leftovers(c), "");
    EXPECT_EQ(dosContents("C:\\NOTES.TXT"), "new") << "the DOS side sees the new file";
}

// The quick form (the launch's batch files) swaps the fresh file with the
// old one and deletes the old: the same outcome, for an existing file, a
// new one and one named through a link, with nothing left behind.
TEST_F(DosReplace, TheQuickFormEndsAsTheOrdinaryOne) {
    makeHostDir(c + "/real");
    writeHostFile(c + "/old.bat", "old content, longer than the new one");
    chmod((c + "/old.bat").c_str(), 0640);
    ASSERT_EQ(setxattr((c + "/old.bat").c_str(), "user.comment", "kept", 4, 0), 0) << "extended attributes needed";
    writeHostFile(c + "/real/target.bat", "old");
    ASSERT_EQ(symlink("real/target.bat", (c + "/link.bat").c_str()), 0);
    struct Case {
        const char* dosPath;
        // Where the content must arrive on the host. For the link this is its target, not the link
        // itself.
        const char* host;
        mode_t mode;
    } cases[] = {{"C:\\OLD.BAT", "old.bat", 0640},
                 {"C:\\NEW.BAT", "new.bat", 0644},
                 {"C:\\LINK.BAT", "real/target.bat", 0644}};
    // Fixes the mode of the new file: 0666 without the 022 bits is 0644. The mask belongs to the
    // whole process, so it is put back after the loop; the checks inside do not end the test
    // early.
    mode_t mask = umask(022);
    for (const Case& k : cases) {
        Outcome o = replace(k.dosPath, std::string("quick ") + k.host, true);
        EXPECT_EQ(o.begin, dosOk) << k.dosPath;
        EXPECT_FALSE(o.inPlace) << k.dosPath;
        EXPECT_EQ(o.commit, dosOk) << k.dosPath;
        EXPECT_EQ(readHostFile(c + "/" + k.host), std::string("quick ") + k.host);
        EXPECT_EQ(modeOf(c + "/" + k.host), k.mode) << k.dosPath;
        EXPECT_EQ(dosContents(k.dosPath), std::string("quick ") + k.host) << "the DOS side sees the new file";
    }
    umask(mask);
    EXPECT_EQ(xattr(c + "/old.bat", "user.comment"), "kept");
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report a regular file even if the
    // link were intact.
    ASSERT_EQ(lstat((c + "/link.bat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is still a link";
    EXPECT_EQ(leftovers(c), "");
    EXPECT_EQ(leftovers(c + "/real"), "");
}

TEST_F(DosReplace, ASymbolicLinkKeepsNamingItsTarget) {
    makeHostDir(c + "/real");
    writeHostFile(c + "/real/target.txt", "old");
    ASSERT_EQ(symlink("real/target.txt", (c + "/link.txt").c_str()), 0);

    Outcome o = replace("C:\\LINK.TXT", "through the link");
    EXPECT_EQ(o.commit, dosOk);
    struct stat st;
    ASSERT_EQ(lstat((c + "/link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is still a link";
    EXPECT_EQ(readHostFile(c + "/real/target.txt"), "through the link");
    // The link and its target lie in different directories, and a fresh file could have been left
    // in either.
    EXPECT_EQ(leftovers(c), "");
    EXPECT_EQ(leftovers(c + "/real"), "");
}

TEST_F(DosReplace, AHardLinkedFileIsWrittenInPlace) {
    writeHostFile(c + "/a.txt", "shared old content");
    // A rename would give only a.txt the new file and leave b.txt with the old content, so the
    // shared inode has to be written.
    ASSERT_EQ(link((c + "/a.txt").c_str(), (c + "/b.txt").c_str()), 0);
    ino_t before = inodeOf(c + "/a.txt");

    Outcome o = replace("C:\\A.TXT", "shared new");
    EXPECT_TRUE(o.inPlace);
    EXPECT_EQ(o.commit, dosOk);
    EXPECT_EQ(inodeOf(c + "/a.txt"), before);
    // The new text has 10 bytes and the old one 18, so writing without cutting the file would
    // leave 8 old bytes at the end.
    EXPECT_EQ(readHostFile(c + "/b.txt"), "shared new") << "both names see it, cut to the new length";
}

TEST_F(DosReplace, AFileInADirectoryThatTakesNoNewFileIsWrittenInPlace) {
    makeHostDir(c + "/locked");
    writeHostFile(c + "/locked/f.txt", "old");
    std::string dir = c + "/locked";
    // Without the right to add a file: permissions for a user, the
    // immutable flag for root (whom permissions do not stop).
    chmod(dir.c_str(), 0555);
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    bool immutable = false;
    // The present flags are read first, so that only the immutable bit is added and the original
    // set can be written back later.
    if (geteuid() == 0 && fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        int locked = flags | FS_IMMUTABLE_FL;
        immutable = ioctl(fd, FS_IOC_SETFLAGS, &locked) == 0;
    }
    // Tries whether the directory really refuses new files. Root on a file system without the
    // immutable flag can still create one, and then the test would prove nothing.
    int probe = open((dir + "/probe").c_str(), O_CREAT | O_WRONLY, 0644);
    if (probe >= 0) {
        close(probe);
        unlink((dir + "/probe").c_str());
        if (fd >= 0) close(fd);
        GTEST_SKIP() << "the directory cannot be closed to new files here";
    }
    // An immutable directory keeps its files writable only through open
    // files that were not made immutable themselves.
    Outcome o = replace("C:\\LOCKED\\F.TXT", "in place");
    // The flag has to go before the chmod, which an immutable directory refuses. Both come before
    // the checks, so the directory is writable again whatever they find.
    if (immutable) {
        ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) close(fd);
    chmod(dir.c_str(), 0755);
    EXPECT_TRUE(o.inPlace);
    EXPECT_EQ(o.commit, dosOk);
    EXPECT_EQ(readHostFile(dir + "/f.txt"), "in place");
}

TEST_F(DosReplace, ReadOnlyFilesDirectoriesAndDevicesAreRefused) {
    writeHostFile(c + "/ro.txt", "keep");
    // Root is not stopped by mode 0444, so when the test runs as root the refusal cannot come from
    // the host's permission check.
    chmod((c + "/ro.txt").c_str(), 0444);
    makeHostDir(c + "/sub");
    const struct {
        const char* path;
        int error;
    } cases[] = {{"C:\\RO.TXT", dosErrAccessDenied}, {"C:\\SUB", dosErrAccessDenied}, {"C:\\NUL", dosErrAccessDenied},
                 {"C:\\NODIR\\X.TXT", dosErrPathNotFound}};
    for (const auto& k : cases) {
        int handle = -1;
        // The refusal is expected from begin itself, before any content is written. A missing
        // directory on the way has its own error, distinct from a target that may not be replaced.
        EXPECT_EQ(dosReplaceBegin(k.path, 1, &handle), k.error) << k.path;
    }
    EXPECT_EQ(readHostFile(c + "/ro.txt"), "keep");
    EXPECT_EQ(leftovers(c), "");
}

TEST_F(DosReplace, ANewFileIsCreatedInLowerCase) {
    Outcome o = replace("C:\\FRESH.TXT", "hello");
    EXPECT_EQ(o.commit, dosOk);
    EXPECT_EQ(readHostFile(c + "/fresh.txt"), "hello");
    // The mask can only be read by setting it, so it is set to 0 and restored at once. With a mask
    // of 022 the expected mode is 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(modeOf(c + "/fresh.txt"), 0666u & ~mask);
    EXPECT_EQ(findNames("C:\\FRESH.TXT", 0), "FRESH.TXT");
}

TEST_F(DosReplace, AnAbandonedReplacementLeavesTheFileAsItWas) {
    writeHostFile(c + "/keep.txt", "original");
    int handle = -1;
    // 100 bytes are announced and only 4 written, so the replacement is given up well short of its
    // size.
    ASSERT_EQ(dosReplaceBegin("C:\\KEEP.TXT", 100, &handle), dosOk);
    uint32_t done;
    dosWrite(handle, "half", 4, &done);
    dosReplaceAbandon(handle);
    EXPECT_EQ(readHostFile(c + "/keep.txt"), "original");
    EXPECT_EQ(leftovers(c), "");
}

TEST_F(DosReplace, ADosNameThatDependsOnBirthStaysWithItsFile) {
    // Two long names share an alias basis: numbered by birth, so a file
    // born again would take the other's alias. Alone with its basis, or
    // an 8.3 name without twins, a file may be born again.
    writeHostFile(c + "/longname_one.txt", "one");
    // Puts the two births in different ticks, so that longname_one is surely the older and holds
    // ~1.
    nextBirthTick();
    writeHostFile(c + "/longname_two.txt", "two");
    writeHostFile(c + "/solitary_name.txt", "alone");
    writeHostFile(c + "/plain.txt", "plain");
    ASSERT_EQ(findNames("LONGNA~*.TXT", 0), "LONGNA~1.TXT LONGNA~2.TXT");
    const struct {
        const char* path;
        bool inPlace;
    } cases[] = {{"C:\\LONGNA~1.TXT", true}, {"C:\\SOLITA~1.TXT", false}, {"C:\\PLAIN.TXT", false}};
    for (const auto& k : cases) {
        Outcome o = replace(k.path, std::string("new ") + k.path);
        EXPECT_EQ(o.inPlace, k.inPlace) << k.path;
        EXPECT_EQ(o.commit, dosOk) << k.path;
        EXPECT_EQ(dosContents(k.path), std::string("new ") + k.path);
    }
    // Had longname_one been born again, it would be the younger of the two and this alias would
    // now name it instead of "two".
    EXPECT_EQ(dosContents("C:\\LONGNA~2.TXT"), "two");
    EXPECT_EQ(readHostFile(c + "/longname_one.txt"), "new C:\\LONGNA~1.TXT");
}

TEST_F(DosReplace, ACaseTwinIsWrittenInPlace) {
    writeHostFile(c + "/readme.txt", "lower");
    nextBirthTick();
    writeHostFile(c + "/README.TXT", "upper");
    // Read before the replacement, to record which twin DOS names. A fresh file would be younger
    // than README.TXT and lose the 8.3 name to it.
    std::string first = dosContents("C:\\README.TXT");
    Outcome o = replace("C:\\README.TXT", "changed");
    EXPECT_TRUE(o.inPlace);
    EXPECT_EQ(dosContents("C:\\README.TXT"), "changed");
    EXPECT_EQ(first, "lower") << "the first born keeps the 8.3 name";
}

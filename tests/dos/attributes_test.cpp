// Attributes: read-only as the write permission, hidden as a leading dot,
// system for special files, the rest in user.DOSATTRIB, and what is left
// without extended attributes.
#include "tests/dos/dos_test_support.h"
#include "tests/dos/xattr_switch.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// Adds two readers to DosTree: storedText looks at the raw host attribute, attributes asks through
// the DOS call. Comparing them tells a stored bit from one worked out from the host file.
class DosAttributes : public DosTree {
protected:
    // The switch is shared by the whole program, so it is reset here, which also covers a test
    // that left early on a failed ASSERT.
    void TearDown() override {
        xattrUnsupported = false;
        DosTree::TearDown();
    }
    // Returns "none" on every getxattr failure, so a missing attribute and a value longer than 32
    // bytes look alike. The value has no terminator, hence the length from n.
    std::string storedText(const std::string& path) {
        char text[32];
        ssize_t n = getxattr(path.c_str(), "user.DOSATTRIB", text, sizeof text);
        return n < 0 ? "none" : std::string(text, n);
    }
    uint8_t attributes(const char* path) {
        // A failed call does not stop the test. The 0xFF start value then makes the caller's
        // comparison fail as well, unless the call wrote something.
        uint8_t attrs = 0xFF;
        EXPECT_EQ(dosGetAttributes(path, &attrs), dosOk) << path;
        return attrs;
    }
};

TEST_F(DosAttributes, ReadOnlyIsTheOwnersWritePermission) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/file.txt", "x"));
    ASSERT_EQ(dosSetAttributes("FILE.TXT", dosAttrReadOnly | dosAttrArchive), dosOk);
    struct stat st;
    ASSERT_EQ(stat((c + "/file.txt").c_str(), &st), 0);
    EXPECT_FALSE(st.st_mode & S_IWUSR);
    EXPECT_TRUE(st.st_mode & S_IRUSR);
    EXPECT_EQ(attributes("file.txt"), dosAttrReadOnly | dosAttrArchive);
    // The host lets a file without write permission be unlinked when its directory is writable, so
    // this refusal has to come from the DOS layer.
    EXPECT_EQ(dosDelete("FILE.TXT"), dosErrAccessDenied);
    int handle;
    EXPECT_EQ(dosOpen("FILE.TXT", dosOpenWrite, &handle), dosErrAccessDenied);
    ASSERT_EQ(dosSetAttributes("FILE.TXT", dosAttrArchive), dosOk);
    ASSERT_EQ(stat((c + "/file.txt").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    EXPECT_EQ(attributes("FILE.TXT"), dosAttrArchive);
    // A host chmod shows the same way.
    chmod((c + "/file.txt").c_str(), 0555);
    // Mode 0555 has no write bit, which gives read-only. Archive is still there from the last
    // dosSetAttributes, since chmod leaves the extended attribute alone.
    EXPECT_EQ(attributes("FILE.TXT"), dosAttrReadOnly | dosAttrArchive);
}

TEST_F(DosAttributes, ArchiveAndExplicitBitsLiveInTheExtendedAttribute) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/file.txt", "x"));
    EXPECT_EQ(storedText(c + "/file.txt"), "none");
    EXPECT_EQ(attributes("FILE.TXT"), dosAttrArchive);  // none stored: archived
    // Zero has to be stored as "0x0" and not by removing the attribute, because a file with
    // nothing stored reports archive.
    ASSERT_EQ(dosSetAttributes("FILE.TXT", 0), dosOk);
    EXPECT_EQ(storedText(c + "/file.txt"), "0x0");
    EXPECT_EQ(attributes("FILE.TXT"), 0);
    ASSERT_EQ(dosSetAttributes("FILE.TXT", dosAttrHidden | dosAttrSystem), dosOk);
    EXPECT_EQ(attributes("FILE.TXT"), dosAttrHidden | dosAttrSystem);
    // The one entry is hidden and system, so a search without those bits fails on its first call
    // and findNames returns the error text.
    EXPECT_EQ(findNames("*.*", 0), "<error 2>");
    EXPECT_EQ(findNames("*.*", dosAttrHidden | dosAttrSystem), "FILE.TXT");
    ASSERT_EQ(dosSetAttributes("FILE.TXT", 0), dosOk);
    // Writing through DOS sets the archive bit again.
    int handle;
    ASSERT_EQ(dosOpen("FILE.TXT", dosOpenReadWrite, &handle), dosOk);
    // Opening for writing does not set archive by itself; the bit appears after data was written
    // and the handle closed.
    EXPECT_EQ(attributes("FILE.TXT"), 0);
    uint32_t done;
    ASSERT_EQ(dosWrite(handle, "y", 1, &done), dosOk);
    dosClose(handle);
    EXPECT_EQ(attributes("FILE.TXT"), dosAttrArchive);
    // Directories keep theirs too, and report the directory bit.
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/dir"));
    // Unlike a regular file, a directory with nothing stored does not report archive.
    EXPECT_EQ(attributes("DIR"), dosAttrDirectory);
    ASSERT_EQ(dosSetAttributes("DIR", dosAttrDirectory | dosAttrHidden), dosOk);
    EXPECT_EQ(attributes("DIR"), dosAttrDirectory | dosAttrHidden);
    EXPECT_EQ(attributes("C:\\"), dosAttrDirectory);
}

TEST_F(DosAttributes, DerivedBits) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/.hidden", ""));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/.config"));
    ASSERT_EQ(mkfifo((c + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("nowhere", (c + "/dangling").c_str()), 0);
    // The short name drops the leading dot, yet hidden is still derived from the host name.
    // Archive comes from having nothing stored.
    EXPECT_EQ(attributes("HIDDEN~1"), dosAttrHidden | dosAttrArchive);
    EXPECT_EQ(attributes("CONFIG~1"), dosAttrHidden | dosAttrDirectory);
    EXPECT_EQ(attributes("FIFO"), dosAttrSystem);
    // The link's target does not exist, so following it would find no file. The link itself is
    // reported, as a special file without archive.
    EXPECT_EQ(attributes("DANGLING"), dosAttrSystem);
}

TEST_F(DosAttributes, RefusedChanges) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/file.txt", ""));
    // The volume and directory bits cannot be given to a regular file. For a directory, passing
    // its own directory bit is accepted.
    EXPECT_EQ(dosSetAttributes("FILE.TXT", dosAttrVolume), dosErrAccessDenied);
    EXPECT_EQ(dosSetAttributes("FILE.TXT", dosAttrDirectory), dosErrAccessDenied);
    // A missing last name gives file not found, a missing directory before it path not found.
    // Setting and getting agree on this.
    EXPECT_EQ(dosSetAttributes("MISSING.TXT", 0), dosErrFileNotFound);
    EXPECT_EQ(dosSetAttributes("NODIR\\FILE.TXT", 0), dosErrPathNotFound);
    uint8_t attrs;
    EXPECT_EQ(dosGetAttributes("MISSING.TXT", &attrs), dosErrFileNotFound);
    EXPECT_EQ(dosGetAttributes("NODIR\\FILE.TXT", &attrs), dosErrPathNotFound);
    EXPECT_EQ(dosGetAttributes("NUL", &attrs), dosErrFileNotFound);
    // The refused calls must leave nothing stored, so the file still reports the default.
    EXPECT_EQ(attributes("FILE.TXT"), dosAttrArchive);
}

TEST_F(DosAttributes, CreateGivesTheAttributesAskedFor) {
    int handle;
    // The name has no leading dot, so hidden can only come from the attribute given to dosCreate.
    // Archive is added to what was asked for.
    ASSERT_EQ(dosCreate("HID.TXT", dosAttrHidden, &handle), dosOk);
    uint32_t done;
    ASSERT_EQ(dosWrite(handle, "h", 1, &done), dosOk);
    dosClose(handle);
    EXPECT_EQ(attributes("HID.TXT"), dosAttrHidden | dosAttrArchive);
    ASSERT_EQ(dosCreate("RO.TXT", dosAttrReadOnly, &handle), dosOk);
    // The host checks permission when a file is opened, so the creating handle can still write to
    // a read-only file. The text is 34 bytes long without its terminator.
    ASSERT_EQ(dosWrite(handle, "still writable through this handle", 34, &done), dosOk);
    EXPECT_EQ(done, 34u);
    dosClose(handle);
    EXPECT_EQ(attributes("RO.TXT"), dosAttrReadOnly | dosAttrArchive);
}

// The test program's extended-attribute calls can be made to fail as on a
// file system without them: archive is then what regular files report,
// and changes to the stored bits are dropped without an error.
TEST_F(DosAttributes, WithoutExtendedAttributesRegularFilesAreArchived) {
    ASSERT_NO_FATAL_FAILURE(writeHostFile(c + "/file.txt", ""));
    ASSERT_NO_FATAL_FAILURE(makeHostDir(c + "/dir"));
    xattrUnsupported = true;
    EXPECT_EQ(attributes("FILE.TXT"), dosAttrArchive);
    EXPECT_EQ(dosSetAttributes("FILE.TXT", 0), dosOk);
    // The call before this reported success but could not store the zero, so the default shows
    // again.
    EXPECT_EQ(attributes("FILE.TXT"), dosAttrArchive);
    EXPECT_EQ(dosSetAttributes("FILE.TXT", dosAttrHidden | dosAttrReadOnly), dosOk);
    EXPECT_EQ(attributes("FILE.TXT"), dosAttrArchive | dosAttrReadOnly);  // read-only still works
    EXPECT_EQ(attributes("DIR"), dosAttrDirectory);
    int handle;
    ASSERT_EQ(dosCreate("NEW.TXT", dosAttrSystem, &handle), dosOk);
    dosClose(handle);
    EXPECT_EQ(attributes("NEW.TXT"), dosAttrArchive);
    // The switch also affects getxattr in storedText. It has to be off first, or "none" would
    // appear even if something had been stored.
    xattrUnsupported = false;
    EXPECT_EQ(storedText(c + "/file.txt"), "none");
}

// One-file operations on real files: copy, move, delete and print, their
// messages, and that nothing is lost when they fail.
#include "tests/filemgr/filemgr_fixture.h"

#include "console/block_pool.h"
#include "desktop/filemgr/file_ops.h"
#include "platform/dos/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Compared whole with the titles the fixture records from message boxes, so a change of wording in
// the program has to be made here too.
const std::string cannotOpenSource = "Aborting ... Cannot open source file";
const std::string cannotOpenDestination = "Aborting ... Cannot open destination file";
const std::string cannotWrite = "Aborting ... Cannot write destination file";
const std::string cannotDelete = "Aborting ... Cannot delete file";
const std::string ontoItself = "Cannot copy file onto itself";
const std::string renameOntoItself = "Cannot rename file onto itself";
const std::string cannotRename = "Aborting ... Cannot rename/move file";
const std::string printerTimeout = "Timed out waiting for printer";

// A failed search is reported but does not end the test; the caller then gets a zeroed record.
DosFindData foundOf(const char* path) {
    DosFindData found{};
    EXPECT_EQ(dosFindFirst(path, 0x37, &found), dosOk) << path;
    return found;
}

// The -1 for a file that cannot be read lies outside the range of a byte, so it cannot be confused
// with a file that has no attributes set.
int attributesOf(const char* path) {
    uint8_t attributes = 0;
    return dosGetAttributes(path, &attributes) == dosOk ? attributes : -1;
}

// Letters step by 7 through the alphabet, with one extra step every 251 bytes, so that a dropped
// or doubled chunk is likely to show. Byte 250 is 'i' (1750 mod 26 = 8), and byte 251 is 'q' (1758
// mod 26 = 16) where the plain step would give 'p'.
std::string pattern(size_t size) {
    std::string text(size, 0);
    for (size_t i = 0; i < size; i++) text[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return text;
}

}  // namespace

class FileOps : public FileManagerTest {};

// Copies files from empty to 300001 bytes between drives and compares contents, date, time and
// attributes with the source. The large one is read-only, so its copy has to be written before it
// takes on that attribute.
TEST_F(FileOps, CopyKeepsContentsDatesAndAttributes) {
    struct Case {
        const char* name;
        size_t size;
        uint8_t attributes;
    } cases[] = {
        {"EMPTY.TXT", 0, dosAttrArchive},
        {"SMALL.TXT", 100, dosAttrArchive},
        {"BUFFER.BIN", 32000, dosAttrArchive},
        {"LARGER.BIN", 300001, dosAttrArchive | dosAttrReadOnly},
        {"HIDDEN.SYS", 10, dosAttrHidden | dosAttrSystem | dosAttrArchive},
    };
    for (const Case& k : cases) {
        std::string lower = k.name;
        for (char& c : lower) c = static_cast<char>(std::tolower(c));
        // The helpers work on host paths, where the file has a lower-case name; the operations use
        // the upper-case DOS name of the same file.
        makeFile(driveC, lower, pattern(k.size));
        std::string source = std::string("C:\\") + k.name;
        ASSERT_EQ(dosSetAttributes(source.c_str(), k.attributes), dosOk);
        // An old stamp tells a date carried over from the date at which the copy was made.
        struct timespec when[2] = {{0, UTIME_OMIT}, {700000000, 0}};  // 1992
        utimensat(AT_FDCWD, (driveC + "/" + lower).c_str(), when, 0);
        std::string destination = std::string("D:\\") + k.name;
        EXPECT_EQ(copyFile(source.c_str(), destination.c_str()), 0) << k.name;
        EXPECT_EQ(readFile(driveD, lower), pattern(k.size)) << k.name;
        DosFindData from = foundOf(source.c_str());
        DosFindData to = foundOf(destination.c_str());
        // The record is packed: its fields are read by value.
        uint16_t fromDate = from.date, fromTime = from.time, toDate = to.date, toTime = to.time;
        uint8_t toAttr = to.attr;
        EXPECT_EQ(toDate, fromDate) << k.name;
        EXPECT_EQ(toTime, fromTime) << k.name;
        EXPECT_EQ(toAttr, k.attributes) << k.name;
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Pool.size[regionScratch], 1) << "the copy buffer goes back to one block";
}

// First a plain overwrite, then the copies that must be refused with one message each and leave
// both sides untouched.
TEST_F(FileOps, CopyOverwritesAndRefusesWhatItMustNotTouch) {
    makeFile(driveC, "a.txt", "new");
    makeFile(driveD, "a.txt", "old contents");
    makeFile(driveD, "ro.txt", "read only");
    ASSERT_EQ(dosSetAttributes("D:\\RO.TXT", dosAttrReadOnly), dosOk);
    makeDirectory(driveC, "sub");
    ASSERT_EQ(mkfifo((driveC + "/pipe").c_str(), 0644), 0);
    // The new text is shorter than the old. Without cutting the file to length the result would
    // read "new contents".
    EXPECT_EQ(copyFile("C:\\A.TXT", "D:\\A.TXT"), 0);
    EXPECT_EQ(readFile(driveD, "a.txt"), "new");

    // The first four rows fail on the source, the next three on the destination, and the last two
    // name one file twice, once by a different spelling that has to be resolved before it is
    // compared.
    struct Case {
        const char* source;
        const char* destination;
        std::string message;
    } cases[] = {
        {"C:\\MISSING.TXT", "D:\\MISSING.TXT", cannotOpenSource},
        {"C:\\SUB", "D:\\SUB", cannotOpenSource},
        {"C:\\PIPE", "D:\\PIPE", cannotOpenSource},  // never opened for reading
        {"C:\\NUL", "D:\\X.TXT", cannotOpenSource},
        {"C:\\A.TXT", "D:\\RO.TXT", cannotOpenDestination},
        {"C:\\A.TXT", "D:\\CON", cannotOpenDestination},
        {"C:\\A.TXT", "D:\\NODIR\\A.TXT", cannotOpenDestination},
        {"C:\\A.TXT", "C:\\A.TXT", ontoItself},
        {"C:\\A.TXT", "c:\\sub\\..\\a.txt", ontoItself},
    };
    for (const Case& k : cases) {
        // Each case must show exactly one message of its own, so those of the case before are
        // dropped.
        messages.clear();
        EXPECT_EQ(copyFile(k.source, k.destination), 1) << k.source << " -> " << k.destination;
        EXPECT_EQ(messages, std::vector<std::string>{k.message}) << k.source << " -> " << k.destination;
    }
    EXPECT_EQ(readFile(driveC, "a.txt"), "new");
    EXPECT_EQ(readFile(driveD, "ro.txt"), "read only");
    EXPECT_FALSE(exists(driveD, "pipe"));
    // The source is refused before the destination is created, so no empty X.TXT is left behind.
    EXPECT_FALSE(exists(driveD, "x.txt"));
}

// Here the two paths differ even when fully resolved as DOS names, yet lead to one file. Comparing
// names would miss it, and opening the destination for writing would then empty the source.
TEST_F(FileOps, CopyOntoItselfThroughAnotherDriveOrALink) {
    extraDrives = "E=" + driveC;
    // The drive list is built in restart, so E: exists only after this call. It also clears the
    // messages but leaves the files of both drives in place.
    restart();
    makeFile(driveC, "data.txt", "precious");
    ASSERT_EQ(symlink((driveC + "/data.txt").c_str(), (driveD + "/link.txt").c_str()), 0);
    EXPECT_EQ(copyFile("C:\\DATA.TXT", "E:\\DATA.TXT"), 1);
    EXPECT_EQ(copyFile("C:\\DATA.TXT", "D:\\LINK.TXT"), 1);
    EXPECT_EQ(moveFile("C:\\DATA.TXT", "E:\\DATA.TXT"), 1);
    EXPECT_EQ(moveFile("D:\\LINK.TXT", "C:\\DATA.TXT"), 1);
    EXPECT_EQ(messages, (std::vector<std::string>{ontoItself, ontoItself, renameOntoItself, renameOntoItself}));
    EXPECT_EQ(readFile(driveC, "data.txt"), "precious");
}

// Checks that a copy or move that runs out of room leaves the disk as it was. Mounting needs
// rights the test may not have, in which case it is skipped with the reason.
TEST_F(FileOps, CopyToAFullDiskLeavesNoPartialFile) {
    std::string why;
    std::string small = mountSmallDisk(64, &why);
    if (small.empty()) GTEST_SKIP() << why;
    extraDrives = "F=" + small;
    restart();
    makeFile(driveC, "big.bin", pattern(200000));
    // Of 65536 bytes this leaves at most 25536, too few for a second copy of it and far too few
    // for the 200000 of BIG.BIN.
    makeFile(small, "half.bin", pattern(40000));
    // Files the copies were to replace: one of its own, one with a second
    // name (which is written in place, after room for it is reserved).
    makeFile(small, "old.bin", "older");
    makeFile(small, "linked.bin", "linked");
    // A second hard link means that both names share one content, so replacing the file by a new
    // one would part them.
    ASSERT_EQ(link((small + "/linked.bin").c_str(), (small + "/other.bin").c_str()), 0);
    // Across file systems (through the buffer) and within the small one
    // (the kernel's copy); a new destination is gone afterwards, an old
    // one is as it was.
    struct Case {
        const char* source;
        const char* destination;
        const char* left;
        const char* before;  // null: the destination was new
        std::string message;
    } cases[] = {
        {"C:\\BIG.BIN", "F:\\BIG.BIN", "big.bin", nullptr, cannotWrite},
        {"F:\\HALF.BIN", "F:\\COPY.BIN", "copy.bin", nullptr, cannotWrite},
        {"C:\\BIG.BIN", "F:\\OLD.BIN", "old.bin", "older", cannotWrite},
        {"F:\\HALF.BIN", "F:\\OLD.BIN", "old.bin", "older", cannotWrite},
        {"C:\\BIG.BIN", "F:\\LINKED.BIN", "linked.bin", "linked", cannotOpenDestination},
    };
    for (const Case& k : cases) {
        messages.clear();
        EXPECT_EQ(copyFile(k.source, k.destination), 1) << k.destination;
        EXPECT_EQ(messages, std::vector<std::string>{k.message}) << k.destination;
        if (k.before == nullptr) {
            EXPECT_FALSE(exists(small, k.left)) << k.destination;
        } else {
            EXPECT_EQ(readFile(small, k.left), k.before) << k.source << " -> " << k.destination;
        }
    }
    EXPECT_EQ(readFile(small, "half.bin"), pattern(40000));
    // The other name of the linked file still reads the same, so nothing was written through it.
    EXPECT_EQ(readFile(small, "other.bin"), "linked");
    // Cleared away so that the listing at the end of the test can name exactly what should remain.
    ASSERT_EQ(remove((small + "/old.bin").c_str()), 0);
    ASSERT_EQ(remove((small + "/linked.bin").c_str()), 0);
    ASSERT_EQ(remove((small + "/other.bin").c_str()), 0);

    // A move to the full disk keeps the source and gives back the file it
    // was to replace.
    makeFile(small, "big.bin", "older");
    messages.clear();
    // Between drives a move is a copy followed by a delete, and the delete must not happen when
    // the copy fails.
    EXPECT_EQ(moveFile("C:\\BIG.BIN", "F:\\BIG.BIN"), 1);
    EXPECT_EQ(messages, std::vector<std::string>{cannotWrite});
    EXPECT_EQ(readFile(driveC, "big.bin"), pattern(200000));
    EXPECT_EQ(readFile(small, "big.bin"), "older");
    // The exact list also shows that no temporary file stays behind.
    EXPECT_EQ(names(small), (std::vector<std::string>{"big.bin", "half.bin"}));
}

// Within C: the file is renamed; to D: it is copied and the source then deleted. Unlike copyFile,
// which refuses a read-only destination, moveFile replaces one.
TEST_F(FileOps, MoveRenamesOnOneDriveAndCopiesAcross) {
    makeDirectory(driveC, "sub");
    makeFile(driveC, "one.txt", "one");
    makeFile(driveC, "two.txt", "two");
    makeFile(driveC, "ro.txt", "locked");
    ASSERT_EQ(dosSetAttributes("C:\\RO.TXT", dosAttrReadOnly | dosAttrArchive), dosOk);
    makeFile(driveD, "two.txt", "replaced");
    ASSERT_EQ(dosSetAttributes("D:\\TWO.TXT", dosAttrReadOnly), dosOk);

    EXPECT_EQ(moveFile("C:\\ONE.TXT", "C:\\SUB\\ONE.TXT"), 0);
    EXPECT_EQ(moveFile("C:\\TWO.TXT", "D:\\TWO.TXT"), 0);  // a read-only destination is replaced
    EXPECT_EQ(moveFile("C:\\RO.TXT", "D:\\RO.TXT"), 0);    // a read-only source goes once copied
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(readFile(driveC, "sub/one.txt"), "one");
    EXPECT_EQ(readFile(driveD, "two.txt"), "two");
    EXPECT_EQ(readFile(driveD, "ro.txt"), "locked");
    // The read-only attribute is lifted from neither the copy nor its record of the source: it
    // arrives together with the archive bit.
    EXPECT_EQ(attributesOf("D:\\RO.TXT"), dosAttrReadOnly | dosAttrArchive);
    EXPECT_EQ(names(driveC), std::vector<std::string>{"sub"});
    EXPECT_EQ(names(driveD), (std::vector<std::string>{"ro.txt", "two.txt"}));

    // A source that is not there leaves the destination alone.
    makeFile(driveC, "sub/keep.txt", "keep");
    EXPECT_EQ(moveFile("C:\\GONE.TXT", "C:\\SUB\\KEEP.TXT"), 1);
    EXPECT_EQ(moveFile("C:\\GONE.TXT", "D:\\TWO.TXT"), 1);
    // The two messages show which way each move went: a rename on the same drive, a copy across
    // drives.
    EXPECT_EQ(messages, (std::vector<std::string>{cannotRename, cannotOpenSource}));
    EXPECT_EQ(readFile(driveC, "sub/keep.txt"), "keep");
    EXPECT_EQ(readFile(driveD, "two.txt"), "two");
}

// A DOS alias such as QUARTE~1.DOC stands for a long host name. When the destination keeps the
// alias of the source, the long name goes along; an existing destination keeps its own host name,
// and a new DOS name, as in the last row, is used as given in lower case.
TEST_F(FileOps, LongNamesTravelWithTheirAliases) {
    makeFile(driveC, "Quarterly Report.docx", "report");
    makeFile(driveC, ".profile", "profile");
    makeFile(driveC, "ReadMe.Txt", "readme");
    makeDirectory(driveC, "Old Stuff");
    makeFile(driveD, "quarte~1.doc", "unrelated");  // a file of that DOS name on D: is overwritten
    struct Case {
        const char* source;
        const char* destination;
        bool move;
        std::string root, hostName;
    } cases[] = {
        {"C:\\QUARTE~1.DOC", "D:\\QUARTE~1.DOC", false, driveD, "quarte~1.doc"},
        {"C:\\PROFIL~1", "D:\\PROFIL~1", false, driveD, ".profile"},
        {"C:\\README.TXT", "C:\\OLDSTU~1\\README.TXT", true, driveC, "Old Stuff/ReadMe.Txt"},
        {"C:\\QUARTE~1.DOC", "C:\\OLDSTU~1\\QUARTE~1.DOC", true, driveC, "Old Stuff/Quarterly Report.docx"},
        {"C:\\OLDSTU~1\\QUARTE~1.DOC", "D:\\REPORT.DOC", true, driveD, "report.doc"},
    };
    // The order of the rows matters: the report is copied, then moved into Old Stuff, and the last
    // row takes it from there.
    for (const Case& k : cases) {
        EXPECT_EQ(k.move ? moveFile(k.source, k.destination) : copyFile(k.source, k.destination), 0) << k.source;
        EXPECT_TRUE(exists(k.root, k.hostName)) << k.source << " -> " << k.hostName;
    }
    EXPECT_EQ(readFile(driveD, "quarte~1.doc"), "report") << "an existing destination is overwritten";
    EXPECT_EQ(readFile(driveD, "report.doc"), "report");
    EXPECT_TRUE(messages.empty());
}

// A link is deleted as a link, whether it leads to a directory, a file or nowhere. A file that is
// absent gives 14 with no message, as PLAIN.TXT does the second time.
TEST_F(FileOps, DeleteIncludesReadOnlyAndLeavesLinkTargetsAlone) {
    makeDirectory(driveC, "dir");
    makeFile(driveC, "dir/inside.txt", "inside");
    makeFile(driveC, "plain.txt");
    makeFile(driveC, "ro.txt");
    makeFile(driveC, "hs.txt");
    makeFile(driveD, "target.txt", "target");
    ASSERT_EQ(dosSetAttributes("C:\\RO.TXT", dosAttrReadOnly), dosOk);
    ASSERT_EQ(dosSetAttributes("C:\\HS.TXT", dosAttrHidden | dosAttrSystem | dosAttrReadOnly), dosOk);
    ASSERT_EQ(dosSetAttributes("D:\\TARGET.TXT", dosAttrReadOnly), dosOk);
    ASSERT_EQ(symlink((driveC + "/dir").c_str(), (driveC + "/dirlink").c_str()), 0);
    ASSERT_EQ(symlink((driveD + "/target.txt").c_str(), (driveC + "/filelink").c_str()), 0);
    ASSERT_EQ(symlink("/nowhere/at/all", (driveC + "/dangling").c_str()), 0);

    struct Case {
        const char* path;
        int result;
    } cases[] = {
        {"C:\\PLAIN.TXT", 0}, {"C:\\RO.TXT", 0},     {"C:\\HS.TXT", 0},   {"C:\\DIRLINK", 0},
        {"C:\\FILELINK", 0},  {"C:\\DANGLING", 0},   {"C:\\NONE.TXT", 14}, {"C:\\PLAIN.TXT", 14},
    };
    for (const Case& k : cases) EXPECT_EQ(deleteFile(k.path), k.result) << k.path;
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(names(driveC), std::vector<std::string>{"dir"});
    EXPECT_EQ(readFile(driveC, "dir/inside.txt"), "inside");
    // Making a read-only file deletable through the link would have changed the target's
    // attributes.
    EXPECT_EQ(attributesOf("D:\\TARGET.TXT"), dosAttrReadOnly);

    // A directory is not a file: message 14, and it stays.
    EXPECT_EQ(deleteFile("C:\\DIR"), 1);
    EXPECT_EQ(messages, std::vector<std::string>{cannotDelete});
    EXPECT_TRUE(exists(driveC, "dir/inside.txt"));
}

// Printer tests send the output to a host file, which can then be read back.
class PrintFile : public FileManagerTest {
protected:
    std::string sink;
    void usePrinterFile(const std::string& path) {
        sink = path;
        // Printer ports count from 0 in printFile, so the port 1 passed by the tests is LPT2. The
        // variable is set before the desktop is started again.
        setenv("VESK_LPT2", path.c_str(), 1);
        restart();
    }
};

TEST_F(PrintFile, SendsTheFileAndAFormFeed) {
    usePrinterFile(driveD + "/printer.out");
    makeFile(driveC, "page.txt", pattern(700));
    EXPECT_EQ(printFile("C:\\PAGE.TXT", 1), 0);
    // The form feed is added by printFile and is not part of the file.
    EXPECT_EQ(readFile(driveD, "printer.out"), pattern(700) + "\f");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(printFile("C:\\NONE.TXT", 1), 1);
    EXPECT_EQ(messages, std::vector<std::string>{cannotOpenSource});
}

TEST_F(PrintFile, AnAbortKeyStopsAfterTheByteAndEndsThePage) {
    usePrinterFile(driveD + "/printer.out");
    makeFile(driveC, "page.txt", "abcdef");
    // The key is queued before printing starts, so it is already waiting when the first byte has
    // gone out. The page is still ended, hence "a" and a form feed.
    key(keyEsc);
    EXPECT_EQ(printFile("C:\\PAGE.TXT", 1), 0) << "an aborted file lets the command go on";
    EXPECT_EQ(readFile(driveD, "printer.out"), "a\f");
}

TEST_F(PrintFile, APrinterThatNeverAnswersTimesOut) {
    // The parent directory does not exist, so the output file cannot be created and the printer
    // stays unready.
    usePrinterFile("/nonexistent-vesk-dir/printer.out");
    makeFile(driveC, "page.txt", "abc");
    EXPECT_EQ(printFile("C:\\PAGE.TXT", 1), 1);
    EXPECT_EQ(messages, std::vector<std::string>{printerTimeout});
}

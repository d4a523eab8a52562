// The file operations of the file manager on real trees in a host
// directory: copy, move, delete, create and rename, and the walkers
// beneath them.
#include "tests/winshared/host_files.h"
#include "winfiles/file_operations.h"
#include "winfiles/walkers.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace {

// A tree as path -> content; directories end with "/" and have no content;
// a read-only file's content starts with "(ro)".
typedef std::map<std::string, std::string> Tree;

// The directory must exist already, since the stream creates only the file. An existing file is
// replaced.
void Put(const std::string& dos, const std::string& content)
{
    std::ofstream(HostPath(dos), std::ios::binary) << content;
}

void MakeDirectories(const std::string& dos)
{
    std::string host = HostPath(dos);
    // Starts behind HostRoot and its slash and makes one directory at each later slash and at the
    // end. For c:\src that is c and then c/src. The result of mkdir is ignored because a level may
    // already exist.
    for (size_t i = HostRoot.size() + 1; i <= host.size(); ++i)
        if (i == host.size() || host[i] == '/')
            mkdir(host.substr(0, i).c_str(), 0777);
}

// Adds to what is already there, so a test may call it again for the same root.
void Build(const std::string& dosRoot, const Tree& tree)
{
    MakeDirectories(dosRoot);
    // The map is sorted, so sub/ comes before sub/a.bin and a directory exists before its files
    // are written.
    for (const auto& [name, content] : tree) {
        std::string dos = dosRoot + "\\" + name;
        if (name.back() == '/') {
            MakeDirectories(dos.substr(0, dos.size() - 1));
            continue;
        }
        // rfind with position 0 tests only the beginning of the text. The four-character marker is
        // then cut off and does not reach the file.
        bool readOnly = content.rfind("(ro)", 0) == 0;
        Put(dos, readOnly ? content.substr(4) : content);
        // Has to follow the writing, because an ordinary user could no longer open the file for
        // it.
        if (readOnly)
            chmod(HostPath(dos).c_str(), 0444);
    }
}

// Large contents are compared by their size and a digest, so that a
// failure stays readable.
std::string Summary(const std::string& content)
{
    if (content.size() <= 64)
        return content;
    // std::hash is only guaranteed to agree within one run of the program, which is enough here
    // because both sides of a comparison are computed in the same run.
    return std::to_string(content.size()) + " bytes #" + std::to_string(std::hash<std::string>{}(content));
}

// Works down recursively, carrying the path so far in prefix, so the keys have the same form as
// those given to Build.
void ReadInto(const std::string& host, const std::string& prefix, Tree* tree)
{
    DIR* directory = opendir(host.c_str());
    // A missing directory adds nothing and therefore reads the same as an empty one. Tests that
    // care about the difference use Exists.
    if (directory == nullptr)
        return;
    while (dirent* d = readdir(directory)) {
        std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = host + "/" + name;
        struct stat st;
        // lstat looks at the link itself, so a link to a directory is not walked as part of the
        // tree.
        lstat(path.c_str(), &st);
        if (S_ISDIR(st.st_mode)) {
            (*tree)[prefix + name + "/"] = "";
            ReadInto(path, prefix + name + "/", tree);
        } else {
            std::ifstream in(path, std::ios::binary);
            std::stringstream content;
            content << in.rdbuf();
            (*tree)[prefix + name] = (st.st_mode & S_IWUSR ? "" : "(ro)") + Summary(content.str());
        }
    }
    closedir(directory);
}

Tree Read(const std::string& dosRoot)
{
    Tree tree;
    ReadInto(HostPath(dosRoot), "", &tree);
    return tree;
}

bool Exists(const std::string& dos)
{
    struct stat st;
    // A link counts as existing even when its target is gone.
    return lstat(HostPath(dos).c_str(), &st) == 0;
}

time_t ModifiedAt(const std::string& dos)
{
    struct stat st;
    stat(HostPath(dos).c_str(), &st);
    return st.st_mtime;
}

void SetModified(const std::string& dos, time_t when)
{
    // Sets the access and the modification time, both to whole seconds, the unit in which
    // ModifiedAt reads them back.
    struct timespec times[2] = {{when, 0}, {when, 0}};
    utimensat(AT_FDCWD, HostPath(dos).c_str(), times, 0);
}

// Covers the cases in which a tree walk can differ: a file of three full blocks and a short
// fourth, a hidden name, a read-only file, a nested directory and an empty one.
const Tree Sample = {
    {"readme.txt", "hello"},
    {"sub/", ""},
    {"sub/a.bin", std::string(3 * CopyBlockSize + 17, 'a')},
    {"sub/.hidden", "secret"},
    {"sub/ro.txt", "(ro)keep"},
    {"sub/deeper/", ""},
    {"sub/deeper/z.txt", "z"},
    {"sub/empty/", ""},
};

// Gives each test two empty drives, c: and d:, under a temporary HostRoot, and a fresh report.
class FileOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vesk-walkers-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        HostRoot = pattern;
        MakeDirectories("c:");
        MakeDirectories("d:");
        // A limit of -1 lets writes through. Both switches are globals, so they are reset before
        // and after each test to keep a simulated failure from reaching the next one.
        HostWriteLimit = -1;
        HostNoMemory = 0;
        ReportStart(&report);
    }
    void TearDown() override
    {
        HostWriteLimit = -1;
        HostNoMemory = 0;
        // Write permission comes back first, because rm cannot empty a directory that lacks it.
        std::string command = "chmod -R u+w '" + HostRoot + "' && rm -rf '" + HostRoot + "'";
        ASSERT_EQ(0, system(command.c_str()));
    }
    // Collects over the calls of one test, so a problem count covers everything since the last
    // ReportStart.
    WalkReport report;
};

TEST_F(FileOperations, CopyKeepsBytesAndDateAndOverwritesWithoutAsking)
{
    Build("c:\\src", {{"big.dat", std::string(2 * CopyBlockSize + 5, 'x')}, {"note.txt", "new"}});
    // The old file is longer than its replacement, so bytes left over from it would show in the
    // comparison.
    Build("d:\\dst", {{"note.txt", "old text, longer"}});
    // A date far in the past cannot be mistaken for the time at which the copy was made.
    SetModified("c:\\src\\big.dat", 760000000);
    ASSERT_EQ(1, CopyName("c:\\src", "d:\\dst", "big.dat", 0, &report));
    ASSERT_EQ(1, CopyName("c:\\src", "d:\\dst", "note.txt", 0, &report));
    EXPECT_EQ(Read("c:\\src"), Read("d:\\dst"));
    EXPECT_EQ(760000000, ModifiedAt("d:\\dst\\big.dat"));
    EXPECT_EQ(0, report.problems);
}

TEST_F(FileOperations, TreeCopyReproducesHiddenFilesAndAttributesWhileATopLevelFileTakesNone)
{
    Build("c:\\src", Sample);
    Build("c:\\src", {{"top.txt", "(ro)top"}});
    ASSERT_EQ(1, CopyName("c:\\src", "d:\\", "sub", 0, &report));
    ASSERT_EQ(1, CopyName("c:\\src", "d:\\", "top.txt", 0, &report));
    Tree copied = Read("d:\\");
    Tree expected;
    // Picks the entries of the copied tree, with their read-only markers, from what the source
    // really holds.
    for (const auto& [name, content] : Read("c:\\src"))
        if (name.rfind("sub/", 0) == 0)
            expected[name] = content;
    // Expected without the marker: the file is read-only in the source, but a file copied by its
    // own name does not take the attribute.
    expected["top.txt"] = "top";
    EXPECT_EQ(expected, copied);
    EXPECT_EQ(0, report.problems);
}

TEST_F(FileOperations, DirectoryNeverCopiedIntoItself)
{
    struct Case {
        const char* target;
        bool copied;
        const char* where;
    } cases[] = {
        {"c:\\a", false, ""},                  // the source itself
        {"c:\\a\\sub", false, ""},             // inside it
        {"c:\\a\\sub\\deeper", false, ""},     // deeper inside
        {"c:\\ab", true, "c:\\ab\\a"},         // a neighbour sharing its first letters
        {"c:\\", false, ""},                   // its own parent: the same entry again
        {"d:\\", true, "d:\\a"},
    };
    for (const Case& c : cases) {
        Build("c:\\a", Sample);
        MakeDirectories("c:\\ab");
        Tree before = Read("c:\\");
        // A refused copy still returns 1 and reports no problem, so only the unchanged tree shows
        // that nothing was done. For c:\ab the check must not stop at the shared letters c:\a, or
        // a valid target would be refused.
        ASSERT_EQ(1, CopyName("c:\\", c.target, "a", 0, &report)) << c.target;
        if (c.copied) {
            EXPECT_EQ(Read("c:\\a"), Read(c.where)) << c.target;
        } else {
            EXPECT_EQ(before, Read("c:\\")) << c.target;
        }
        // Empties both drives for the next case but keeps the drive directories. The stars stand
        // outside the quotes so that the shell expands them.
        system(("chmod -R u+w '" + HostRoot + "' && rm -rf '" + HostRoot + "'/c/* '" + HostRoot + "'/d/*").c_str());
    }
    EXPECT_EQ(0, report.problems);
}

TEST_F(FileOperations, SameDirectoryLeavesEveryFileAsItWas)
{
    Build("c:\\src", Sample);
    Tree before = Read("c:\\src");
    for (const char* name : {"readme.txt", "sub"}) {
        EXPECT_EQ(1, CopyName("c:\\src", "c:\\src", name, 0, &report));
        // The last number but one asks for a move. Deleting the source after copying a file onto
        // itself would lose it, so the move must do nothing either.
        EXPECT_EQ(1, CopyName("c:\\src", "c:\\src", name, 1, &report));
    }
    // The same directory spelt otherwise is still the same directory.
    EXPECT_EQ(1, CopyName("c:\\src", "c:\\src\\sub\\..", "readme.txt", 1, &report));
    EXPECT_EQ(before, Read("c:\\src"));
}

TEST_F(FileOperations, MoveIsACopyFollowedByADeletion)
{
    Build("c:\\src", Sample);
    Tree sub;
    // Cuts the prefix, so sub/a.bin becomes a.bin, to match a reading that starts at d:\sub. The
    // entry sub/ itself is left out because its key would be empty.
    for (const auto& [name, content] : Read("c:\\src"))
        if (name.rfind("sub/", 0) == 0 && name != "sub/")
            sub[name.substr(4)] = content;
    MakeDirectories("c:\\dst");
    ASSERT_EQ(1, CopyName("c:\\src", "c:\\dst", "readme.txt", 1, &report));
    ASSERT_EQ(0, report.problems);
    EXPECT_EQ("hello", Read("c:\\dst")["readme.txt"]);
    EXPECT_FALSE(Exists("c:\\src\\readme.txt"));

    // The tree's read-only file refuses deletion, so it and the
    // directories above it stay behind; everything else has gone.
    ASSERT_EQ(1, CopyName("c:\\src", "d:\\", "sub", 1, &report));
    // The copy is complete, read-only file included, even though the source could not be fully
    // deleted.
    EXPECT_EQ(sub, Read("d:\\sub"));
    EXPECT_EQ((Tree{{"sub/", ""}, {"sub/ro.txt", "(ro)keep"}}), Read("c:\\src"));
}

TEST_F(FileOperations, FullDiskStopsAtTheNameAndLeavesNoPartialCopy)
{
    Build("c:\\src", {{"big.dat", std::string(3 * CopyBlockSize, 'b')}});
    // Enough for the first block and 100 bytes of the second, so a partial file exists when the
    // write fails and has to be removed again.
    HostWriteLimit = CopyBlockSize + 100;
    EXPECT_EQ(0, CopyName("c:\\src", "d:\\", "big.dat", 1, &report));
    EXPECT_FALSE(Exists("d:\\big.dat"));
    // This was a move, so the source may go only after a complete copy.
    EXPECT_TRUE(Exists("c:\\src\\big.dat"));
    // An assertion and not an expectation, because the next line reads the first report line.
    ASSERT_EQ(1, report.problems);
    EXPECT_STREQ("Unable to write d:\\big.dat", report.lines[0]);
}

TEST_F(FileOperations, TreeWithAFailedFileIsNotDeletedByAMove)
{
    Build("c:\\src", Sample);
    Tree before = Read("c:\\src");
    // Too little for a.bin, so at least one file of the tree must fail.
    HostWriteLimit = 3;
    // A failure inside a tree is reported but the call still returns 1, unlike the failure of a
    // single named file. The deletion half of the move is then skipped for the whole tree.
    ASSERT_EQ(1, CopyName("c:\\src", "d:\\", "sub", 1, &report));
    EXPECT_EQ(before, Read("c:\\src"));
    EXPECT_GE(report.problems, 1);
    // No file is left half written.
    for (const auto& [name, content] : Read("d:\\sub")) {
        // Directories may remain on the target, but a file found there must have its full content.
        if (name.back() != '/') {
            EXPECT_EQ(Read("c:\\src\\sub")[name], content) << name;
        }
    }
}

TEST_F(FileOperations, TopLevelFailuresStopTheOperation)
{
    Build("c:\\src", {{"a.txt", "a"}});
    Build("d:\\dst", {{"a.txt", "(ro)old"}});
    // Four ways to fail: a missing source, a read-only file in the way, a missing target directory
    // and no memory for the copy. Each returns 0 so that the caller stops with the remaining
    // names.
    struct Case {
        const char* name;
        const char* target;
        int noMemory;
        const char* message;
    } cases[] = {
        {"gone.txt", "d:\\dst", 0, "Failed to open c:\\src\\gone.txt"},
        {"a.txt", "d:\\dst", 0, "Failed to create d:\\dst\\a.txt"},
        {"a.txt", "d:\\nowhere", 0, "Failed to create d:\\nowhere\\a.txt"},
        {"a.txt", "d:\\", 1, "Not enough memory to copy c:\\src\\a.txt"},
    };
    for (const Case& c : cases) {
        // Starts the report again so that the first line belongs to this case.
        ReportStart(&report);
        HostNoMemory = c.noMemory;
        EXPECT_EQ(0, CopyName("c:\\src", c.target, c.name, 1, &report)) << c.message;
        ASSERT_EQ(1, report.problems) << c.message;
        EXPECT_STREQ(c.message, report.lines[0]);
        // Each case asks for a move, so the source must survive each failure.
        EXPECT_TRUE(Exists("c:\\src\\a.txt"));
    }
    EXPECT_EQ("(ro)old", Read("d:\\dst")["a.txt"]);
    EXPECT_FALSE(Exists("d:\\a.txt"));
}

TEST_F(FileOperations, DeleteLeavesReadOnlyFilesAndTheDirectoriesAboveThem)
{
    Build("c:\\x", Sample);
    Build("c:\\x", {{"other/", ""}, {"other/f.txt", "f"}});
    DeleteName("c:\\x", "sub", &report);
    DeleteName("c:\\x", "readme.txt", &report);
    DeleteName("c:\\x", "other", &report);
    // Only the read-only file and the directory holding it are left of sub. Its other files and
    // subdirectories are gone, and the tree other went completely.
    EXPECT_EQ((Tree{{"sub/", ""}, {"sub/ro.txt", "(ro)keep"}}), Read("c:\\x"));
    // Keeping a read-only file is not counted as a problem.
    EXPECT_EQ(0, report.problems);
}

TEST_F(FileOperations, NamesThatAreNoEntryDoNothing)
{
    // The parent line ".." of a file list gives an empty name: acting on it
    // would act on the Source directory itself.
    Build("c:\\src", Sample);
    Tree before = Read("c:\\");
    for (const char* name : {"", ".", ".."}) {
        DeleteName("c:\\src", name, &report);
        // Returns 1 although nothing is copied, so such a name does not stop the operation.
        // Renaming and creating return 0 instead.
        EXPECT_EQ(1, CopyName("c:\\src", "d:\\", name, 1, &report));
        EXPECT_EQ(0, RenameName("c:\\src", name, "d:\\", "x"));
        // The names are refused as a new name too, not only as the entry to be renamed.
        EXPECT_EQ(0, RenameName("c:\\src", "readme.txt", "c:\\src", name));
        EXPECT_EQ(0, CreateName("c:\\src", name, 1));
    }
    EXPECT_EQ(before, Read("c:\\"));
    EXPECT_EQ(Tree{}, Read("d:\\"));
}

TEST_F(FileOperations, TreesAtTheWalkersDepth)
{
    // The start directory and 31 levels below it: all of it.
    std::string deep = "c:\\deep";
    // Builds c:\deep\l1\l2 and so on down to l31.
    for (int level = 1; level <= 31; ++level)
        deep += "\\l" + std::to_string(level);
    MakeDirectories(deep);
    Put(deep + "\\bottom.txt", "bottom");
    ASSERT_EQ(1, CopyName("c:\\", "d:\\", "deep", 0, &report));
    EXPECT_EQ(Read("c:\\deep"), Read("d:\\deep"));
    EXPECT_EQ(0, report.problems);
    DeleteName("c:\\", "deep", &report);
    DeleteName("d:\\", "deep", &report);
    EXPECT_EQ(Tree{}, Read("c:\\"));
    EXPECT_EQ(Tree{}, Read("d:\\"));
    EXPECT_EQ(0, report.problems);

    // One level more is reported and nothing of the source is lost.
    MakeDirectories(deep + "\\l32");
    Put(deep + "\\l32\\lost.txt", "lost?");
    ASSERT_EQ(1, CopyName("c:\\", "d:\\", "deep", 1, &report));
    // The one directory too deep counts as a single problem, and that is enough to keep the move
    // from deleting the source.
    EXPECT_EQ(1, report.problems);
    // The first 30 characters are the message and the path up to l1\. The rest of the long path is
    // not compared.
    EXPECT_EQ(0, strncmp(report.lines[0], "Too deeply nested: c:\\deep\\l1\\", 30)) << report.lines[0];
    EXPECT_TRUE(Exists(deep + "\\l32\\lost.txt"));
}

TEST_F(FileOperations, LinksAreNeverFollowedToDeleteOrMove)
{
    Build("c:\\keep", {{"precious.txt", "precious"}});
    Build("c:\\tree", {{"f.txt", "f"}});
    // The link sits inside the tree but leads to a directory outside it, so following it would
    // delete precious.txt.
    ASSERT_EQ(0, symlink(HostPath("c:\\keep").c_str(), HostPath("c:\\tree\\link").c_str()));
    ASSERT_EQ(1, CopyName("c:\\", "d:\\", "tree", 1, &report));
    // The link is reported instead of copied, and the problem keeps the moved tree in place.
    EXPECT_EQ(1, report.problems);
    EXPECT_TRUE(Exists("c:\\tree\\f.txt"));
    // Deleting removes the link itself, so the tree can go completely while the directory it
    // points to keeps its file.
    DeleteName("c:\\", "tree", &report);
    EXPECT_EQ((Tree{{"precious.txt", "precious"}}), Read("c:\\keep"));
    EXPECT_FALSE(Exists("c:\\tree"));
}

TEST_F(FileOperations, CreateNeverTouchesWhatIsThere)
{
    Build("c:\\w", {{"there.txt", "content"}, {"dir/", ""}, {"dir/x", "x"}});
    // The last argument chooses a directory with 1 and a file with 0. An existing entry of either
    // kind refuses both, as the two calls for dir show.
    EXPECT_EQ(0, CreateName("c:\\w", "there.txt", 0));
    EXPECT_EQ(0, CreateName("c:\\w", "dir", 1));
    EXPECT_EQ(0, CreateName("c:\\w", "dir", 0));
    EXPECT_EQ(1, CreateName("c:\\w", "new.txt", 0));
    EXPECT_EQ(1, CreateName("c:\\w", "newdir", 1));
    EXPECT_EQ((Tree{{"there.txt", "content"}, {"dir/", ""}, {"dir/x", "x"}, {"new.txt", ""}, {"newdir/", ""}}),
              Read("c:\\w"));
}

TEST_F(FileOperations, RenameWithinADriveAndNeverOverAnEntry)
{
    Build("c:\\s", {{"a.txt", "a"}, {"b.txt", "b"}, {"dir/", ""}});
    Build("c:\\t", {{"taken.txt", "t"}});
    // A rename may also change the directory as long as the drive stays the same.
    EXPECT_EQ(1, RenameName("c:\\s", "a.txt", "c:\\t", "moved.txt"));
    EXPECT_EQ(0, RenameName("c:\\s", "b.txt", "c:\\t", "taken.txt"));
    // Refused although the name is free on d:, because the target lies on another drive.
    EXPECT_EQ(0, RenameName("c:\\s", "b.txt", "d:\\", "b.txt"));
    EXPECT_EQ(0, RenameName("c:\\s", "none.txt", "c:\\s", "x.txt"));
    EXPECT_EQ(1, RenameName("c:\\s", "dir", "c:\\s", "folder"));
    EXPECT_EQ((Tree{{"b.txt", "b"}, {"folder/", ""}}), Read("c:\\s"));
    EXPECT_EQ((Tree{{"moved.txt", "a"}, {"taken.txt", "t"}}), Read("c:\\t"));
}

TEST(WalkReport, KeepsTheFirstLinesAndCountsTheRest)
{
    WalkReport report;
    ReportStart(&report);
    // Three problems more than the report can keep, so the later ones are counted but their text
    // is dropped.
    for (int i = 0; i < ReportLines + 3; ++i)
        ReportProblem(&report, "Failed to open %s\n", ("c:\\f" + std::to_string(i)).c_str());
    char text[2048];
    ReportText(&report, text, sizeof text);
    std::string expected;
    // The line break at the end of each message is not kept. The text puts one between lines and
    // ends without one.
    for (int i = 0; i < ReportLines; ++i)
        expected += (i ? "\n" : "") + std::string("Failed to open c:\\f") + std::to_string(i);
    expected += "\n... and 3 more";
    EXPECT_EQ(expected, text);
}

} // namespace

// The diskette layout tool, run as the build runs it: which diskette each
// file goes on, DOS line ends for our data files, binaries untouched,
// permissions and times kept, and what happens when a file is missing.
#include "installer/distribution_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Handed to posix_spawn, so the tool runs in the same environment as the test.
extern char** environ;

namespace {

// Called by nftw for each entry. A failed remove returns a nonzero value, which ends the walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which then fails the comparison in the test.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// An exit code of -1 means that the tool did not start or did not end by itself.
struct ToolRun {
    int exitCode;
    std::string errors;
};

// Starts the tool with its standard output discarded and its error output going into a pipe, reads
// that pipe to its end, and then collects the exit code.
ToolRun runTool(const std::vector<std::string>& args) {
    int errPipe[2];
    ToolRun result{-1, ""};
    if (pipe(errPipe) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<std::string> all = {DISKETTES_TOOL};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The argument array points into the strings of the list, so the list must be complete before
    // the pointers are taken: a later insertion could move the strings.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    int spawned = posix_spawn(&pid, DISKETTES_TOOL, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end. While that is open, the read loop below would
    // never see the end of the pipe.
    close(errPipe[1]);
    if (spawned != 0) {
        close(errPipe[0]);
        return result;
    }
    char buffer[512];
    ssize_t n;
    while ((n = read(errPipe[0], buffer, sizeof buffer)) > 0) result.errors.append(buffer, static_cast<size_t>(n));
    close(errPipe[0]);
    int status = 0;
    // Waiting comes after the reading, because a tool with more to say than the pipe holds would
    // block on writing and never exit.
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class Diskettes : public testing::Test {
protected:
    // Makes one source for each file in the distribution table. The output directory is only named
    // here, so a test decides whether it exists before the tool runs.
    void SetUp() override {
        char dir[] = "/tmp/vesk-diskettes-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        root = dir;
        sources = root + "/sources";
        out = root + "/out";
        mkdir(sources.c_str(), 0755);
        for (const DistributionFile& f : DistributionFiles) {
            std::string path = sources + "/" + f.name;
            // These five are the data files that must come out with DOS line ends; the others are
            // treated as binaries.
            bool text = std::string(f.name) == "readme" || std::string(f.name) == "vesk.doc" ||
                        std::string(f.name) == "products" || std::string(f.name) == "order.frm" ||
                        std::string(f.name) == "wvsetup.inf";
            // Binaries may hold line feeds that must stay as they are.
            writeFile(path, text ? std::string(f.name) + "\nsecond line\r\nthird\n" : std::string("\x7f" "ELF\n\n\r\n", 8));
            // Setting the mode afterwards makes it exact, whatever the umask took away when the
            // file was created.
            chmod(path.c_str(), text ? 0644 : 0755);
            // A fixed time long past cannot be mistaken for the time of copying.
            struct timespec times[2] = {{700000000, 0}, {700000000, 0}};
            utimensat(AT_FDCWD, path.c_str(), times, 0);
        }
    }
    // Depth first, so that a directory is empty when its turn comes; links are removed and not
    // followed.
    void TearDown() override { nftw(root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

    // Gives the tool's name=path arguments for the whole table, leaving out the one file named.
    // With the default empty name nothing is left out.
    std::vector<std::string> allSources(const std::string& except = "") {
        std::vector<std::string> args;
        for (const DistributionFile& f : DistributionFiles)
            if (f.name != except) args.push_back(std::string(f.name) + "=" + sources + "/" + f.name);
        return args;
    }

    std::string root, sources, out;
};

TEST_F(Diskettes, EachFileOnItsDisketteDataFilesAsDosText) {
    std::vector<std::string> args = {out};
    for (const std::string& a : allSources()) args.push_back(a);
    // A file left from an earlier layout does not stay.
    mkdir(out.c_str(), 0755);
    mkdir((out + "/disk2").c_str(), 0755);
    writeFile(out + "/disk2/stale.exe", "old");
    ToolRun run = runTool(args);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    for (int d = 1; d <= disketteCount; d++) {
        std::vector<std::string> expected;
        for (const DistributionFile& f : DistributionFiles)
            if (f.diskette == d) expected.push_back(f.name);
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> found;
        std::string disk = out + "/disk" + std::to_string(d);
        // Only names from the table are looked up, which finds a file on a wrong diskette as well.
        // The stale file is not in the table and needs its own check below.
        for (const DistributionFile& f : DistributionFiles) {
            struct stat st;
            if (stat((disk + "/" + f.name).c_str(), &st) == 0) found.push_back(f.name);
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << "disk" << d;
    }
    EXPECT_NE(access((out + "/disk2/stale.exe").c_str(), F_OK), 0);
    // The source has LF, CR LF and LF again. The bare ones gain a CR, and the one that is already
    // right does not get a second.
    EXPECT_EQ(readFile(out + "/disk1/readme"), "readme\r\nsecond line\r\nthird\r\n");
    EXPECT_EQ(readFile(out + "/disk1/wvsetup.inf"), "wvsetup.inf\r\nsecond line\r\nthird\r\n");
    EXPECT_EQ(readFile(out + "/disk2/wvesk.exe"), std::string("\x7f" "ELF\n\n\r\n", 8));
    struct stat st;
    ASSERT_EQ(stat((out + "/disk1/vesk.exe").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_EQ(st.st_mtime, 700000000);
    ASSERT_EQ(stat((out + "/disk1/vesk.doc").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(Diskettes, AMissingFileFailsTheLayoutUnlessItMayBeLacking) {
    std::vector<std::string> args = {out};
    for (const std::string& a : allSources("bwcc.dll")) args.push_back(a);
    // This is a second argument for wvesk.exe, after the good one. The message expected below
    // shows that the later path counts.
    args.push_back("wvesk.exe=" + root + "/nowhere/wvesk.exe");
    ToolRun run = runTool(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("bwcc.dll is missing (no source given)"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("wvesk.exe is missing (" + root + "/nowhere/wvesk.exe)"), std::string::npos)
        << run.errors;
    // The rest is laid out all the same.
    EXPECT_EQ(access((out + "/disk1/vesk.exe").c_str(), F_OK), 0);

    // The same arguments again, with leave given for both files: the run now succeeds but still
    // says what it left out.
    std::vector<std::string> lacking = {"--may-lack", "bwcc.dll", "--may-lack", "wvesk.exe"};
    lacking.insert(lacking.end(), args.begin(), args.end());
    run = runTool(lacking);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("bwcc.dll left out for now"), std::string::npos) << run.errors;

    // The name starts like a file of the table but is not one, so it must be refused as a wrong
    // argument, with code 2 and not 1.
    run = runTool({out, "vesk.exe.bak=" + sources + "/vesk.exe"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("names no file of the distribution"), std::string::npos);
}

}  // namespace

// The Debian package: cpack makes it, lintian finds no errors, dpkg
// installs it, the packaged vesk command starts the desktop with a home
// directory of the user's own, and dpkg removes it again without a trace.
// Skipped where dpkg cannot be used (not root) or the package is installed
// already (it is not ours to take away).
#include "tests/driver/gtest_support.h"
#include "tests/driver/ptydriver.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using vesk::pty::ok;

namespace {

struct Ran {
    // The exit status, or -1 when the program could not be started or was ended by a signal.
    int code;
    std::string output;  // standard output and error together
};

// Runs a program found on PATH with its arguments, without a shell.
Ran run(const std::vector<std::string>& command) {
    Ran result{-1, ""};
    int out[2];
    if (pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is empty, so a program that asks a question reads end of file instead of
    // waiting for the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // argv needs writable strings that outlive the spawn call, so it points into this copy; words
    // must not change once the pointers are taken.
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before reading starts, or read would never
    // report end of file.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return result;
    }
    // All output is read before waitpid. In the other order a program that writes more than the
    // pipe holds would block, and both sides would wait for each other.
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The shell is needed because command -v is built into it. The name goes into the command text
// unquoted, so pass plain program names only.
bool onPath(const std::string& program) { return run({"sh", "-c", "command -v " + program}).code == 0; }

// dpkg waits for nobody: another package manager at work is waited for.
Ran dpkg(const std::vector<std::string>& args) {
    std::vector<std::string> command = {"dpkg"};
    command.insert(command.end(), args.begin(), args.end());
    Ran r = run(command);
    // Only a failure whose output mentions a lock is tried again, up to 60 times at 500 ms, about
    // 30 seconds of sleep in all. Any other failure is returned at once.
    for (int attempt = 0; attempt < 60 && r.code != 0 && r.output.find("lock") != std::string::npos; attempt++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        r = run(command);
    }
    return r;
}

// Callback for nftw: remove takes files and empty directories alike, and a non-zero result stops
// the walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DebianPackage : public testing::Test {
protected:
    void SetUp() override {
        // A skip returns from SetUp but TearDown still runs, which is why root and installed keep
        // their starting values until there is something to undo.
        if (geteuid() != 0) GTEST_SKIP() << "dpkg -i needs root";
        if (!onPath("dpkg") || !onPath("cpack")) GTEST_SKIP() << "no dpkg or cpack here";
        if (run({"dpkg-query", "-W", "-f=${Status}", "vesk"}).output.find("installed") != std::string::npos)
            GTEST_SKIP() << "a vesk package is installed already";
        char dir[] = "/tmp/vesk-package-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        root = dir;
    }
    void TearDown() override {
        if (installed) dpkg({"-r", "vesk"});
        // FTW_DEPTH visits the contents before their directory, which must be empty to be removed.
        // FTW_PHYS keeps the walk from following links: the desktop's home below root has links
        // into /usr/lib/vesk and /usr/share/vesk, and only the links may be deleted.
        if (!root.empty()) nftw(root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    // The packaged command in a pseudo-terminal, as a user starts it.
    void startDesktop(const std::vector<std::string>& env) {
        vesk::pty::Launch l;
        l.program = "/usr/bin/vesk";
        l.env = env;
        l.env.push_back("VESK_ADAPTER=vga");
        l.cwd = root;
        ASSERT_EQ(session.start(l), 0) << session.error();
    }

    std::string root;
    // True while this test's own package is on the system, so TearDown removes nothing that the
    // test did not install.
    bool installed = false;
    vesk::pty::Session session;
};

// One long test, because each stage needs the one before it: build, install, a first run, a second
// run with another data directory, removal.
TEST_F(DebianPackage, BuildsInstallsRunsAndGoesAgain) {
    Ran packed = run({"cpack", "-G", "DEB", "--config", CPACK_CONFIG, "-B", root});
    ASSERT_EQ(packed.code, 0) << packed.output;
    // Version and architecture are part of the file name, so a change of either must be made here
    // and in the terms test below.
    std::string deb = root + "/vesk_1.0_amd64.deb";
    ASSERT_TRUE(exists(deb)) << packed.output;

    if (onPath("lintian")) {
        Ran lint = run({"lintian", "--fail-on", "error", deb});
        EXPECT_EQ(lint.code, 0) << lint.output;
        EXPECT_EQ(lint.output.find("\nE: "), std::string::npos) << lint.output;
    }

    Ran install = dpkg({"-i", deb});
    ASSERT_EQ(install.code, 0) << install.output;
    // Set straight after the install, so that a failed assertion further down still gets the
    // package removed by TearDown.
    installed = true;
    for (const char* file : {"/usr/bin/vesk", "/usr/lib/vesk/vesk.exe", "/usr/lib/vesk/vcom",
                             "/usr/share/vesk/vesk.doc", "/usr/share/vesk/vesk.hlp", "/usr/share/man/man1/vesk.1.gz"})
        EXPECT_TRUE(exists(file)) << file;

    // Without XDG_DATA_HOME the home directory is ~/.local/share/vesk.
    std::string home = root + "/user";
    mkdir(home.c_str(), 0755);
    startDesktop({"HOME=" + home});
    ASSERT_TRUE(ok(session.wait_text("Create sample configuration?")));
    session.key("Right");
    session.key("Enter");
    ASSERT_TRUE(ok(session.wait_gone("Create sample")));
    session.key("F10");
    vesk::pty::ExitStatus status = session.wait_exit(vesk::pty::patience_ms);
    EXPECT_TRUE(status.exited);
    EXPECT_EQ(status.code, 0);
    std::string desktopHome = home + "/.local/share/vesk";
    EXPECT_TRUE(exists(desktopHome + "/vesk.cfg"));
    // The tour is compared by content, whereas the program and the help file below must be links
    // to the installed files.
    EXPECT_EQ(readFile(desktopHome + "/vesk.doc"), readFile("/usr/share/vesk/vesk.doc"));
    EXPECT_NE(readFile(desktopHome + "/vesk.doc").find("A SHORT TOUR OF VESK DESKTOP 1.0\r\n"), std::string::npos);
    struct Link {
        const char* name;
        const char* target;
    } links[] = {{"vesk.exe", "/usr/lib/vesk/vesk.exe"}, {"vesk.hlp", "/usr/share/vesk/vesk.hlp"}};
    for (const Link& l : links) {
        char target[256] = "";
        ssize_t n = readlink((desktopHome + "/" + l.name).c_str(), target, sizeof target - 1);
        // readlink adds no terminator, hence the size less one above. If it fails with -1, target
        // becomes an empty string and the comparison reports the link by name.
        target[n > 0 ? n : 0] = 0;
        EXPECT_STREQ(target, l.target) << l.name;
    }

    // With it, there; a tour the user changed stays as it is.
    std::string data = root + "/data";
    mkdir(data.c_str(), 0755);
    mkdir((data + "/vesk").c_str(), 0755);
    std::ofstream(data + "/vesk/vesk.doc") << "my notes\r\n";
    // The second run needs a fresh Session, so the member is destroyed and built again in the same
    // storage. Keep the two lines together: the fixture destroys session once more at its end and
    // needs a live object there.
    session.~Session();
    new (&session) vesk::pty::Session();
    // HOME still points to the directory of the first run, so finding the new files under data
    // shows that XDG_DATA_HOME takes precedence.
    startDesktop({"HOME=" + home, "XDG_DATA_HOME=" + data});
    ASSERT_TRUE(ok(session.wait_text("Create sample configuration?")));
    session.key("Esc");
    ASSERT_TRUE(ok(session.wait_gone("Create sample")));
    session.key("F10");
    EXPECT_EQ(session.wait_exit(vesk::pty::patience_ms).code, 0);
    // The configuration file is expected even though the question was left with Esc.
    EXPECT_TRUE(exists(data + "/vesk/vesk.cfg"));
    EXPECT_EQ(readFile(data + "/vesk/vesk.doc"), "my notes\r\n");

    Ran removed = dpkg({"-r", "vesk"});
    EXPECT_EQ(removed.code, 0) << removed.output;
    // Stays true when the removal failed, and TearDown then tries once more.
    installed = removed.code != 0;
    for (const char* file : {"/usr/bin/vesk", "/usr/lib/vesk", "/usr/share/vesk", "/usr/share/man/man1/vesk.1.gz",
                             "/usr/share/doc/vesk"})
        EXPECT_FALSE(exists(file)) << file;
    // The user's own files are the user's.
    EXPECT_TRUE(exists(desktopHome + "/vesk.cfg"));
}

// The package names its maintainer the same everywhere and says whose it
// is and on what terms; this needs cpack and dpkg-deb only, not root.
TEST(DebianPackageTerms, NamesItsMaintainerAndCopyrightHolder) {
    if (!onPath("dpkg-deb") || !onPath("cpack")) GTEST_SKIP() << "no dpkg-deb or cpack here";
    char dir[] = "/tmp/vesk-package-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string root = dir;
    Ran packed = run({"cpack", "-G", "DEB", "--config", CPACK_CONFIG, "-B", root});
    ASSERT_EQ(packed.code, 0) << packed.output;
    std::string deb = root + "/vesk_1.0_amd64.deb";
    const std::string maintainer = "Vesk developers <vesk@example.org>";
    // Asked for a single field, dpkg-deb prints its value without the field name, so the whole
    // output can be compared.
    EXPECT_EQ(run({"dpkg-deb", "-f", deb, "Maintainer"}).output, maintainer + "\n");

    std::string unpacked = root + "/files";
    ASSERT_EQ(run({"dpkg-deb", "-x", deb, unpacked}).code, 0);
    std::string copyright = readFile(unpacked + "/usr/share/doc/vesk/copyright");
    EXPECT_NE(copyright.find("Copyright: 2026 the Vesk developers\n"), std::string::npos) << copyright;
    EXPECT_NE(copyright.find("Vesk Desktop is \u00a9 2026 the Vesk developers. All rights reserved"), std::string::npos)
        << copyright;
    Ran changelog = run({"zcat", unpacked + "/usr/share/doc/vesk/changelog.gz"});
    // A Debian changelog entry closes with a blank, two dashes, the maintainer, two blanks and the
    // date; the search covers all but the date.
    EXPECT_NE(changelog.output.find("\n -- " + maintainer + "  "), std::string::npos) << changelog.output;
    nftw(root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

// The home directory's disk full when the desktop is left with unsaved
// text in the editor: exit and shut-down say so and the desktop stays,
// with the text; with room again the exit keeps it for the next start.
#include "e2e_support.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using vesk::pty::Outcome;

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A 64 KB tmpfs on `dir`, seen by this process and its children only.
bool mountSmallDisk(const std::string& dir, std::string* why) {
    if (unshare(CLONE_NEWNS) != 0) {
        *why = std::string("no mount namespace of its own (") + std::strerror(errno) +
               "): mounting a small tmpfs needs CAP_SYS_ADMIN";
        return false;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") != 0) {
        *why = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// Names in the directory that start with the prefix.
int namesStartingWith(const std::string& dir, const std::string& prefix) {
    int n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind(prefix, 0) == 0) n++;
        closedir(d);
    }
    return n;
}

constexpr const char* saveError = "Aborting ... File save error.";

class FullHomeDisk : public testing::Test {
protected:
    DesktopRun run;
    bool mounted = false;
    std::string text;  // the 30 KB file in the editor

    void SetUp() override {
        std::string why;
        if (!mountSmallDisk(run.vesk, &why)) GTEST_SKIP() << why;
        mounted = true;
        for (int i = 0; text.size() < 30000; i++) text += "line " + std::to_string(i) + " of a long text\r\n";
        // The sample configuration edits vesk.doc: here it stands for a
        // file on another disk, and vesk.cfg and a 20 KB file leave too
        // little room on the home disk for its backup.
        writeFile(run.home + "/long.txt", text);
        ASSERT_EQ(symlink((run.home + "/long.txt").c_str(), (run.vesk + "/vesk.doc").c_str()), 0);
        writeFile(run.vesk + "/filler", std::string(20 * 1024, 'f'));
    }
    void TearDown() override {
        run.session.kill_now();
        if (mounted) umount2(run.vesk.c_str(), MNT_DETACH);
    }
    Outcome waitFor(const std::string& what) { return run.session.wait_text(what); }
    Outcome waitGone(const std::string& what) { return run.session.wait_gone(what); }
    Outcome waitStatus(const std::string& what) { return run.session.wait_row_text(run.rows() - 1, what); }
    void dismiss(const std::string& message) {
        ASSERT_TRUE(run.session.key("Enter"));
        ASSERT_TRUE(ok(waitGone(message)));
    }
};

TEST_F(FullHomeDisk, LeavingStopsUntilTheUnsavedTextCanBeKept) {
    ASSERT_EQ(run.start(), 0) << run.session.error();
    ASSERT_TRUE(ok(run.waitReady()));
    ASSERT_TRUE(ok(run.answerSampleQuestion(true)));
    ASSERT_TRUE(run.session.key("F5"));
    ASSERT_TRUE(ok(waitFor("Switch window focus to?")));
    ASSERT_TRUE(run.session.keys("c Enter"));
    ASSERT_TRUE(ok(run.session.wait_for([&] { return run.row(0).find("Editor") != std::string::npos; },
                                        vesk::pty::patience_ms, "the editor")));
    ASSERT_TRUE(run.session.type("unsaved "));
    ASSERT_TRUE(ok(waitStatus("Edit = vesk.doc?")));

    ASSERT_TRUE(run.session.key("F10"));
    ASSERT_TRUE(ok(waitFor(saveError))) << "the exit says why it stays";
    EXPECT_TRUE(run.session.running());
    ASSERT_NO_FATAL_FAILURE(dismiss(saveError));
    ASSERT_TRUE(run.session.key("F9"));
    ASSERT_TRUE(ok(waitFor(saveError))) << "and so does the shut-down";
    EXPECT_FALSE(run.session.screen().contains("Buffers saved"));
    ASSERT_NO_FATAL_FAILURE(dismiss(saveError));
    EXPECT_EQ(namesStartingWith(run.vesk, "vesk.sak"), 0);
    EXPECT_EQ(namesStartingWith(run.vesk, ".vesk-save"), 0) << "no half backup left behind";

    // Room again: the exit keeps the text, and the next start has it.
    ASSERT_EQ(unlink((run.vesk + "/filler").c_str()), 0);
    ASSERT_TRUE(run.session.key("F10"));
    vesk::pty::ExitStatus status = run.session.wait_exit(vesk::pty::patience_ms);
    EXPECT_TRUE(status.exited && status.code == 0) << vesk::pty::describe(status);
    EXPECT_EQ(hostFileText(run.vesk + "/vesk.sak"), "unsaved " + text);
    EXPECT_EQ(hostFileText(run.home + "/long.txt"), text) << "the file itself untouched";
    ASSERT_EQ(run.start(), 0) << run.session.error();
    ASSERT_TRUE(ok(run.waitReady()));
    EXPECT_TRUE(ok(waitStatus("Edit = vesk.doc?")));
    EXPECT_TRUE(ok(waitFor("unsaved line 0 of a long text")));
}

}  // namespace

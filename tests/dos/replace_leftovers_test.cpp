// What a save killed half way leaves beside the file: a fresh file named
// after its process, removed by the next save into that directory once
// the process is gone, and never anything else.
#include "tests/dos/dos_test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

class ReplaceLeftovers : public DosTree {
protected:
    // The names in the directory that a save would make.
    static std::vector<std::string> saveNames(const std::string& dir) {
        std::vector<std::string> found;
        for (const std::string& name : hostNames(dir))
            if (name.find("vesk-save") != std::string::npos) found.push_back(name);
        return found;
    }
    static int save(const char* path, const std::string& content) {
        int handle = -1;
        int rc = dosReplaceBegin(path, static_cast<uint32_t>(content.size()), &handle);
        if (rc != dosOk) return rc;
        uint32_t done;
        EXPECT_EQ(dosWrite(handle, content.data(), static_cast<uint32_t>(content.size()), &done), dosOk);
        return dosReplaceCommit(handle);
    }
    // A process that begins a save of `path` and is killed before the end.
    static pid_t killedInTheMiddleOfASave(const char* path) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        pid_t child = fork();
        if (child == 0) {
            int handle = -1;
            uint32_t done;
            if (dosReplaceBegin(path, 5, &handle) == dosOk) dosWrite(handle, "half", 4, &done);
            char byte = 'r';
            if (write(ready[1], &byte, 1) != 1) _exit(1);
            pause();
            _exit(0);
        }
        char byte;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(ready[0]);
        close(ready[1]);
        return child;
    }
    // A pid that names no process any more.
    static pid_t deadPid() {
        pid_t child = fork();
        if (child == 0) _exit(0);
        waitpid(child, nullptr, 0);
        return child;
    }
};

TEST_F(ReplaceLeftovers, ASaveKilledHalfWayIsClearedByTheNextSaveThere) {
    writeHostFile(c + "/notes.txt", "old");
    pid_t killed = killedInTheMiddleOfASave("C:\\NOTES.TXT");
    std::vector<std::string> left = saveNames(c);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind(".vesk-save-" + std::to_string(killed) + "-", 0), 0u) << left[0] << ": the pid in the name";
    EXPECT_EQ(readHostFile(c + "/notes.txt"), "old") << "the file itself untouched";

    ASSERT_EQ(save("C:\\OTHER.TXT", "new"), dosOk);
    EXPECT_TRUE(saveNames(c).empty()) << "the next save in the directory removes it";
    EXPECT_EQ(readHostFile(c + "/notes.txt"), "old");
    EXPECT_EQ(findNames("C:\\*.*", 0x37), "NOTES.TXT OTHER.TXT") << "the DOS side sees it gone too";
}

TEST_F(ReplaceLeftovers, OnlyFilesOfGoneSavesAreRemoved) {
    std::string dead = std::to_string(deadPid());
    std::string alive = std::to_string(getpid());
    std::vector<std::string> kept = {
        ".vesk-save-" + alive + "-Ab12Cd",   // a save in progress here
        ".vesk-save-1-Ab12Cd",               // another live process
        ".vesk-save-Ab12Cd",                 // no pid: whose it was is unknown
        ".vesk-save-" + dead + "-Ab12C",     // not the form a save makes
        ".vesk-save-" + dead + "-Ab12Cde",
        ".vesk-save-" + dead + "-Ab12C.",
        ".vesk-save-" + dead + "-Ab12Cd.txt",
        ".vesk-save--Ab12Cd",
        ".vesk-save-99999999-Ab12Cd",
        "x.vesk-save-" + dead + "-Ab12Cd",
        "vesk-save-" + dead + "-Ab12Cd",
        ".vesk-save-" + dead + "-Locked",    // its lock held (a process this pid does not name)
        ".vesk-save-" + dead + "-Direct",    // a directory
        ".vesk-save-" + dead + "-Linked",    // a link
    };
    for (const std::string& name : kept) writeHostFile(c + "/" + name, "keep");
    std::string locked = c + "/.vesk-save-" + dead + "-Locked";
    int holder = open(locked.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    unlink((c + "/.vesk-save-" + dead + "-Direct").c_str());
    makeHostDir(c + "/.vesk-save-" + dead + "-Direct");
    unlink((c + "/.vesk-save-" + dead + "-Linked").c_str());
    writeHostFile(c + "/target", "keep");
    ASSERT_EQ(symlink("target", (c + "/.vesk-save-" + dead + "-Linked").c_str()), 0);
    std::string removed = ".vesk-save-" + dead + "-Ab12Cd";
    writeHostFile(c + "/" + removed, "half");
    writeHostFile(d + "/" + removed, "half");

    ASSERT_EQ(save("C:\\NOTES.TXT", "new"), dosOk);
    EXPECT_FALSE(hostExists(c + "/" + removed)) << "a gone save's file";
    for (const std::string& name : kept) EXPECT_TRUE(hostExists(c + "/" + name)) << name;
    EXPECT_EQ(readHostFile(c + "/target"), "keep");
    EXPECT_TRUE(hostExists(d + "/" + removed)) << "another directory is not looked at";
    close(holder);
}

}  // namespace

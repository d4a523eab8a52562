// The hand-off channel as the desktop's side sees it: only a pipe it was
// given is written to, the launch goes there whole, and an interpreter
// that is gone makes the sending fail rather than end the program. Each
// case runs in a child of its own, which powers the PC on and (on
// success) closes its terminal as the desktop does.
#include "platform/pc/pc.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child: VESK_HANDOFF = `named`, power on, send; its exit code is
// 10 + pcSendLaunch's result (9, 10 or 11), or 20 when power-on failed.
int sendInChild(const std::string& named) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("VESK_HANDOFF", named.c_str(), 1);
        char error[256];
        if (pcPowerOn(error, sizeof error) != 0) _exit(20);
        _exit(10 + pcSendLaunch("C:\\VESK\nD:\\SUB\n"));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string readAll(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    return text;
}

TEST(HandOffChannel, TheLaunchGoesWholeToThePipeItWasGiven) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The child inherits the write end; ours goes, so that the read ends.
    int status = sendInChild(std::to_string(fds[1]));
    close(fds[1]);
    std::string said = readAll(fds[0]);
    close(fds[0]);
    EXPECT_EQ(status, 10);
    ASSERT_NE(said.find(" run direct\nC:\\VESK\nD:\\SUB\n\n"), std::string::npos) << said;
    EXPECT_GT(std::atoi(said.c_str()), 0) << said;
}

TEST(HandOffChannel, OnlyAWritablePipeIsAChannel) {
    char name[] = "/tmp/vesk-handoff-XXXXXX";
    int file = mkstemp(name);
    ASSERT_GE(file, 0);
    unlink(name);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    struct Case {
        std::string named;
        int status;  // 11: no channel
    } cases[] = {
        {std::to_string(file), 11},   // a file of ours
        {std::to_string(fds[0]), 11}, // a pipe's read end
        {"1", 11},                     // the terminal
        {"12x", 11},
        {"", 11},
        {"999", 11},                   // nothing open there
    };
    for (const Case& c : cases) EXPECT_EQ(sendInChild(c.named), c.status) << c.named;
    close(file);
    close(fds[0]);
    close(fds[1]);
}

TEST(HandOffChannel, AnInterpreterThatIsGoneMakesTheSendingFail) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    EXPECT_EQ(sendInChild(std::to_string(fds[1])), 9) << "failed, not ended by SIGPIPE";
    close(fds[1]);
}

}  // namespace

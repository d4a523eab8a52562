// Printer ports: file and command sinks, a sink that cannot be opened, a
// command that goes away, and malformed settings.
#include "tests/dos/dos_test_support.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

// Drives the printer ports through the BIOS-style calls and checks both the status byte and the
// bytes that reach the sink. Each port takes its sink from an environment variable: an absolute
// host file, a command after '|', or an empty value for no printer. The variables must be set
// before the session starts. Init or a write opens the sink, and release closes it, after which
// the port can be used again.
class DosPrinter : public DosTree {
protected:
    // Every port is set on each call, so one that is not mentioned becomes empty and does not keep
    // a value from the environment.
    void usePorts(const char* lpt1, const char* lpt2 = "", const char* lpt3 = "") {
        setenv("VESK_LPT1", lpt1, 1);
        setenv("VESK_LPT2", lpt2, 1);
        setenv("VESK_LPT3", lpt3, 1);
        start(("C=" + c).c_str(), c);
    }
    static void print(int port, const std::string& text) {
        // The cast keeps bytes above 127 from turning negative. A failed ASSERT leaves only this
        // helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        for (char ch : text) ASSERT_EQ(biosPrinterWrite(port, static_cast<uint8_t>(ch)) & biosPrinterIoError, 0);
    }
};

// Tests compare the whole status byte with this value, so a stray error bit fails them too.
constexpr uint8_t ready = biosPrinterSelected | biosPrinterNotBusy;
constexpr uint8_t notReady = biosPrinterTimeout | biosPrinterIoError;

TEST_F(DosPrinter, FileSinkIsAppendedTo) {
    std::string out = root + "/printer.out";
    ASSERT_NO_FATAL_FAILURE(writeHostFile(out, "earlier\n"));
    usePorts(out.c_str());
    EXPECT_EQ(biosPrinterInit(0), ready);
    EXPECT_EQ(biosPrinterStatus(0), ready);
    ASSERT_NO_FATAL_FAILURE(print(0, "page one\f"));
    // The file is read before the port is released, so written bytes have to reach it without
    // waiting for the close.
    EXPECT_EQ(readHostFile(out), "earlier\npage one\f");
    biosPrinterRelease(0);
    ASSERT_NO_FATAL_FAILURE(print(0, "again"));  // opened again on the next write
    EXPECT_EQ(readHostFile(out), "earlier\npage one\fagain");
}

TEST_F(DosPrinter, UnopenableAndMissingSinksAreNotReady) {
    std::string fifo = root + "/unread.fifo";
    // An ordinary open of a FIFO for writing waits until someone reads it, which would stall the
    // test here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    usePorts((root + "/no/such/dir/out").c_str(), "", fifo.c_str());
    EXPECT_EQ(biosPrinterInit(0), notReady);
    EXPECT_EQ(biosPrinterWrite(0, 'x') & biosPrinterIoError, biosPrinterIoError);
    EXPECT_EQ(biosPrinterInit(1), notReady);  // empty: no printer
    EXPECT_EQ(biosPrinterInit(2), notReady);  // a FIFO nobody reads: no hang
    EXPECT_EQ(biosPrinterInit(3), notReady);  // no LPT4
    EXPECT_EQ(biosPrinterInit(-1), notReady);
    EXPECT_FALSE(biosPrinterInit(0) & biosPrinterSelected);
}

TEST_F(DosPrinter, CommandSinkGetsTheBytes) {
    std::string out = root + "/piped.out";
    std::string command = "|cat > '" + out + "'";
    usePorts("", command.c_str());
    EXPECT_EQ(biosPrinterInit(1), ready);
    ASSERT_NO_FATAL_FAILURE(print(1, "through a pipe\n"));
    // The file is read straight after this call, so release must not return before cat has seen
    // the end of its input and finished.
    biosPrinterRelease(1);  // the command sees the end of the job
    EXPECT_EQ(readHostFile(out), "through a pipe\n");
}

TEST_F(DosPrinter, ACommandThatGoesAwayIsAnIoErrorNotACrash) {
    usePorts("|exit 0");
    EXPECT_EQ(biosPrinterInit(0), ready);  // the pipe opens
    bool failed = false;
    // The first bytes may still fit into the pipe before the shell has exited, so the write is
    // repeated, for about five seconds at most (500 times 10 ms).
    for (int i = 0; i < 500 && !failed; ++i) {
        failed = (biosPrinterWrite(0, 'x') & biosPrinterIoError) != 0;
        if (!failed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(failed);
    // Still here, and the port can be tried again.
    EXPECT_EQ(biosPrinterInit(0), ready);
    biosPrinterRelease(0);
}

TEST_F(DosPrinter, MalformedSettingsAreNamed) {
    struct Case {
        const char* variable;
        const char* value;
        const char* message;
    } cases[] = {
        {"VESK_LPT1", "|", "VESK_LPT1: \"|\" needs a command after '|'"},
        {"VESK_LPT2", "|   ", "VESK_LPT2: \"|   \" needs a command after '|'"},
        {"VESK_LPT3", "printer.out", "VESK_LPT3: \"printer.out\" needs an absolute host file or |command"},
    };
    for (const auto& k : cases) {
        // Clearing the three ports first leaves one bad setting per round, so the message can only
        // be about that variable.
        setenv("VESK_LPT1", "", 1);
        setenv("VESK_LPT2", "", 1);
        setenv("VESK_LPT3", "", 1);
        setenv(k.variable, k.value, 1);
        char error[200] = "";
        EXPECT_EQ(dosInit(error, sizeof error), -1) << k.value;
        EXPECT_STREQ(error, k.message);
    }
}

TEST_F(DosPrinter, DefaultIsLpWhenThereIsOne) {
    std::string bin = root + "/bin";
    ASSERT_NO_FATAL_FAILURE(makeHostDir(bin));
    std::string out = root + "/lp.out";
    ASSERT_NO_FATAL_FAILURE(writeHostFile(bin + "/lp", "#!/bin/sh\ncat > '" + out + "'\n"));
    chmod((bin + "/lp").c_str(), 0755);
    std::string path = bin + ":" + (getenv("PATH") ? getenv("PATH") : "/bin:/usr/bin");
    std::string savedPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", path.c_str(), 1);
    // Unset is not the same as empty: an empty value means no printer, while an unset one falls
    // back to lp.
    unsetenv("VESK_LPT1");
    start(("C=" + c).c_str(), c);
    EXPECT_EQ(biosPrinterInit(0), ready);
    ASSERT_NO_FATAL_FAILURE(print(0, "via lp"));
    biosPrinterRelease(0);
    EXPECT_EQ(readHostFile(out), "via lp");
    // With no lp to be found on PATH, the same unset variable leaves the port without a printer.
    setenv("PATH", "/nonexistent", 1);
    start(("C=" + c).c_str(), c);
    EXPECT_EQ(biosPrinterInit(0), notReady);
    // The environment belongs to the whole process, so the changed PATH would otherwise reach
    // later tests.
    setenv("PATH", savedPath.c_str(), 1);
}

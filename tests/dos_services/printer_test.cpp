// The printer port over the BIOS service: a file sink, a command that
// goes away, and ports without a printer.
#include "tests/dos_services/services_fixture.h"

#include <chrono>
#include <thread>

class ServicesPrinter : public Services {
protected:
    // Ports count from 0, so LPT1 is port 0. The variables are set before start, and LPT3 is
    // emptied so that a value from the tester's own environment cannot give port 2 a printer.
    void usePorts(const std::string& lpt1, const std::string& lpt2) {
        setenv("VESK_LPT1", lpt1.c_str(), 1);
        setenv("VESK_LPT2", lpt2.c_str(), 1);
        setenv("VESK_LPT3", "", 1);
        start(("C=" + c).c_str(), c);
    }
};

TEST_F(ServicesPrinter, AFileSinkIsReadyAndTakesTheCharacters) {
    std::string out = root + "/printer.out";
    usePorts(out, "");
    EXPECT_EQ(printerInitialise(0), 0);
    for (char ch : std::string("page\r\n\f")) EXPECT_EQ(printerWriteCharacter(0, static_cast<uint8_t>(ch)), 0);
    biosPrinterRelease(0);
    EXPECT_EQ(readHostFile(out), "page\r\n\f");
}

TEST_F(ServicesPrinter, PortsWithoutAPrinterAreNotReady) {
    usePorts(root + "/no/such/dir/out", "");
    // Port 0 has a sink that cannot be created, 1 and 2 have none, and 3 and -1 are out of range.
    for (int port : {0, 1, 2, 3, -1}) {
        EXPECT_EQ(printerInitialise(port), -1) << port;
        EXPECT_EQ(printerWriteCharacter(port, 'x'), -1) << port;
    }
}

TEST_F(ServicesPrinter, ACommandThatGoesAwayFailsTheWrite) {
    usePorts("", "|exit 0");
    EXPECT_EQ(printerInitialise(1), 0);  // the pipe opens
    bool failed = false;
    // Writes can succeed until the command has exited, so the loop retries for up to 500 pauses of
    // 10 ms, about five seconds.
    for (int i = 0; i < 500 && !failed; ++i) {
        failed = printerWriteCharacter(1, 'x') == -1;
        if (!failed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(failed);
    biosPrinterRelease(1);
}

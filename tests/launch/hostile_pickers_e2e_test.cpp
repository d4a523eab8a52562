// Crafted file names picked through every picker letter of an entry, as a
// whole word and glued to text, on the real desktop and command
// interpreter: the program gets exactly the file picked, and a script
// planted where a shell would run it ("sh .X" for "&$0$IFS.X") never runs.
#include "tests/launch/launch_fixture.h"

#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {

using vesk::pty::ok;

struct NameGroup {
    const char* title;
    std::vector<std::string> names;
};

// Each character a shell would act on, alone or as DOS lets it stand in
// a name (others become aliases), names that start with '-', and the
// names of devices.
const NameGroup groups[] = {
    {"ShellSyntax", {"&$0$IFS.x", "$($0).x", "`$0`.x", "don't.txt", "(sh).x"}},
    {"Separators", {"a;b.x", "a|b.x", "<a>.x", "a&b", "a\nb.x"}},
    {"QuotesAndWildcards", {"a\"b.x", "*.x", "?.x", "~.x", "a\\b.x"}},
    {"OptionsAndDevices", {"-rf", "-o.x", "nul.txt", "con.txt", "prn", "lpt1.txt"}},
};

void PrintTo(const NameGroup& group, std::ostream* out) { *out << group.title; }

std::string dosPathOf(const std::string& home, const std::string& host) {
    const char* savedHome = std::getenv("HOME");
    std::string saved = savedHome != nullptr ? savedHome : "";
    setenv("HOME", home.c_str(), 1);
    unsetenv("VESK_DRIVES");
    char error[256];
    pcPowerOff();
    EXPECT_EQ(pcPowerOn(error, sizeof error), 0) << error;
    EXPECT_EQ(dosInit(error, sizeof error), 0) << error;
    char dos[dosMaxPath + 8] = "";
    EXPECT_EQ(dosFromHostPath(host.c_str(), dos, sizeof dos), dosOk) << host;
    pcPowerOff();
    setenv("HOME", saved.c_str(), 1);
    return dos;
}

std::string lastPart(const std::string& dosPath) { return dosPath.substr(dosPath.rfind('\\') + 1); }

// A directory named like the file: its base and ".d".
std::string directoryNameFor(const std::string& name) {
    size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".d";
}

class HostilePickers : public InstalledDesktop, public testing::WithParamInterface<NameGroup> {
protected:
    std::string log;
    std::string marker;

    void prepareWorkDirectory(const std::string& name) {
        std::string cmd = "rm -rf '" + work + "' && mkdir '" + work + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        std::ofstream(work + "/" + name) << "the file\n";
        ASSERT_EQ(mkdir((work + "/" + directoryNameFor(name)).c_str(), 0755), 0);
        for (const char* planted : {"/.X", "/.x"}) {
            std::ofstream(work + planted) << "touch \"$MARKER\"\n";
            chmod((work + planted).c_str(), 0755);
        }
    }

    // Where the picked file stands in the file list (sorted by host name).
    int fileIndex(const std::string& name) {
        std::vector<std::string> files = {name, ".X", ".x"};
        std::sort(files.begin(), files.end());
        return static_cast<int>(std::find(files.begin(), files.end(), name) - files.begin());
    }

    void downs(int n) {
        for (int i = 0; i < n; i++) run.session.key("Down");
    }
};

TEST_P(HostilePickers, EveryLetterGetsTheFileAndRunsNothing) {
    log = run.root + "/rec.log";
    marker = run.root + "/marker";
    writeProgram("rec", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> \"$REC_LOG\"\n");
    ASSERT_NO_FATAL_FAILURE(startDesktop({"REC_LOG=" + log, "MARKER=" + marker}));
    // Two letters a line: the commands field holds six lines.
    std::vector<std::string> commands;
    for (const char* pair : {"ad", "ef", "EF", "p"}) {
        std::string line = "C:\\BIN\\REC";
        for (const char* l = pair; *l; l++) line += std::string(" %") + *l + " x%" + *l + "x";
        commands.push_back(line);
    }
    ASSERT_NO_FATAL_FAILURE(addEntry("Hostile", "C:\\W", commands));
    int starts = desktopStarts();
    std::string expected;  // the log: a name may hold a line end
    for (const std::string& name : GetParam().names) {
        SCOPED_TRACE("host name [" + name + "]");
        ASSERT_NO_FATAL_FAILURE(prepareWorkDirectory(name));
        std::string host = work + "/" + name;
        std::string hostDirectory = work + "/" + directoryNameFor(name);
        std::string dosFile = dosPathOf(run.home, host);
        std::string dosDirectory = dosPathOf(run.home, hostDirectory);
        std::string dosName = lastPart(dosFile);
        int index = fileIndex(name);

        ASSERT_TRUE(run.session.key("Enter"));
        ASSERT_TRUE(ok(waitFor("Which drive?")));
        run.session.key("Enter");  // the current drive
        ASSERT_TRUE(ok(waitFor("Select a directory")));
        run.session.keys("Down Down Enter");  // past "." and "..": the one directory
        ASSERT_TRUE(ok(waitFor(dosDirectory + "\\")));
        run.session.keys("Tab Enter");  // Select
        ASSERT_TRUE(ok(waitFor("Select a file")));
        // The keys for all the pickers at once: they wait in the keyboard
        // buffer, and each picker, its list read, takes its own.
        run.session.key("Tab");  // %e: the file list
        downs(index);
        run.session.key("Enter");
        run.session.key("Tab");  // %f: the file list, the name taken, chosen
        downs(index);
        run.session.keys("Enter Enter");
        downs(index);  // %E: a file of the directory
        run.session.key("Enter");
        downs(index);  // %F: the file taken as the name, chosen
        run.session.keys("Enter Enter");
        run.session.type(dosName);  // %p: typed
        run.session.keys("Enter Enter");

        // A picked path is the host file; a name alone is too when it
        // reads as one (a dot, or a device's name), "./-rf" when it would
        // read as options; glued to text nothing is translated.
        bool listed = dosName.find('.') != std::string::npos || dosIsDeviceName(dosName.c_str());
        std::string bare = name[0] == '-' ? "./" + name : listed ? host : dosName;
        std::vector<std::string> words = {"c:",         "xc:x",           hostDirectory, "x" + dosDirectory + "x",
                                          host,         "x" + dosFile + "x", host,        "x" + dosFile + "x",
                                          bare,         "x" + dosName + "x", bare,        "x" + dosName + "x",
                                          bare,         "x" + dosName + "x"};
        for (const std::string& w : words) expected += "[" + w + "]\n";
        ASSERT_TRUE(ok(run.session.wait_for([&] { return readFile(log).size() >= expected.size(); },
                                            vesk::pty::patience_ms, "the program's arguments")));
        ASSERT_TRUE(ok(waitDesktopStarts(++starts)));
        EXPECT_EQ(readFile(log), expected);
        EXPECT_FALSE(exists(marker)) << "a name ran a command";
        EXPECT_EQ(readFile(host), "the file\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Names, HostilePickers, testing::ValuesIn(groups),
                         [](const testing::TestParamInfo<NameGroup>& info) { return std::string(info.param.title); });

}  // namespace

// Crafted file names on the command lines the desktop writes: a picked
// name, whole or glued to text, quoted, in a pipe or a redirection, must
// reach the program as exactly that file and never run anything. A script
// planted where a shell would find it creates a marker if any name ever
// reaches a shell as syntax.
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"
#include "tests/vcom/vcom_run.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Host names whose DOS names carry what a shell would act on, or that a
// DOS alias stands for; names that start with '-'; device names.
const char* const hostileNames[] = {
    "&$0$IFS.x", "$($0).x", "`$0`.x", "don't.txt", "a;b.x",    "a|b.x",  "a\"b.x", "<a>.x",   "*.x",
    "?.x",       "~.x",     "a\\b.x", "a\nb.x",    "(sh).x",   "$HOME.x", "a&b",   "-rf",    "-o.x",    "nul.txt",
    "con.txt",   "aux.x",   "prn",    "lpt1.txt",  "com1.x",   "it's",
};

struct NamesOnDos {
    std::string dosName;  // as a listing shows it ("&$0$IFS.X", or an alias)
    std::string dosPath;  // C:\W\ and the name, as a picker hands it out
};

// The names DOS gives the files, as the pickers see them.
NamesOnDos dosNamesOf(const VcomTree& tree, const std::string& host) {
    setenv("HOME", tree.home.c_str(), 1);
    setenv("VESK_DRIVES", ("D=" + tree.drive).c_str(), 1);
    char error[256];
    pcPowerOff();
    EXPECT_EQ(pcPowerOn(error, sizeof error), 0) << error;
    EXPECT_EQ(dosInit(error, sizeof error), 0) << error;
    char dos[dosMaxPath + 8] = "";
    EXPECT_EQ(dosFromHostPath(host.c_str(), dos, sizeof dos), dosOk) << host;
    pcPowerOff();
    unsetenv("VESK_DRIVES");
    std::string path = dos;
    return {path.substr(path.rfind('\\') + 1), path};
}

TEST(VcomHostileNames, PickedNamesReachTheProgramAsTheFileAndRunNothing) {
    for (const char* name : hostileNames) {
        SCOPED_TRACE(std::string("host name [") + name + "]");
        VcomTree tree;
        std::string host = tree.home + "/w/" + name;
        tree.write(std::string("home/w/") + name, "contents of the file\n");
        // What a shell would run for "&$0$IFS.X" and the like.
        for (const char* planted : {"home/w/.X", "home/w/.x", "home/w/X", "home/w/sh"})
            tree.write(planted, "#!/bin/sh\ntouch \"$MARKER\"\n", true);
        tree.write("home/w/rec", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> \"$REC_LOG\"\n",
                   true);
        NamesOnDos dos = dosNamesOf(tree, host);
        ASSERT_FALSE(dos.dosName.empty());
        // A picked path is the host file; a name alone too when it reads
        // as a file name (a dot, or a device name), "./-rf" when it would
        // read as options, else it stays the word it is.
        const std::string& d = dos.dosName;
        const std::string& p = dos.dosPath;
        bool listed = d.find('.') != std::string::npos || dosIsDeviceName(d.c_str());
        std::string bare = name[0] == '-' ? std::string("./") + name : listed ? host : d;
        // A new file next to it ("C:\W\-RF.BAK") is created by its host
        // path; one that is no DOS name stays the text it is.
        std::string lower = d;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        bool newName = d.find('.') == std::string::npos && !dosIsDeviceName(d.c_str());
        std::string backup = newName ? tree.home + "/w/" + lower + ".bak" : p + ".BAK";
        struct Form {
            std::string line;
            std::vector<std::string> args;
        } forms[] = {
            {"call rec " + p, {host}},
            {"call rec " + d, {bare}},
            {"call rec \"" + d + "\"", {bare}},
            {"call rec x" + d + "y", {"x" + d + "y"}},
            {"call rec " + p + ".BAK", {backup}},
            {"call rec --file=" + p, {"--file=" + p}},
            {"rec " + d + " | cat", {bare}},
            {"cat " + p + " | rec " + p, {host}},
            {"rec " + d + " > OUT.TXT", {bare}},
            {"call rec < " + p, {}},
        };
        std::string batch = "@echo off\nC:\ncd \\W\n";
        std::vector<std::string> all;
        for (const Form& f : forms) {
            batch += f.line + "\n";
            all.insert(all.end(), f.args.begin(), f.args.end());
        }
        tree.write("home/main.bat", dosLines(batch));
        std::vector<std::string> env = tree.environment();
        setEnv(env, "MARKER", tree.root + "/marker");
        setEnv(env, "REC_LOG", tree.root + "/rec.log");
        VcomResult r = runVcom({"main.bat"}, env, tree.home);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.code, 0) << r.out;
        std::string want;
        for (const std::string& a : all) want += "[" + a + "]\n";
        EXPECT_EQ(tree.read("rec.log"), want);
        EXPECT_FALSE(tree.exists("marker")) << "a name ran a command";
        EXPECT_EQ(tree.read(std::string("home/w/") + name), "contents of the file\n");
    }
}

}  // namespace

/*
 * Builds a temporary directory tree whose subdirectories serve as DOS drives, and runs a program
 * against it in a pseudo-terminal. The constructor makes the tree and keeps the diskette contents
 * in memory, so a test may edit `files` until insertDiskette() writes them out. By default start()
 * runs install.exe out of the floppy directory, so a diskette has to be in first. The answer
 * functions then drive the screen, and interpreterCall(), read() and dosEntry() look at what the
 * run left behind. The drive setting and working directory belong to the whole process, so two
 * live InstallRun objects would disturb each other.
 */
#include "tests/installer/install_run.h"

#include "platform/dos/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>

namespace {

// Called by nftw() for each entry; a nonzero result from remove() ends the walk. Directories can
// only be removed empty, so the caller has to ask for contents first (FTW_DEPTH).
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    chmod(path, 0755);
    return remove(path);
}

// Bytes that differ from file to file and from chunk to chunk.
std::string pattern(size_t size, int seed) {
    // i * 31 alone repeats every 256 bytes; i / 977 shifts it slowly. Byte 16000, the first of a
    // second chunk, is 128 + 16 = 144 above byte 0, so swapped chunks show up.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; i++) bytes[i] = static_cast<char>((i * 31 + i / 977 + seed * 13) & 0xFF);
    return bytes;
}

// The drives of the test as the DOS side of this process sees them too,
// and S:, where a diskette's files are made before they go into A:.
void useDos(const std::string& root, const std::string& floppy, const std::string& c) {
    // The setting has to be in place before dosInit(). Only this process gets S:; start() hands
    // the installer A: and C: alone.
    setenv("VESK_DRIVES", ("A=" + floppy + ",floppy;C=" + c + ";S=" + root + "/staging").c_str(), 1);
    (void)!chdir(root.c_str());
    char error[200];
    dosInit(error, sizeof error);
}

}  // namespace

InstallRun::InstallRun() {
    // A writable array, because mkdtemp() puts the final name in place of the X's.
    char dir[] = "/tmp/vesk-install-XXXXXX";
    root = mkdtemp(dir) ? dir : "/tmp";
    c = root + "/c";
    floppy = root + "/floppy";
    mkdir(c.c_str(), 0755);
    mkdir(floppy.c_str(), 0755);
    mkdir((root + "/staging").c_str(), 0755);
    mkdir((c + "/bin").c_str(), 0755);
    std::string install = read(INSTALL_BINARY);
    // Whole chunks and a rest (the copy goes by 16000 bytes), texts, and the
    // installer itself; one of each kind of attribute.
    files = {
        {"vesk.exe", 1, pattern(40017, 1), 760000000, dosAttrArchive},
        {"vesk.hlp", 1, pattern(16000, 2), 760000002, dosAttrArchive},
        {"vesk.doc", 1, "A short tour\r\n", 760000004, dosAttrArchive},
        {"readme", 1, "Read me first\r\n", 760000006, dosAttrArchive | dosAttrReadOnly},
        {"products", 1, "Products\r\n", 760000008, dosAttrSystem},
        {"order.frm", 1, "Order form\r\n", 760000010, 0},
        {"install.exe", 1, install, 760000012, dosAttrArchive},
        {"wvsetup.exe", 1, pattern(3000, 3), 760000014, dosAttrArchive},
        {"wvsetup.inf", 1, "[Apps]\r\n", 760000016, dosAttrArchive},
        {"wvesk.exe", 2, pattern(20000, 4), 760000018, dosAttrArchive},
        {"wseekr.exe", 2, pattern(9000, 5), 760000020, dosAttrArchive},
        {"bwcc.dll", 3, pattern(5000, 6), 760000022, dosAttrArchive},
    };
    // COMMAND.COM: notes its arguments and where it ran, ends as told.
    write(c + "/command.com",
          "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.call\"\npwd >> \"$0.call\"\nexit ${FAKE_EXIT:-0}\n");
    // write() gives no execute permission, and the script needs it to be run. Called with /c and
    // win it leaves "/c|win|" and the working directory in command.com.call; a later call replaces
    // that.
    chmod((c + "/command.com").c_str(), 0755);
}

// The program is stopped first so that it cannot write into the tree while it is removed. The
// process leaves root because useDos() had moved it there, and FTW_PHYS keeps the walk from
// following links out of the tree.
InstallRun::~InstallRun() {
    session.kill_now();
    (void)!chdir("/");
    unsetenv("VESK_DRIVES");
    nftw(root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void InstallRun::insertDiskette(int diskette) {
    for (const std::string& name : names(floppy)) {
        chmod((floppy + "/" + name).c_str(), 0644);
        remove((floppy + "/" + name).c_str());
    }
    // Makes S: known to this process, which dosSetAttributes() needs further down.
    useDos(root, floppy, c);
    for (const DisketteFile& f : files) {
        // Diskette 2 brings just wvesk.exe and wseekr.exe.
        if (diskette != 0 && f.diskette != diskette) continue;
        // Each file whole, its time and attributes set, before it appears
        // in A: (the installer may be looking at the drive meanwhile).
        std::string staged = root + "/staging/" + f.name;
        write(staged, f.content);
        // start() runs install.exe directly as a host program, so it needs the execute bit.
        chmod(staged.c_str(), f.name == "install.exe" ? 0755 : 0644);
        // Set after the content, since writing would move the time to now. DOS counts in steps of
        // two seconds, so times two seconds apart stay distinct.
        struct timespec times[2] = {{f.modified, 0}, {f.modified, 0}};
        utimensat(AT_FDCWD, staged.c_str(), times, 0);
        std::string dosPath = "S:\\" + f.name;
        dosSetAttributes(dosPath.c_str(), f.attributes);
        rename(staged.c_str(), (floppy + "/" + f.name).c_str());
    }
}

int InstallRun::start(const std::vector<std::string>& settings, const std::string& driveFlags, const std::string& cwd,
                      const std::vector<std::string>& command) {
    // A session runs one program: another run gets a fresh one.
    session.~Session();
    // Built in the same storage the old session was destroyed in; the member must be alive again
    // before anything else, including our destructor, touches it.
    new (&session) vesk::pty::Session();
    vesk::pty::Launch l;
    std::vector<std::string> argv = command.empty() ? std::vector<std::string>{floppy + "/install.exe"} : command;
    std::vector<std::string> env = {
        "HOME=" + c,
        "VESK_DRIVES=A=" + floppy + ",floppy" + driveFlags + ";C=" + c,
        "VESK_ADAPTER=vga",
        "PATH=C:\\BIN;C:\\DOS",
        "COMSPEC=C:\\COMMAND.COM",
    };
    std::vector<std::string> unset;
    // Each setting needs an '='. The name is compared with its '=' included, so "PATH=" cannot
    // match a longer name such as "PATHEXT=". "COMSPEC=" has nothing after the name and lands in
    // `unset` as "COMSPEC".
    for (const std::string& s : settings) {
        std::string name = s.substr(0, s.find('=') + 1);
        env.erase(std::remove_if(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(name, 0) == 0; }),
                  env.end());
        if (s.size() > name.size()) env.push_back(s);
        else unset.push_back(name.substr(0, name.size() - 1));
    }
    // The driver always passes PATH on: a setting left out entirely goes
    // through env -u.
    if (!unset.empty()) {
        std::vector<std::string> wrapped = {"/usr/bin/env"};
        for (const std::string& name : unset) {
            wrapped.push_back("-u");
            wrapped.push_back(name);
        }
        // Removing COMSPEC turns the command into /usr/bin/env -u COMSPEC followed by the program
        // and its arguments.
        wrapped.insert(wrapped.end(), argv.begin(), argv.end());
        argv = wrapped;
    }
    l.program = argv[0];
    l.args.assign(argv.begin() + 1, argv.end());
    l.env = env;
    l.cwd = cwd.empty() ? floppy : cwd;
    l.primary_text = "C:\\> ";
    l.keep_output = true;
    return session.start(l);
}

// Keys go out only once the text is on the screen, so they cannot reach an earlier question. Empty
// keys just wait.
vesk::pty::Outcome InstallRun::answer(const std::string& waitFor, const std::string& keys) {
    vesk::pty::Outcome shown = session.wait_text(waitFor);
    if (!shown) return shown;
    if (!keys.empty() && !session.keys(keys)) return vesk::pty::Outcome{false, "cannot send " + keys};
    return shown;
}

vesk::pty::Outcome InstallRun::answerQuestions(const std::string& directory, bool autoexec,
                                               const std::string& listKeys) {
    vesk::pty::Outcome o = answer("Select YES if you are NOT running", "Enter");
    if (!o) return o;
    o = session.wait_text("Specify directory to install Vesk");
    if (!o) return o;
    // The default is accepted with Enter alone. Otherwise End and seven Backspaces clear the seven
    // characters of C:\VESK before the new name is typed.
    if (directory != "C:\\VESK") {
        // The field holds C:\VESK with the cursor at its start.
        session.keys("End Backspace Backspace Backspace Backspace Backspace Backspace Backspace");
        session.type(directory);
    }
    session.key("Enter");
    o = answer("Start Vesk from autoexec.bat?", autoexec ? "Enter" : "Right Enter");
    if (!o || listKeys.empty()) return o;
    return answer("Copy zq.bat to which dir?", listKeys);
}

std::string InstallRun::interpreterCall() { return exists(c + "/command.com.call") ? read(c + "/command.com.call") : ""; }

// A file that cannot be opened reads as "", just like an empty one; exists() tells them apart.
std::string InstallRun::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void InstallRun::write(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// lstat() looks at the entry itself, so a link whose target is gone still counts.
bool InstallRun::exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Sorted, because readdir() promises no order. Names starting with a dot are left out, and a
// directory that cannot be opened gives an empty list.
std::vector<std::string> InstallRun::names(const std::string& dir) {
    std::vector<std::string> result;
    if (DIR* d = opendir(dir.c_str())) {
        while (struct dirent* e = readdir(d))
            if (e->d_name[0] != '.') result.push_back(e->d_name);
        closedir(d);
    }
    std::sort(result.begin(), result.end());
    return result;
}

InstallRun::DosEntry InstallRun::dosEntry(const std::string& dosPath) {
    useDos(root, floppy, c);
    DosFindData found;
    DosEntry entry = {false, 0, 0, 0, 0};
    // A DOS search passes over hidden and system files unless asked for them; without this mask a
    // file like products, which has the system attribute, would not be found.
    uint8_t any = dosAttrReadOnly | dosAttrHidden | dosAttrSystem | dosAttrArchive;
    if (dosFindFirst(dosPath.c_str(), any, &found) != dosOk) return entry;
    return {true, found.attr, found.date, found.time, found.size};
}

// vesk_bench_shell: the DOS shell window through an 80x25 pseudo-terminal.
//   - DIR /P of a 10 000-file directory: Enter to the first "-- More --"
//     on screen, beside "ls -l | head" of the same directory;
//   - FF over a 100 000-file tree, beside "find -name" of the same pattern
//     (alternating runs, one after the other);
//   - terminal bytes per character typed on the command line, beside bash.
// Prints one line per figure; asserts nothing.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/stats.h"
#include "tests/driver/clock.h"
#include "tests/driver/launch_env.h"
#include "tests/driver/ptydriver.h"

namespace fs = std::filesystem;
using vesk::bench::print_figure;
using vesk::pty::Launch;
using vesk::pty::Session;

namespace {

struct Options {
    std::string vesk = VESK_DEFAULT_DESKTOP;
    int runs = 10;
    int dirFiles = 10000;
    int treeDirectories = 100;
    int filesPerDirectory = 1000;
    int typedCharacters = 40;
};

void usage() {
    std::printf(
        "usage: vesk_bench_shell [options]\n"
        "  --vesk PATH      desktop binary (default %s)\n"
        "  --runs N         timed runs of DIR and FF (default 10)\n"
        "  --dir-files N    files in the DIR directory (default 10000)\n"
        "  --tree DxF       directories x files of the FF tree (default 100x1000)\n",
        VESK_DEFAULT_DESKTOP);
}

// Each option takes a value, so one in last place prints the usage, as --help does, and main exits
// with 2. "--tree 10x50" gives 10 directories of 50 files each.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h" || i + 1 >= argc) return usage(), false;
        const char* v = argv[++i];
        if (a == "--vesk") o.vesk = v;
        else if (a == "--runs") o.runs = std::atoi(v);
        else if (a == "--dir-files") o.dirFiles = std::atoi(v);
        else if (a == "--tree") std::sscanf(v, "%dx%d", &o.treeDirectories, &o.filesPerDirectory);
        else return usage(), false;
    }
    return true;
}

// Owns the directories it made and removes them when it goes out of scope. main declares it before
// the Session, so it is destroyed after it.
struct Scratch {
    std::vector<std::string> dirs;
    std::string make(const char* tag) {
        std::string tmpl = std::string("/tmp/vesk-bench-") + tag + "-XXXXXX";
        // The fallback is not entered in dirs, so the destructor never removes /tmp itself.
        if (!mkdtemp(tmpl.data())) return "/tmp";
        dirs.push_back(tmpl);
        return tmpl;
    }
    ~Scratch() {
        // With an error code remove_all reports a failed deletion there instead of throwing out of
        // the destructor.
        std::error_code ec;
        for (const std::string& d : dirs) fs::remove_all(d, ec);
    }
};

void touch(const std::string& path) { std::ofstream(path) << "x"; }

// The DIR directory; the FF tree with one .bat file in each directory.
void makeFiles(const std::string& home, const Options& o) {
    fs::create_directory(home + "/big");
    char name[32];
    for (int i = 0; i < o.dirFiles; i++) {
        std::snprintf(name, sizeof name, "/big/f%05d.txt", i);
        touch(home + name);
    }
    fs::create_directory(home + "/tree");
    for (int d = 0; d < o.treeDirectories; d++) {
        std::snprintf(name, sizeof name, "/tree/d%03d", d);
        // Copied out of name, which the inner loop overwrites with the file names.
        std::string dir = home + name;
        fs::create_directory(dir);
        for (int f = 0; f < o.filesPerDirectory; f++) {
            // File 0 is the .bat, the others are .txt: n0000.bat, n0001.txt and so on. By default
            // FF has 100 matches to find among 100 000 files.
            std::snprintf(name, sizeof name, f == 0 ? "/n%04d.bat" : "/n%04d.txt", f);
            touch(dir + name);
        }
    }
}

double msSince(int64_t ns) { return static_cast<double>(vesk::pty::now_ns() - ns) / 1e6; }

// Passes the outcome on as a bool, so that waits can be chained with && and the first failure is
// the one printed.
bool check(const vesk::pty::Outcome& o, const char* what) {
    if (!o) std::printf("failed: %s: %s\n", what, o.detail.c_str());
    return static_cast<bool>(o);
}

// The desktop with the sample configuration, the shell zoomed.
bool startShell(Session& s, const Options& o, const std::string& home, const std::string& root) {
    Launch l;
    l.program = o.vesk;
    l.env = {"VESK=" + root, "HOME=" + home, "VESK_ADAPTER=vga"};
    l.cwd = home;
    if (s.start(l) != 0) {
        std::printf("failed: vesk: %s\n", s.error().c_str());
        return false;
    }
    // Each wait confirms the screen that the next key is meant for; a key sent earlier could reach
    // the one before it.
    if (!check(s.wait_text("Create sample configuration?", 10000), "sample question")) return false;
    s.key("Enter");
    if (!check(s.wait_text("DOS Shell", 5000), "shell window")) return false;
    s.key("Alt-W");
    if (!check(s.wait_text("Zoom", 3000), "window menu")) return false;
    s.type("z");
    return check(s.wait_text("C:\\> ", 3000), "prompt") && check(s.wait_quiet(100, 3000), "quiet");
}

// Looks upwards from the last row but one to row 1 (23 to 1 on 25 rows) and judges the first row
// that is not blank. It must begin with the prompt and hold only spaces after it, so "C:\BIG> dir"
// does not count.
bool atPrompt(Session& s, const std::string& prompt) {
    int last = s.screen().rows() - 2;
    for (int r = last; r >= 1; r--) {
        std::string row = s.screen().row_text(r);
        if (row.find_first_not_of(' ') == std::string::npos) continue;
        return row.rfind(prompt, 0) == 0 && row.find_first_not_of(' ', prompt.size()) == std::string::npos;
    }
    return false;
}

// The prompt is the one expected after the command: "cd big" waits for "C:\BIG> ", which also
// shows that the directory changed.
bool command(Session& s, const std::string& line, const std::string& prompt) {
    s.type(line);
    s.key("Enter");
    return check(s.wait_for([&] { return atPrompt(s, prompt); }, 30000, line), line.c_str());
}

// The terminal bytes each of `count` characters typed one at a time
// brings, once the program has settled after each.
std::vector<double> bytesPerTypedCharacter(Session& s, int count) {
    std::vector<double> bytes;
    for (int i = 0; i < count; i++) {
        s.wait_quiet(30, 1000);
        s.mark();
        s.type(std::string(1, static_cast<char>('a' + i % 26)));
        // The result is not checked: a character that draws nothing within the second is recorded
        // as 0 bytes.
        s.wait_output(1000);
        s.wait_quiet(30, 1000);
        bytes.push_back(static_cast<double>(s.bytes_since_mark()));
    }
    return bytes;
}

void typedBytes(Session& s, const Options& o) {
    std::vector<double> bytes = bytesPerTypedCharacter(s, o.typedCharacters);
    // No Enter was sent, as the letters are typed only for their bytes; Esc comes before dirPages
    // types its first command.
    s.key("Esc");
    s.wait_quiet(50, 1000);
    print_figure("shell_char_bytes", "vesk", "", bytes, 0, true);
}

void bashTypedBytes(const Options& o, const std::string& home) {
    Session s;
    Launch l;
    l.program = "bash";
    // Without start-up files and with a fixed PS1, the user's own prompt and settings stay out of
    // the byte counts, and the wait below has a known text to look for.
    l.args = {"--norc", "--noprofile", "-i"};
    l.env = {"HOME=" + home, "PS1=$ "};
    if (s.start(l) != 0 || !s.wait_text("$ ", 3000)) {
        std::printf("skipped: bash\n");
        return;
    }
    std::vector<double> bytes = bytesPerTypedCharacter(s, o.typedCharacters);
    print_figure("shell_char_bytes", "bash", "", bytes, 0, true);
    s.kill_now();
}

// Runs a program in the pseudo-terminal to its end: milliseconds.
double runToEnd(const std::string& program, const std::vector<std::string>& args, const std::string& cwd) {
    Session s;
    Launch l;
    l.program = program;
    l.args = args;
    l.cwd = cwd;
    // Taken before the start, so the figure includes launching the program as well as its output.
    // A program that cannot be started gives -1.
    int64_t start = vesk::pty::now_ns();
    if (s.start(l) != 0) return -1;
    s.wait_exit(60000);
    return msSince(start);
}

void dirPages(Session& s, const Options& o, const std::string& home) {
    if (!command(s, "cd big", "C:\\BIG> ")) return;
    std::vector<double> first, later, peer;
    for (int run = 0; run <= o.runs; run++) {
        // The last page's "-- More --" goes first.
        if (!command(s, "cls", "C:\\BIG> ")) return;
        // The command is typed and drawn before Enter, so its echo is not part of the time.
        s.type("dir /p");
        s.wait_quiet(50, 2000);
        s.key("Enter");
        int64_t sent = s.last_send_ns();
        if (!check(s.wait_text("-- More --", 10000), "dir page")) return;
        (run == 0 ? first : later).push_back(static_cast<double>(vesk::pty::now_ns() - sent) / 1e6);
        // Leaves the listing at its first page; the prompt must be back before the next run types
        // cls.
        s.key("C-c");
        if (!check(s.wait_for([&] { return atPrompt(s, "C:\\BIG> "); }, 5000, "prompt"), "prompt after dir")) return;
        // ls has to read and sort the whole directory before its first line, so head shortens only
        // the output. This runs in each round, run 0 included, so ls has one sample more than the
        // later DIR runs.
        peer.push_back(runToEnd("sh", {"-c", "ls -l big | head -22"}, home));
    }
    print_figure("shell_dir_page_ms", "vesk", "first", first, 1);
    print_figure("shell_dir_page_ms", "vesk", "", later, 1, true);
    print_figure("shell_dir_page_ms", "ls|head", "", peer, 1, true);
    std::printf("note: DIR /P of %d files to the first \"-- More --\"; target 30 ms\n", o.dirFiles);
}

void findFiles(Session& s, const Options& o, const std::string& home) {
    // The path starts at the root because dirPages leaves the shell in C:\BIG.
    if (!command(s, "cd \\tree", "C:\\TREE> ")) return;
    std::vector<double> ff, find;
    runToEnd("find", {"tree", "-name", "*.bat*"}, home);  // both start on a warm cache
    for (int run = 0; run <= o.runs; run++) {
        // find is started directly, without a shell, so the pattern reaches it with its stars
        // unexpanded.
        find.push_back(runToEnd("find", {"tree", "-name", "*.bat*"}, home));
        s.type("ff .bat");
        s.wait_quiet(50, 2000);
        s.key("Enter");
        int64_t sent = s.last_send_ns();
        if (!check(s.wait_text("file(s) found", 120000), "ff")) return;
        ff.push_back(static_cast<double>(vesk::pty::now_ns() - sent) / 1e6);
        if (!check(s.wait_for([&] { return atPrompt(s, "C:\\TREE> "); }, 5000, "prompt"), "prompt after ff")) return;
        // Clears the "file(s) found" line, which the wait of the next run would otherwise match at
        // once.
        s.type("cls");
        s.key("Enter");
        s.wait_quiet(50, 2000);
    }
    vesk::bench::Summary a = vesk::bench::summarize(ff), b = vesk::bench::summarize(find);
    print_figure("shell_ff_ms", "vesk", "", ff, 1, true);
    print_figure("shell_ff_ms", "find", "", find, 1, true);
    // Prints 0.00 when the median of find is not positive, as when find could not be started and
    // each run gave -1.
    std::printf("shell_ff_ratio vesk/find median=%.2f n=%zu\n", b.median > 0 ? a.median / b.median : 0.0, a.n);
    std::printf("note: FF .BAT over %d files in %d directories against find -name '*.bat*'; target ratio 1.5\n",
                o.treeDirectories * o.filesPerDirectory, o.treeDirectories);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    // A missing desktop binary counts as skipped, not failed, hence status 0.
    if (access(o.vesk.c_str(), X_OK) != 0) {
        std::printf("skipped: %s not found\n", o.vesk.c_str());
        return 0;
    }
    Scratch scratch;
    std::string home = scratch.make("shell-home"), root = scratch.make("shell-root");
    // The home directory is the shell's drive C:, so big and tree made here are what "cd big" and
    // "cd \tree" enter.
    makeFiles(home, o);
    Session s;
    // Only a shell that does not come up gives status 1; the measurements below print their own
    // failures and the run goes on.
    if (!startShell(s, o, home, root)) return 1;
    typedBytes(s, o);
    bashTypedBytes(o, home);
    dirPages(s, o, home);
    findFiles(s, o, home);
    s.key("F10");
    s.wait_exit(5000);
    return 0;
}

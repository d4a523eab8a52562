// vesk_bench_launch: the launch round trip, from Enter on a menu entry to
// the desktop's frame back, side by side with mc running a command from
// its command line, and against the sum of the parts that cannot be
// avoided: starting the program and starting the desktop again ("vesk -").
// Each launch follows 30 ms of quiet, as a user's keystroke follows a
// pause; the parts are measured back to back (processors awake, caches
// warm) and after the same quiet, and the ratio is given against both.
// Prints one line per figure and the ratios; asserts nothing.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/stats.h"
#include "tests/driver/launch_env.h"
#include "tests/driver/ptydriver.h"

extern char** environ;

namespace {

using vesk::bench::print_figure;
using vesk::bench::summarize;
using vesk::pty::Launch;
using vesk::pty::Session;

constexpr double nsPerMs = 1e6;

int64_t nowNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

struct Home {
    std::string root, home, vesk, pc;
};

// fillers > 0: that many more files in the home directory (drive C:),
// as a lived-in one has: a directory larger than a disk block, which the
// desktop keeps a watch on.
Home makeHome(const std::string& desktop, int fillers) {
    char dir[] = "/tmp/vesk-launch-bench-XXXXXX";
    Home h;
    h.root = mkdtemp(dir) ? dir : "/tmp";
    h.home = h.root + "/home";
    h.vesk = h.home + "/vesk";
    h.pc = h.root + "/pc";
    mkdir(h.home.c_str(), 0755);
    mkdir(h.vesk.c_str(), 0755);
    mkdir(h.pc.c_str(), 0755);
    if (symlink(desktop.c_str(), (h.vesk + "/vesk.exe").c_str()) != 0) std::printf("failed: cannot link the desktop\n");
    std::ofstream(h.vesk + "/zq.bat") << "@echo off\r\nC:\\VESK\\VESK.EXE\r\n";
    for (int i = 0; i < fillers; i++) std::ofstream(h.home + "/f" + std::to_string(1000 + i) + ".txt") << "x";
    return h;
}

void removeHome(const Home& h) {
    std::string cmd = "/bin/rm -rf '" + h.root + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
}

Launch desktopLaunch(const Home& h, const std::string& program, std::vector<std::string> args) {
    Launch l;
    l.program = program;
    l.args = std::move(args);
    l.env = {"HOME=" + h.home, "VESK=" + h.vesk, "VESK_PC=" + h.pc, "VESK_ADAPTER=vga"};
    l.cwd = h.vesk;
    l.keep_output = true;
    return l;
}

bool desktopReady(const Session& s) {
    const vesk::pty::Screen& screen = s.screen();
    return screen.alt_screen() && screen.row_text(screen.rows() - 1).find("Line = ") != std::string::npos &&
           screen.row_text(0).find("Help") != std::string::npos;
}

int desktopStarts(const Session& s) {
    const std::string& out = s.output();
    const std::string enter = "\x1b[?1049h\x1b[?7l";
    int count = 0;
    for (size_t at = out.find(enter); at != std::string::npos; at = out.find(enter, at + 1)) count++;
    return count;
}

bool waitStarts(Session& s, int count) {
    return bool(s.wait_for([&] { return desktopStarts(s) >= count && desktopReady(s); }, 10000, "the desktop"));
}

// The sample configuration, then an entry that runs `command` in C:\.
bool configure(const Home& h, const std::string& vcom, const std::string& command) {
    Session s;
    if (s.start(desktopLaunch(h, vcom, {"zq.bat"})) != 0) return false;
    if (!s.wait_text("Create sample configuration?", 10000)) return false;
    s.key("Enter");
    if (!s.wait_for([&] { return !s.screen().contains("Create sample"); }, 5000)) return false;
    s.key("Alt-L");
    if (!s.wait_text("Menu entries", 5000)) return false;
    s.type("ma");
    if (!s.wait_text("Select a program", 5000)) return false;
    s.key("Esc");
    if (!s.wait_text("CREATE A MENU ENTRY", 5000)) return false;
    s.type("Bench");
    s.key("Tab");
    s.type("C:\\");
    s.key("Tab");
    s.type(command);
    s.keys("Tab Enter");
    if (!s.wait_for([&] { return !s.screen().contains("CREATE A MENU ENTRY"); }, 5000)) return false;
    s.wait_quiet(100, 3000);
    s.key("F10");
    return s.wait_exit(5000).exited;
}

// Enter on the entry to the last byte of the desktop's next first frame;
// and to the first byte after it, the desktop giving the terminal back.
bool roundTrip(Session& s, std::vector<double>* out, std::vector<double>* handOff = nullptr) {
    s.wait_quiet(30, 3000);
    int before = desktopStarts(s);
    s.mark();
    if (!s.key("Enter")) return false;
    int64_t sent = s.last_send_ns();
    if (!waitStarts(s, before + 1)) return false;
    out->push_back(double(s.last_byte_ns() - sent) / nsPerMs);
    if (handOff != nullptr) handOff->push_back(double(s.first_byte_since_mark_ns() - sent) / nsPerMs);
    return true;
}

// A launch is measured after 30 ms without output, by when the machine's
// processors have gone idle; the parts are measured back to back as well
// as after the same quiet, like for like.
constexpr timespec quiet = {0, 30'000'000};

void measureVesk(const std::string& desktop, const std::string& vcom, int runs, int fillers, std::vector<double>* later,
                 std::vector<double>* first, std::vector<double>* startup, std::vector<double>* handOff,
                 std::vector<double>* startupAfterQuiet) {
    Home h = makeHome(desktop, fillers);
    if (!configure(h, vcom, "true")) {
        std::printf("failed: the desktop could not be set up\n");
        removeHome(h);
        return;
    }
    // Later launches: the desktop restarted by $vesk.bat launches again.
    {
        Session s;
        if (s.start(desktopLaunch(h, vcom, {"zq.bat"})) != 0 || !waitStarts(s, 1)) {
            std::printf("failed: the desktop did not start\n");
        } else {
            std::vector<double> ignored;
            roundTrip(s, &ignored);  // the first launch, which writes $zq.bat anew
            // Launches come seconds apart, when the home directory was
            // last changed a while ago: within two seconds of a change its
            // stamps cannot tell that it stayed the same, and every
            // listing of it is read again.
            timespec settle = {2, 100'000'000};
            nanosleep(&settle, nullptr);
            for (int i = 0; i < runs; i++)
                if (!roundTrip(s, later, handOff)) break;
        }
        s.key("F10");
        s.wait_exit(3000);
    }
    // First launches: the desktop started by zq.bat hands over.
    for (int i = 0; first != nullptr && i < runs / 4 + 1; i++) {
        Session s;
        if (s.start(desktopLaunch(h, vcom, {"zq.bat"})) != 0 || !waitStarts(s, 1)) break;
        if (i > 0 && !roundTrip(s, first)) break;
        s.key("F10");
        s.wait_exit(3000);
    }
    // The desktop's restart alone, back to back and after quiet.
    for (int pass = 0; pass < 2; pass++) {
        std::vector<double>* out = pass == 0 ? startup : startupAfterQuiet;
        for (int i = 0; out != nullptr && i <= runs; i++) {
            if (pass == 1) nanosleep(&quiet, nullptr);
            Session s;
            if (s.start(desktopLaunch(h, h.vesk + "/vesk.exe", {"-"})) != 0) break;
            if (!s.wait_for([&] { return desktopReady(s); }, 10000)) break;
            if (i > 0) out->push_back(double(s.last_byte_ns() - s.start_ns()) / nsPerMs);
            s.signal(SIGTERM);
            s.wait_exit(3000);
        }
    }
    removeHome(h);
}

// Starting the program and waiting for it, as the interpreter must.
void measureSpawn(const char* program, int runs, bool afterQuiet, std::vector<double>* out) {
    char* argv[] = {const_cast<char*>(program), nullptr};
    for (int i = 0; i <= runs; i++) {
        if (afterQuiet) nanosleep(&quiet, nullptr);
        int64_t start = nowNs();
        pid_t pid;
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return;
        int status;
        waitpid(pid, &status, 0);
        if (i > 0) out->push_back(double(nowNs() - start) / nsPerMs);
    }
}

// mc: a command typed on its command line, Enter to its panels back.
void measureMc(const std::string& mc, int runs, std::vector<double>* out) {
    char dir[] = "/tmp/vesk-launch-mc-XXXXXX";
    std::string root = mkdtemp(dir) ? dir : "/tmp";
    Session s;
    Launch l;
    l.program = mc;
    l.args = {"-u", "--nosubshell"};
    l.env = {"HOME=" + root, "SHELL=/bin/sh"};
    l.cwd = root;
    if (s.start(l) != 0 || !s.wait_for([&] {
            return s.screen().row_text(s.screen().rows() - 1).find("Quit") != std::string::npos;
        }, 10000)) {
        std::printf("skipped: %s did not start\n", mc.c_str());
        return;
    }
    int line = s.screen().rows() - 2;  // the command line
    for (int i = 0; i <= runs; i++) {
        s.wait_quiet(50, 3000);
        s.type("true");
        if (!s.wait_for([&] { return s.screen().row_text(line).find("true") != std::string::npos; }, 3000)) break;
        s.wait_quiet(30, 3000);
        s.key("Enter");
        int64_t sent = s.last_send_ns();
        if (!s.wait_for([&] { return s.screen().row_text(line).find("true") == std::string::npos; }, 5000)) break;
        s.wait_quiet(30, 3000);
        if (i > 0) out->push_back(double(s.last_byte_ns() - sent) / nsPerMs);
    }
    s.key("F10");
    s.wait_exit(2000);
    std::string cmd = "/bin/rm -rf '" + root + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string desktop = VESK_BENCH_DESKTOP, vcom = VESK_BENCH_VCOM, mc = "mc";
    int runs = 40;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--vesk" && i + 1 < argc) desktop = argv[++i];
        else if (a == "--vcom" && i + 1 < argc) vcom = argv[++i];
        else if (a == "--mc" && i + 1 < argc) mc = argv[++i];
        else if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else {
            std::printf("usage: vesk_bench_launch [--vesk PATH] [--vcom PATH] [--mc PATH|none] [--runs N]\n");
            return 2;
        }
    }
    std::vector<double> later, first, startup, spawn, mcTrip, handOff, laterLivedIn, startupLivedIn;
    std::vector<double> startupAfterQuiet, spawnAfterQuiet, startupLivedInAfterQuiet;
    measureVesk(desktop, vcom, runs, 0, &later, &first, &startup, &handOff, &startupAfterQuiet);
    measureVesk(desktop, vcom, runs, 400, &laterLivedIn, nullptr, &startupLivedIn, nullptr, &startupLivedInAfterQuiet);
    measureSpawn("/bin/true", runs * 5, false, &spawn);
    measureSpawn("/bin/true", runs, true, &spawnAfterQuiet);
    bool haveMc = mc != "none" && !vesk::pty::resolve_program(mc, vesk::pty::child_environment({})).empty();
    if (haveMc) measureMc(mc, runs, &mcTrip);
    else std::printf("skipped: %s not found\n", mc.c_str());

    print_figure("launch_ms", "vesk", "key=later", later, 3, true);
    print_figure("launch_ms", "vesk", "key=first", first, 3, true);
    print_figure("launch_ms", "vesk", "key=later_lived_in_home", laterLivedIn, 3, true);
    print_figure("handoff_ms", "vesk", "key=to_terminal_back", handOff, 3, true);
    print_figure("restart_ms", "vesk", "key=vesk_-", startup, 3, true);
    print_figure("restart_ms", "vesk", "key=vesk_-_lived_in_home", startupLivedIn, 3, true);
    print_figure("restart_ms", "vesk", "key=vesk_-_after_quiet", startupAfterQuiet, 3, true);
    print_figure("restart_ms", "vesk", "key=vesk_-_lived_in_home_after_quiet", startupLivedInAfterQuiet, 3, true);
    print_figure("spawn_ms", "exec", "key=true", spawn, 3, true);
    print_figure("spawn_ms", "exec", "key=true_after_quiet", spawnAfterQuiet, 3, true);
    if (haveMc) print_figure("launch_ms", "mc", "key=command_line", mcTrip, 3, true);
    double parts = summarize(startup).median + summarize(spawn).median;
    if (parts > 0 && !later.empty()) {
        std::printf("launch_ratio vesk parts_ms=%.3f later=%.2f first=%.2f (goal <= 1.20)\n", parts,
                    summarize(later).median / parts, first.empty() ? 0.0 : summarize(first).median / parts);
    }
    double quietParts = summarize(startupAfterQuiet).median + summarize(spawnAfterQuiet).median;
    if (quietParts > 0 && !later.empty())
        std::printf("launch_ratio vesk key=parts_after_quiet parts_ms=%.3f later=%.2f (goal <= 1.20)\n", quietParts,
                    summarize(later).median / quietParts);
    // The restart in the lived-in home reads that larger directory too.
    double livedInParts = summarize(startupLivedIn).median + summarize(spawn).median;
    if (livedInParts > 0 && !laterLivedIn.empty())
        std::printf("launch_ratio vesk key=lived_in_home parts_ms=%.3f later=%.2f (goal <= 1.20)\n", livedInParts,
                    summarize(laterLivedIn).median / livedInParts);
    double livedInQuietParts = summarize(startupLivedInAfterQuiet).median + summarize(spawnAfterQuiet).median;
    if (livedInQuietParts > 0 && !laterLivedIn.empty())
        std::printf("launch_ratio vesk key=lived_in_home_parts_after_quiet parts_ms=%.3f later=%.2f (goal <= 1.20)\n",
                    livedInQuietParts, summarize(laterLivedIn).median / livedInQuietParts);
    if (!mcTrip.empty() && !later.empty())
        std::printf("launch_vs_mc vesk ratio=%.2f\n", summarize(later).median / summarize(mcTrip).median);
    return 0;
}

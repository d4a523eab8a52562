// vesk_bench_filemgr: the file manager on large directories through an
// 80x25 pseudo-terminal, side by side with Midnight Commander
// (mc -u --nosubshell) entering the same directory in the same run.
// Figures: opening to the complete first frame under every sort key, a
// picker opened and opened again, the listing read again, a re-sort, the
// bytes of one cursor move, and peak memory. Prints one line per figure
// with the ratio to mc's; asserts nothing.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "bench/stats.h"
#include "tests/driver/launch_env.h"
#include "tests/driver/ptydriver.h"

namespace fs = std::filesystem;
using vesk::bench::print_figure;
using vesk::bench::summarize;
using vesk::pty::Launch;
using vesk::pty::Session;

namespace {

constexpr double nsPerMs = 1e6;

struct Options {
    std::string vesk = VESK_DEFAULT_DESKTOP;
    std::string mc = "mc";
    int runs = 5;
    int keyRuns = 20;
    bool large = true;  // the 100 000-file directories too
    bool onlyLong = false;  // only the one of long names
};

struct Scratch {
    std::string root;
    Scratch() {
        char tmpl[] = "/tmp/vesk-bench-fm-XXXXXX";
        root = mkdtemp(tmpl) ? tmpl : "/tmp/vesk-bench-fm";
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// count files of a few hundred bytes each; names 8.3 (f0000000.txt) or
// long ones that all get aliases (long file name 000000.text).
void makeDirectory(const std::string& dir, int count, bool longNames) {
    fs::create_directories(dir);
    char name[64];
    std::string body(300, 'x');
    for (int i = 0; i < count; ++i) {
        if (longNames) std::snprintf(name, sizeof name, "/long file name %06d.text", i);
        else std::snprintf(name, sizeof name, "/f%07d.txt", i);
        int fd = open((dir + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            (void)!write(fd, body.data(), static_cast<size_t>(i % 300));
            close(fd);
        }
    }
}

double peakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6);
    return 0;
}

void stop(Session& s) {
    s.signal(SIGTERM);
    s.wait_exit(2000);
}

// --- mc -----------------------------------------------------------------

Launch mcLaunch(const Options& o, const std::string& home, const std::string& dir) {
    Launch l;
    l.program = o.mc;
    l.args = {"-u", "--nosubshell"};
    l.env = {"HOME=" + home, "SHELL=/bin/sh"};
    l.cwd = dir;
    return l;
}

bool mcReady(const vesk::pty::Screen& s, const std::string& firstName) {
    return s.row_text(s.rows() - 1).find("Quit") != std::string::npos && s.contains(firstName);
}

struct Timed {
    std::vector<double> ms;
    std::vector<double> kilobytes;
};

Timed timeMcEnter(const Options& o, const std::string& home, const std::string& dir, const std::string& first) {
    Timed t;
    for (int run = 0; run <= o.runs; ++run) {
        Session s;
        if (s.start(mcLaunch(o, home, dir)) != 0) return t;
        if (!s.wait_for([&] { return mcReady(s.screen(), first); }, 30000, "mc") || !s.wait_quiet(50, 30000)) {
            std::printf("failed: mc did not show %s\n", dir.c_str());
            stop(s);
            return t;
        }
        if (run > 0) {  // the first run warms the caches for both
            t.ms.push_back(double(s.last_byte_ns() - s.start_ns()) / nsPerMs);
            t.kilobytes.push_back(peakKilobytes(s.pid()));
        }
        stop(s);
    }
    return t;
}

// --- the desktop ----------------------------------------------------------

struct Desk {
    std::string home;  // VESK and HOME: the listed directory is its C:
    std::string dir;
};

Launch veskLaunch(const Options& o, const Desk& d) {
    Launch l;
    l.program = o.vesk;
    l.env = {"VESK=" + d.dir, "HOME=" + d.home, "VESK_DRIVES=C=" + d.dir, "VESK_ESCDELAY=20"};
    l.cwd = d.dir;
    return l;
}

const std::regex listed("Selected: [0-9]+ file\\(s\\) from [0-9]+");
const std::regex clockShown("[0-9]{1,2}:[0-9]{2}:[0-9]{2} ?[ap]m");

bool fileManagerReady(const vesk::pty::Screen& s) {
    for (int r = 0; r < s.rows(); ++r)
        if (std::regex_search(s.row_text(r), listed)) return std::regex_search(s.row_text(s.rows() - 1), clockShown);
    return false;
}

bool keysThenQuiet(Session& s, const char* keys) {
    return s.keys(keys) && s.wait_quiet(200, 20000);
}

// A first start answers the sample question, makes the file manager
// window and zooms it; F10 keeps that in vesk.cfg.
bool prepareDesk(const Options& o, const Desk& d) {
    Session s;
    if (s.start(veskLaunch(o, d)) != 0) return false;
    if (!s.wait_text("sample configuration", 10000)) return false;
    if (!keysThenQuiet(s, "Right Enter")) return false;
    if (!keysThenQuiet(s, "Alt-l s")) return false;
    if (!keysThenQuiet(s, "f")) return false;
    if (!s.wait_for([&] { return fileManagerReady(s.screen()); }, 30000, "the file manager")) return false;
    if (!keysThenQuiet(s, "Alt-w z")) return false;
    s.key("F10");
    s.wait_exit(10000);
    return true;
}

std::string clockText(const vesk::pty::Screen& s) {
    std::smatch m;
    std::string bottom = s.row_text(s.rows() - 1);
    return std::regex_search(bottom, m, clockShown) ? m.str() : std::string();
}

// Letters of the Sort by menu: key, then order.
bool setSortMode(const Options& o, const Desk& d, int mode) {
    const char keyLetters[] = {'n', 'e', 's', 't'};
    Session s;
    if (s.start(veskLaunch(o, d)) != 0) return false;
    if (!s.wait_for([&] { return fileManagerReady(s.screen()); }, 30000, "the file manager")) return false;
    s.wait_quiet(100, 20000);
    std::string keys = std::string("Alt-f s ") + keyLetters[mode % 4] + (mode >= 4 ? " d" : " a");
    if (!keysThenQuiet(s, keys.c_str())) return false;
    s.key("F10");
    s.wait_exit(10000);
    return true;
}

Timed timeDeskOpen(const Options& o, const Desk& d) {
    Timed t;
    for (int run = 0; run <= o.runs; ++run) {
        Session s;
        if (s.start(veskLaunch(o, d)) != 0) return t;
        if (!s.wait_for([&] { return fileManagerReady(s.screen()); }, 30000, "the file manager") ||
            !s.wait_quiet(50, 30000)) {
            std::printf("failed: the file manager did not show %s\n", d.dir.c_str());
            stop(s);
            return t;
        }
        if (run > 0) {
            t.ms.push_back(double(s.last_byte_ns() - s.start_ns()) / nsPerMs);
            t.kilobytes.push_back(peakKilobytes(s.pid()));
        }
        stop(s);
    }
    return t;
}

// From the key sent to the last byte of what it drew; every key timed
// here changes the screen. A sample during which the clock ticked is
// taken again (after the key's opposite, `undo`, when there is one).
double timeKey(Session& s, const char* key, std::vector<double>* bytes = nullptr, const char* undo = nullptr) {
    for (int attempt = 0;; ++attempt) {
        s.wait_quiet(100, 20000);
        std::string before = clockText(s.screen());
        s.mark();
        s.key(key);
        int64_t sent = s.last_send_ns();
        if (!s.wait_output(20000)) return -1;
        s.wait_quiet(60, 20000);
        if (clockText(s.screen()) != before && attempt < 3 && undo != nullptr) {
            s.key(undo);
            continue;
        }
        if (bytes) bytes->push_back(double(s.bytes_since_mark()));
        return double(s.last_byte_ns() - sent) / nsPerMs;
    }
}

void printRatio(const char* metric, const char* key, const std::vector<double>& ours, double theirs, int decimals) {
    double median = summarize(ours).median;
    std::string extra = std::string("key=") + key;
    if (theirs > 0) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, " ratio_mc=%.2f", median / theirs);
        extra += ratio;
    }
    print_figure(metric, "vesk", extra, ours, decimals, true);
}

void scenario(const Options& o, const Scratch& scratch, const char* tag, int count, bool longNames, bool allModes,
              bool keyFigures) {
    Desk d{scratch.root + "/" + tag + "-home", scratch.root + "/" + tag};
    fs::create_directories(d.home);
    makeDirectory(d.dir, count, longNames);
    fs::create_directories(d.dir + "/sub");
    std::ofstream(d.dir + "/sub/one.txt") << "1";  // so that the Copy files picker can open
    // What mc shows of the first name (it cuts long ones to its column).
    std::string first = longNames ? "long fil~00.text" : "f0000000.txt";
    std::string mcHome = scratch.root + "/" + tag + "-mc-home";
    fs::create_directories(mcHome);
    Timed mc = timeMcEnter(o, mcHome, d.dir, first);
    double mcMs = summarize(mc.ms).median;
    print_figure("enter_ms", "mc", std::string("key=") + tag, mc.ms, 2, true);
    print_figure("peak_kb", "mc", std::string("key=") + tag, mc.kilobytes, 0, true);
    if (!prepareDesk(o, d)) {
        std::printf("failed: could not prepare the desktop for %s\n", tag);
        return;
    }
    for (int mode = 0; mode < (allModes ? 8 : 1); ++mode) {
        if (mode > 0 && !setSortMode(o, d, mode)) {
            std::printf("failed: sort mode %d\n", mode);
            return;
        }
        Timed t = timeDeskOpen(o, d);
        char key[48];
        std::snprintf(key, sizeof key, "%s,sort%d", tag, mode);
        printRatio("open_ms", key, t.ms, mcMs, 2);
        if (mode == 0) printRatio("peak_kb", tag, t.kilobytes, summarize(mc.kilobytes).median, 0);
    }
    if (allModes) setSortMode(o, d, 0);

    {
        Session s;
        if (s.start(veskLaunch(o, d)) != 0) return;
        if (!s.wait_for([&] { return fileManagerReady(s.screen()); }, 30000, "the file manager")) return;
        std::vector<double> reread, resort;
        keysThenQuiet(s, "Left");
        for (int run = 0; run < o.runs; ++run) {
            // SUB, then Backspace: the large directory, unchanged, again.
            timeKey(s, "Down");
            timeKey(s, "Enter");
            reread.push_back(timeKey(s, "Backspace"));
        }
        for (int run = 0; run < o.runs; ++run) {
            keysThenQuiet(s, "Alt-f s s");
            resort.push_back(timeKey(s, run % 2 ? "a" : "d"));
        }
        printRatio("reread_ms", tag, reread, mcMs, 2);
        printRatio("resort_ms", tag, resort, 0, 2);
        keysThenQuiet(s, "Alt-f s n a");
        if (keyFigures) {
            keysThenQuiet(s, "Right Right");
            std::vector<double> ours, theirs, ms;
            for (int run = 0; run < o.keyRuns; ++run)
                ms.push_back(timeKey(s, run % 2 ? "Up" : "Down", &ours, run % 2 ? "Down" : "Up"));
            print_figure("move_bytes", "vesk", std::string("key=") + tag, ours, 0, true);
            print_figure("move_ms", "vesk", std::string("key=") + tag, ms, 3, true);
            Session m;
            if (m.start(mcLaunch(o, mcHome, d.dir)) == 0 &&
                m.wait_for([&] { return mcReady(m.screen(), first); }, 30000, "mc")) {
                for (int run = 0; run < o.keyRuns; ++run) timeKey(m, run % 2 ? "Up" : "Down", &theirs);
                print_figure("move_bytes", "mc", std::string("key=") + tag, theirs, 0, true);
                stop(m);
            }
        }
        stop(s);
    }

    // The picker: the Copy picker lists the drive's root, this directory,
    // which the window (on C:\SUB) has read but never searched.
    {
        Session s;
        if (s.start(veskLaunch(o, d)) != 0) return;
        if (!s.wait_for([&] { return fileManagerReady(s.screen()); }, 30000, "the file manager")) return;
        keysThenQuiet(s, "Left Down Enter");
        s.key("F10");
        s.wait_exit(10000);
    }
    std::vector<double> picker, again;
    for (int run = 0; run < o.runs; ++run) {
        Session s;
        if (s.start(veskLaunch(o, d)) != 0) return;
        if (!s.wait_for([&] { return fileManagerReady(s.screen()); }, 30000, "the file manager")) return;
        picker.push_back(timeKey(s, "Alt-c"));
        timeKey(s, "Esc");
        again.push_back(timeKey(s, "Alt-c"));
        stop(s);
    }
    printRatio("picker_ms", tag, picker, mcMs, 2);
    printRatio("picker_again_ms", tag, again, mcMs, 2);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--small") o.large = false;
        else if (a == "--long") o.onlyLong = true;
        else if (a == "--runs" && i + 1 < argc) o.runs = std::atoi(argv[++i]);
        else if (a == "--vesk" && i + 1 < argc) o.vesk = argv[++i];
        else if (a == "--mc" && i + 1 < argc) o.mc = argv[++i];
        else {
            std::printf("usage: vesk_bench_filemgr [--small | --long] [--runs N] [--vesk PATH] [--mc PATH]\n");
            return 2;
        }
    }
    if (access(o.vesk.c_str(), X_OK) != 0) {
        std::printf("skipped: %s not found\n", o.vesk.c_str());
        return 0;
    }
    if (vesk::pty::resolve_program(o.mc, vesk::pty::child_environment(Launch{})).empty()) {
        std::printf("skipped: %s not found (apt-get install mc)\n", o.mc.c_str());
        return 0;
    }
    Scratch scratch;
    if (o.onlyLong) {
        scenario(o, scratch, "100k-long", 100000, true, false, false);
        return 0;
    }
    scenario(o, scratch, "10k", 10000, false, false, true);
    if (o.large) {
        scenario(o, scratch, "100k", 100000, false, true, false);
        scenario(o, scratch, "100k-long", 100000, true, false, false);
    }
    return 0;
}

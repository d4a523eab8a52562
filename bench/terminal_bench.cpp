// vesk_bench_terminal: the desktop through an 80x25 pseudo-terminal, as a
// user has it after accepting the sample configuration: start-up, the
// restart after a program ("vesk -"), bytes and key-to-screen latency per
// key, the round trip of launching a short command from a menu window and
// coming back, and how often it wakes while left alone. Midnight Commander
// is measured in the same run for comparison (start-up, keys, a command
// from its command line, idle wake-ups), and a byte-echoing program gives
// the floor. Prints one line per figure; asserts nothing.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "bench/vesk_home.h"
#include "tests/driver/launch_env.h"

namespace fs = std::filesystem;
using vesk::bench::Settings;
using vesk::bench::Target;
using vesk::pty::Launch;
using vesk::pty::Screen;

namespace {

struct Options {
    std::string vesk = VESK_DEFAULT_DESKTOP;
    std::string vcom = VESK_DEFAULT_VCOM;
    std::string mc = "mc";
    std::string echo = VESK_BENCH_ECHO;
    std::vector<std::string> vesk_keys{"Tab", "Alt-Down", "Alt-Up", "Alt-F", "Esc"};
    std::vector<std::string> vesk_cursor_keys{"Down", "Up"};
    std::vector<std::string> mc_keys{"Down", "Up"};
    std::vector<std::string> vesk_env;
    std::string only;
    Settings settings;
};

std::vector<std::string> split_commas(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        if (comma == std::string::npos) comma = s.size();
        if (comma > start) out.push_back(s.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

void usage() {
    std::printf(
        "usage: vesk_bench_terminal [options]\n"
        "  --vesk PATH          desktop binary (default %s)\n"
        "  --vcom PATH          the command interpreter (default %s)\n"
        "  --vesk-keys K,K,...  keys to time in the desktop (default Tab,Alt-Down,Alt-Up,Alt-F,Esc)\n"
        "  --vesk-cursor-keys K,K,...  keys to time in the menu window in front (default Down,Up)\n"
        "  --vesk-env NAME=VAL  extra environment for the desktop (repeatable)\n"
        "  --mc PATH            Midnight Commander, or 'none' (default mc)\n"
        "  --mc-keys K,K,...    keys to time in mc (default Down,Up)\n"
        "  --runs N             start-ups per program (default 20)\n"
        "  --key-runs N         passes over the key list (default 20)\n"
        "  --floor-runs N       echo round trips (default 1000)\n"
        "  --quiet-ms N         pause that ends a frame (default 50)\n"
        "  --idle-samples N     idle measurements per program (default 5)\n"
        "  --idle-ms N          length of each (default 2000)\n"
        "  --only floor|mc|vesk run one group\n",
        VESK_DEFAULT_DESKTOP, VESK_DEFAULT_VCOM);
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") return usage(), false;
        if (!(v = value())) return usage(), false;
        if (a == "--vesk") o.vesk = v;
        else if (a == "--vcom") o.vcom = v;
        else if (a == "--vesk-keys") o.vesk_keys = split_commas(v);
        else if (a == "--vesk-cursor-keys") o.vesk_cursor_keys = split_commas(v);
        else if (a == "--vesk-env") o.vesk_env.push_back(v);
        else if (a == "--mc") o.mc = v;
        else if (a == "--mc-keys") o.mc_keys = split_commas(v);
        else if (a == "--runs") o.settings.runs = std::atoi(v);
        else if (a == "--key-runs") o.settings.key_runs = std::atoi(v);
        else if (a == "--floor-runs") o.settings.floor_runs = std::atoi(v);
        else if (a == "--quiet-ms") o.settings.quiet_ms = std::atoi(v);
        else if (a == "--idle-samples") o.settings.idle_samples = std::atoi(v);
        else if (a == "--idle-ms") o.settings.idle_ms = std::atoi(v);
        else if (a == "--only") o.only = v;
        else return usage(), false;
    }
    return true;
}

// Temporary directories, removed when the bench ends.
struct Scratch {
    std::vector<std::string> dirs;
    std::string make(const char* tag) {
        std::string tmpl = std::string("/tmp/vesk-bench-") + tag + "-XXXXXX";
        if (!mkdtemp(tmpl.data())) return "/tmp";
        dirs.push_back(tmpl);
        return tmpl;
    }
    ~Scratch() {
        std::error_code ec;
        for (const std::string& d : dirs) fs::remove_all(d, ec);
    }
};

const std::regex clock_re("[0-9]{1,2}:[0-9]{2}:[0-9]{2} ?[ap]m", std::regex::icase);

bool vesk_ready(const Screen& s) {
    std::string top = s.row_text(0), bottom = s.row_text(s.rows() - 1);
    return top.find("File") != std::string::npos && top.find("Help") != std::string::npos &&
           bottom.find("Line =") != std::string::npos && std::regex_search(bottom, clock_re);
}

std::string vesk_clock(const Screen& s) {
    std::smatch m;
    std::string bottom = s.row_text(s.rows() - 1);
    return std::regex_search(bottom, m, clock_re) ? m.str() : std::string();
}

// True once each time the file has grown since the last time it said so.
std::function<bool()> file_grows(const std::string& path) {
    auto size = [path] {
        std::error_code ec;
        uintmax_t n = fs::file_size(path, ec);
        return ec ? uintmax_t(0) : n;
    };
    auto last = std::make_shared<uintmax_t>(size());
    return [size, last] {
        uintmax_t now = size();
        if (now <= *last) return false;
        *last = now;
        return true;
    };
}

// Median idle wake-ups per second of each program measured, -1 unmeasured.
double idle_wakeups_mc = -1, idle_wakeups_vesk = -1;

void run_target(const Target& t, const Settings& set, bool keys, bool roundtrip, double* idle = nullptr) {
    if (!vesk::bench::measure_startup(t, set)) return;
    if (keys && !t.keys.empty()) vesk::bench::measure_keys(t, set);
    if (roundtrip) vesk::bench::measure_roundtrip(t, set);
    if (idle != nullptr && !vesk::bench::measure_idle(t, set, idle)) *idle = -1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    Scratch scratch;
    auto wanted = [&](const char* group) { return o.only.empty() || o.only == group; };

    if (wanted("floor")) {
        Target floor;
        floor.name = "floor";
        floor.launch = [&] {
            Launch l;
            l.program = o.echo;
            return l;
        };
        floor.ready = [](const Screen& s) { return s.contains("ready"); };
        run_target(floor, o.settings, false, true);
    }

    if (wanted("mc")) {
        if (o.mc == "none" || vesk::pty::resolve_program(o.mc, vesk::pty::child_environment({})).empty()) {
            std::printf("skipped: %s not found\n", o.mc.c_str());
        } else {
            std::string home = scratch.make("mc-home"), work = scratch.make("mc-work");
            for (int i = 0; i < 12; ++i) std::ofstream(work + "/file" + std::to_string(i) + ".txt") << i;
            Target mc;
            mc.name = "mc";
            mc.launch = [&, home, work] {
                Launch l;
                l.program = o.mc;
                l.args = {"-u", "--nosubshell"};
                l.env = {"HOME=" + home, "SHELL=/bin/sh"};
                l.cwd = work;
                return l;
            };
            mc.ready = [](const Screen& s) { return s.row_text(s.rows() - 1).find("Quit") != std::string::npos; };
            mc.keys = o.mc_keys;
            run_target(mc, o.settings, true, false, &idle_wakeups_mc);
            // A command typed on its command line, run, and the panels back.
            vesk::bench::measure_cycle(mc, o.settings, {"echo x>>ran.txt", "Enter", file_grows(work + "/ran.txt")});
        }
    }

    if (wanted("vesk")) {
        vesk::bench::VeskHome h{scratch.make("vesk-root"), scratch.make("vesk-home"), "", ""};
        std::string error;
        if (access(o.vesk.c_str(), X_OK) != 0 || access(o.vcom.c_str(), X_OK) != 0) {
            std::printf("skipped: %s or %s not found\n", o.vesk.c_str(), o.vcom.c_str());
        } else if (!vesk::bench::prepare_vesk_home(o.vesk, o.vcom, h, &error)) {
            std::printf("failed: vesk: %s\n", error.c_str());
        } else {
            auto desktop = [&](const char* name, std::vector<std::string> args, const std::string& cwd) {
                Target t;
                t.name = name;
                t.launch = [&o, h, args, cwd] {
                    Launch l;
                    l.program = h.desktop;
                    l.args = args;
                    l.env = vesk::bench::vesk_environment(h);
                    l.env.insert(l.env.end(), o.vesk_env.begin(), o.vesk_env.end());
                    l.cwd = cwd;
                    return l;
                };
                t.ready = vesk_ready;
                t.ticking = vesk_clock;
                t.keys = o.vesk_keys;
                return t;
            };
            // Started from a shell in the user's directory, and restarted by
            // $vesk.bat in its home directory after a program.
            Target vesk = desktop("vesk", {}, h.home);
            Target restart = desktop("vesk-", {"-"}, h.root);
            vesk::bench::measure_startup(vesk, o.settings);
            vesk::bench::measure_startup(restart, o.settings);
            // Enter on the selected entry: $zq.bat, vcom, the command,
            // $vesk.bat, "vesk -" and its first frame.
            vesk::bench::measure_cycle(vesk, o.settings, {"", "Enter", file_grows(h.root + "/ran.txt")});
            // Left alone with the sample desktop up.
            if (!vesk::bench::measure_idle(vesk, o.settings, &idle_wakeups_vesk)) idle_wakeups_vesk = -1;
            // Cursor keys in a menu window, as mc's cursor keys in its
            // panel: the Programs window, where the entry was added, is
            // the focused one but lies outside the viewport; a round of
            // Tab through the sample's four windows brings it in view.
            Target cursor = vesk;
            cursor.keys = o.vesk_cursor_keys;
            cursor.prelude = {"Tab", "Tab", "Tab", "Tab"};
            vesk::bench::measure_keys(cursor, o.settings);
            // Last: the keys change which window is in front.
            vesk::bench::measure_keys(vesk, o.settings);
        }
    }
    if (idle_wakeups_mc >= 0 && idle_wakeups_vesk >= 0) {
        // mc sleeps until input and draws no clock; the desktop wakes for
        // its clock's seconds. The ratio needs a peer that wakes at all.
        if (idle_wakeups_mc > 0)
            std::printf("idle_wakeups_ratio vesk/mc median=%.2f n=1\n", idle_wakeups_vesk / idle_wakeups_mc);
        else
            std::printf("idle_wakeups_excess vesk-mc median=%.2f n=1\n", idle_wakeups_vesk - idle_wakeups_mc);
    }
    return 0;
}

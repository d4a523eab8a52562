// vesk_bench_vcom: how long the command interpreter stand-in takes to go
// from one program's end to the next program's start in the desktop's
// batch-file cycle ($zq.bat -> program -> $vesk.bat -> "vesk -" -> ...),
// with and without a terminal, against the floor of starting the same
// program straight after it ended. Prints one line per figure; asserts
// nothing.
//
// The same binary plays the desktop (run as vesk.exe: it writes $zq.bat as
// the desktop does, and stuffs "$zq" on its first start) and the launched
// program (run as prog.exe); both log monotonic times at the start of main
// and just before they end.
#include <fcntl.h>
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
#include "tests/driver/ptydriver.h"

extern char** environ;

namespace {

int64_t nowNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void logEvent(char role, char what) {
    const char* log = std::getenv("BENCH_LOG");
    if (log == nullptr) return;
    char line[64];
    int n = std::snprintf(line, sizeof line, "%c %c %lld\n", role, what, static_cast<long long>(nowNs()));
    int fd = open(log, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0) return;
    ssize_t ignored = write(fd, line, static_cast<size_t>(n));
    (void)ignored;
    close(fd);
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The desktop's side of a launch: its home directory is where it lives.
int actDesktop(const char* self) {
    logEvent('D', 'S');
    std::string dir = self;
    dir = dir.substr(0, dir.rfind('/'));
    if (chdir(dir.c_str()) != 0) return 1;
    int cycles = std::atoi(std::getenv("BENCH_CYCLES") ? std::getenv("BENCH_CYCLES") : "10");
    int count = 0;
    {
        std::ifstream in("count");
        in >> count;
    }
    count++;
    writeFile("count", std::to_string(count));
    const char* pc = std::getenv("VESK_PC");
    if (pc != nullptr) writeFile(std::string(pc) + "/curdir", "C:\\VESK\n");
    if (count > cycles) {
        writeFile("$zq.bat", "@echo off\r\nC:\r\ncd \\\r\n");
    } else {
        std::string first = count == 1 ? "cls\r\n" : "";
        writeFile("$zq.bat", "@echo off\r\n" + first + "C:\r\ncd \\VESK\r\ncall prog.exe\r\nC:\r\ncd \\VESK\r\n$vesk.bat\r\n");
    }
    if (count == 1) {
        writeFile("$vesk.bat", "@echo off\r\nvesk -\r\n$zq.bat\r\n");
        if (pc != nullptr) writeFile(std::string(pc) + "/keybuf", std::string("$\0z\0q\0\r\0", 8));
    }
    // The word that this process ended for its batch to run.
    if (pc != nullptr) writeFile(std::string(pc) + "/launch", std::to_string(getpid()) + " run\n");
    logEvent('D', 'E');
    return 0;
}

struct Tree {
    std::string root, home, vesk, pc, log;
};

Tree makeTree(const std::string& self, int cycles) {
    char dir[] = "/tmp/vcom-bench-XXXXXX";
    Tree t;
    t.root = mkdtemp(dir) ? dir : "/tmp";
    t.home = t.root + "/home";
    t.vesk = t.home + "/vesk";
    t.pc = t.root + "/pc";
    t.log = t.root + "/log.txt";
    mkdir(t.home.c_str(), 0755);
    mkdir(t.vesk.c_str(), 0755);
    mkdir(t.pc.c_str(), 0755);
    if (symlink(self.c_str(), (t.vesk + "/vesk.exe").c_str()) != 0 ||
        symlink(self.c_str(), (t.vesk + "/prog.exe").c_str()) != 0)
        std::fprintf(stderr, "cannot link %s\n", self.c_str());
    writeFile(t.home + "/zq.bat", "@echo off\r\nC:\\VESK\\VESK.EXE\r\n");
    setenv("BENCH_CYCLES", std::to_string(cycles).c_str(), 1);
    return t;
}

void removeTree(const Tree& t) {
    std::string cmd = "/bin/rm -rf '" + t.root + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
}

struct Event {
    char role, what;
    int64_t ns;
};

std::vector<Event> readLog(const std::string& path) {
    std::vector<Event> events;
    std::ifstream in(path);
    char role, what;
    long long ns;
    while (in >> role >> what >> ns) events.push_back({role, what, ns});
    return events;
}

// Gaps from an end to the next start, by the roles on either side (the
// first start-up is left out: it pays for cold caches).
void gaps(const std::vector<Event>& events, char from, char to, std::vector<double>* out) {
    for (size_t i = 2; i + 1 < events.size(); i++)
        if (events[i].what == 'E' && events[i].role == from && events[i + 1].what == 'S' && events[i + 1].role == to)
            out->push_back(static_cast<double>(events[i + 1].ns - events[i].ns) / 1e6);
}

std::vector<std::string> benchEnvironment(const Tree& t) {
    return {"HOME=" + t.home, "VESK_PC=" + t.pc, "BENCH_LOG=" + t.log, "BENCH_CYCLES=" + std::string(std::getenv("BENCH_CYCLES"))};
}

bool runPlain(const std::string& vcom, const Tree& t) {
    std::vector<std::string> env = benchEnvironment(t);
    for (char** e = environ; *e; e++) {
        bool replaced = false;
        for (const std::string& b : benchEnvironment(t))
            replaced = replaced || std::strncmp(*e, b.c_str(), b.find('=') + 1) == 0;
        if (!replaced) env.push_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string zq = "zq.bat";
    char* argv[] = {const_cast<char*>(vcom.c_str()), zq.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, t.home.c_str());
    pid_t pid;
    int rc = posix_spawn(&pid, vcom.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool runOnPty(const std::string& vcom, const Tree& t) {
    vesk::pty::Session s;
    vesk::pty::Launch l;
    l.program = vcom;
    l.args = {"zq.bat"};
    l.env = benchEnvironment(t);
    l.cwd = t.home;
    if (s.start(l) != 0) {
        std::printf("failed: %s\n", s.error().c_str());
        return false;
    }
    vesk::pty::ExitStatus status = s.wait_exit(120000);
    return status.exited && status.code == 0;
}

// The floor: the same program started again right after it ended, by a
// plain fork and exec.
void runFloor(const Tree& t, int runs) {
    std::string prog = t.vesk + "/prog.exe";
    setenv("BENCH_LOG", t.log.c_str(), 1);
    char* argv[] = {prog.data(), nullptr};
    for (int i = 0; i < runs; i++) {
        pid_t pid;
        if (posix_spawn(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return;
        int status;
        waitpid(pid, &status, 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* base = std::strrchr(argv[0], '/');
    base = base ? base + 1 : argv[0];
    if (std::strcmp(base, "vesk.exe") == 0) return actDesktop(argv[0]);
    if (std::strcmp(base, "prog.exe") == 0) {
        logEvent('P', 'S');
        logEvent('P', 'E');
        return 0;
    }
    std::string vcom = VESK_BENCH_VCOM;
    int cycles = 200;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--vcom") == 0 && i + 1 < argc) vcom = argv[++i];
        else if (std::strcmp(argv[i], "--cycles") == 0 && i + 1 < argc) cycles = std::atoi(argv[++i]);
        else {
            std::printf("usage: vesk_bench_vcom [--vcom PATH] [--cycles N]\n");
            return 2;
        }
    }
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    self[n] = 0;

    struct Mode {
        const char* name;
        bool (*run)(const std::string&, const Tree&);
    };
    const Mode modes[] = {{"pty", runOnPty}, {"plain", runPlain}};
    for (const Mode& m : modes) {
        Tree t = makeTree(self, cycles);
        int64_t start = nowNs();
        bool ok = m.run(vcom, t);
        double totalMs = static_cast<double>(nowNs() - start) / 1e6;
        std::vector<Event> events = readLog(t.log);
        removeTree(t);
        if (!ok) {
            std::printf("failed: vcom did not finish the %s cycle\n", m.name);
            continue;
        }
        std::vector<double> toDesktop, toProgram;
        gaps(events, 'P', 'D', &toDesktop);
        gaps(events, 'D', 'P', &toProgram);
        vesk::bench::print_figure(std::string("handoff_") + m.name + "_ms", "vcom", "key=to_desktop", toDesktop, 3, true);
        vesk::bench::print_figure(std::string("handoff_") + m.name + "_ms", "vcom", "key=to_program", toProgram, 3, true);
        std::printf("cycle_%s_ms vcom per_cycle=%.3f n=%d\n", m.name, totalMs / cycles, cycles);
    }
    Tree t = makeTree(self, cycles);
    runFloor(t, cycles + 2);
    std::vector<double> floor;
    gaps(readLog(t.log), 'P', 'P', &floor);
    removeTree(t);
    vesk::bench::print_figure("handoff_floor_ms", "exec", "key=restart", floor, 3, true);
    return 0;
}

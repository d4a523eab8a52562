// vesk_bench_filemgr_ops: the file manager's work in-process on the
// headless PC, side by side in one run with the host's own tools: listing
// a directory of 100 000 files (read once, then again), Copy dir of a
// 500 MB tree of 2 000 files against cp -r, Usage and Room of a 100 000-file
// tree against du -s. Prints one line per figure with the ratio; asserts
// nothing.
#include "console/console.h"
#include "desktop/core/desktop_settings.h"
#include "desktop/core/desktop_state.h"
#include "desktop/filemgr/drives.h"
#include "desktop/filemgr/file_list.h"
#include "desktop/filemgr/tree_walk.h"
#include "desktop/program/dialog_hooks.h"
#include "platform/dos/dos.h"
#include "platform/pc/pc.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/stats.h"

namespace fs = std::filesystem;
using vesk::bench::print_figure;
using vesk::bench::summarize;

namespace {

// Calls the file manager's own routines inside this process and sets their times against shell
// commands. main runs up to three jobs, which build their files under one Scratch directory unless
// a listing directory is given. Within a job each run powers the PC up with startPc, which maps
// host directories to C: and D:, times the calls and shuts down with stopPc, so that no run
// inherits the PC state of the one before. Times are milliseconds from a steady clock, which
// changes of the system time do not disturb; a failed command or walk is recorded as -1.
double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Scratch {
    std::string root;
    Scratch() {
        char tmpl[] = "/tmp/vesk-bench-ops-XXXXXX";
        root = mkdtemp(tmpl) ? tmpl : "/tmp/vesk-bench-ops";
    }
    ~Scratch() {
        // With an error code remove_all reports failure instead of throwing, which would end the
        // program from a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Fills a file from one shared block of 1 MiB: 250000 bytes go out in one write, 2.5 MiB in three.
// Size 0 leaves an empty file. A failed write ends the loop and leaves the file short.
void writeFile(const std::string& path, size_t size) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    static std::vector<char> block(1 << 20, 'v');
    while (size > 0) {
        size_t piece = size < block.size() ? size : block.size();
        if (write(fd, block.data(), piece) != static_cast<ssize_t>(piece)) break;
        size -= piece;
    }
    close(fd);
}

// Runs a host command line (through /bin/sh, ours to write) and times it.
double timeCommand(const std::string& command) {
    double start = nowMs();
    int rc = std::system(command.c_str());
    double took = nowMs() - start;
    // The time includes starting the shell. A nonzero exit gives -1, so an aborted command does
    // not look like a fast one.
    return rc == 0 ? took : -1;
}

bool startPc(const std::string& driveC, const std::string& driveD) {
    // Gives for example C=/tmp/a;D=/tmp/b;Z= and replaces the value of the previous run, since the
    // last argument of setenv is 1.
    std::string drives = "C=" + driveC + ";D=" + driveD + ";Z=";
    setenv("VESK_DRIVES", drives.c_str(), 1);
    setenv("VESK_ADAPTER", "vga", 1);
    char error[200];
    if (pcPowerOn(error, sizeof error) != 0 || dosInit(error, sizeof error) != 0) return false;
    if (reserveDesktopMemory() != 0) return false;
    std::strcpy(HomeDirectory, "C:\\");
    if (pcStart(pcBackendHeadless, error, sizeof error) != 0) return false;
    if (startConsole(desktopConsole, error, sizeof error) != 0) return false;
    installDialogHooks();
    setVideoMode(13, false);
    // Drives count from 0 here, so 2 is C:. The call to dosDiskFree in usage counts from 1, where
    // C: is 3.
    dosSetDrive(2);
    dosChangeDir("\\");
    detectDrives();
    return true;
}

void stopPc() {
    stopConsole();
    pcPowerOff();
    (void)!chdir("/");  // the scratch directories go away under it
}

// Prints our figures with our median over theirs, so below 1 means faster than the host's tool: 50
// ms against 200 ms gives 0.25. Without a positive time to compare with, the ratio is left out.
void ratioFigure(const char* metric, const char* key, const std::vector<double>& ours, double theirs) {
    std::string extra = std::string("key=") + key;
    if (theirs > 0) {
        char ratio[48];
        std::snprintf(ratio, sizeof ratio, " ratio=%.2f", summarize(ours).median / theirs);
        extra += ratio;
    }
    print_figure(metric, "vesk", extra, ours, 2, true);
}

// An existing directory (given) is listed as it is and kept.
void listing(const Scratch& s, int runs, const std::string& given, int sortMode) {
    std::string dir = given.empty() ? s.root + "/list" : given;
    if (given.empty()) {
        fs::create_directories(dir);
        for (int i = 0; i < 100000; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/f%07d.txt", i);
            writeFile(dir + name, static_cast<size_t>(i % 300));
        }
    }
    std::vector<double> first, again, resort;
    for (int run = 0; run < runs; ++run) {
        if (!startPc(dir, s.root)) return;
        // Set in each run and before the clock starts, because the re-sort below leaves another
        // mode behind.
        Settings->fileSortMode = static_cast<int16_t>(sortMode);
        double t0 = nowMs();
        listDirectory("C:\\");
        double t1 = nowMs();
        // The same directory on the same PC, now that it has been listed once; the difference to
        // the first time is what the figure "again" shows.
        listDirectory("C:\\");
        double t2 = nowMs();
        Settings->fileSortMode = sortBySize + sortDescending;
        resortFiles();
        double t3 = nowMs();
        first.push_back(t1 - t0);
        again.push_back(t2 - t1);
        resort.push_back(t3 - t2);
        stopPc();
    }
    print_figure("list_ms", "vesk", "key=100k,first", first, 2, true);
    print_figure("list_ms", "vesk", "key=100k,again", again, 2, true);
    print_figure("resort_ms", "vesk", "key=100k", resort, 2, true);
    if (given.empty()) fs::remove_all(dir);
}

void copyTree(const Scratch& s, int runs, bool withPeer) {
    std::string source = s.root + "/tree";
    // 20 directories of 100 files of 250000 bytes make 500000000 bytes, the total that the check
    // after the copy expects. The numbers must change together.
    for (int d = 0; d < 20; ++d) {
        std::string sub = source + "/dir" + std::to_string(d);
        fs::create_directories(sub);
        for (int f = 0; f < 100; ++f) writeFile(sub + "/f" + std::to_string(f) + ".bin", 250000);
    }
    std::vector<double> ours, theirs;
    for (int run = 0; run < runs; ++run) {
        std::string target = s.root + "/copies";
        fs::remove_all(target);
        fs::create_directories(target);
        if (withPeer) theirs.push_back(timeCommand("cp -r '" + source + "' '" + target + "/cp'"));
        // Emptied once more after cp, so that both copies start with an empty target and cp's
        // files are not counted as ours.
        fs::remove_all(target);
        fs::create_directories(target);
        if (!startPc(source, target)) return;
        double t0 = nowMs();
        // Making the top directory belongs to the work being timed, as cp -r makes its own too.
        dosMakeDir("D:\\TREE");
        startTreeCopy("C:\\", "D:\\TREE");
        int outcome = runWalk(walkCopy);
        double took = nowMs() - t0;
        stopPc();
        // Counts on the host what really arrived, after the clock has stopped. A walk that reports
        // completion with a different total is turned into a failure.
        uintmax_t copied = 0;
        for (const auto& entry : fs::recursive_directory_iterator(target))
            if (entry.is_regular_file()) copied += entry.file_size();
        if (copied != 500000000u) {
            std::printf("failed: copy dir copied %ju bytes\n", copied);
            outcome = walkFailed;
        }
        ours.push_back(outcome == walkCompleted ? took : -1);
        fs::remove_all(target);
    }
    double cp = summarize(theirs).median;
    print_figure("copydir_ms", "cp", "key=500MB", theirs, 2, true);
    // Throughput relative to cp: its time over ours.
    std::vector<double> ourMs = ours;
    std::string extra = "key=500MB";
    char ratio[64];
    // The other way round from ratioFigure: cp's time over ours, so above 1 means faster than cp.
    // 400 ms for cp and 200 ms for the desktop give 2.00.
    std::snprintf(ratio, sizeof ratio, " throughput_vs_cp=%.2f", cp / summarize(ourMs).median);
    print_figure("copydir_ms", "vesk", extra + ratio, ours, 2, true);
    fs::remove_all(source);
}

void usage(const Scratch& s, int runs) {
    std::string tree = s.root + "/usage";
    // 100 directories of 1000 files, 0 to 499 bytes each.
    for (int d = 0; d < 100; ++d) {
        std::string sub = tree + "/d" + std::to_string(d);
        fs::create_directories(sub);
        for (int f = 0; f < 1000; ++f) writeFile(sub + "/f" + std::to_string(f) + ".txt", static_cast<size_t>(f % 500));
    }
    std::vector<double> ours, room, theirs;
    for (int run = 0; run < runs; ++run) {
        theirs.push_back(timeCommand("du -s '" + tree + "' >/dev/null"));
        if (!startPc(tree, s.root)) return;
        double t0 = nowMs();
        startWalk("C:\\");
        // startWalk sets the root and runWalk does the counting, so both lie between t0 and t1.
        int outcome = runWalk(walkCount);
        double t1 = nowMs();
        DosDiskFree figures;
        dosDiskFree(3, &figures);
        double t2 = nowMs();
        stopPc();
        // A walk that did not complete is recorded as -1, whatever time it took.
        ours.push_back(outcome == walkCompleted ? t1 - t0 : -1);
        room.push_back(t2 - t1);
    }
    double du = summarize(theirs).median;
    print_figure("usage_ms", "du", "key=100k", theirs, 2, true);
    ratioFigure("usage_ms", "100k", ours, du);
    // Room is set against du as well, so both figures share one yardstick.
    ratioFigure("room_ms", "100k", room, du);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::string only;
    std::string listed;
    int sortMode = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
        else if (std::strcmp(argv[i], "--list") == 0 && i + 1 < argc) listed = argv[++i];
        else if (std::strcmp(argv[i], "--sort") == 0 && i + 1 < argc) sortMode = std::atoi(argv[++i]);
        else {
            std::printf("usage: vesk_bench_filemgr_ops [--runs N] [--only list|copy|copy-alone|usage] [--list DIR] [--sort MODE]\n");
            return 2;
        }
    }
    // Made after the options are read, so a usage error returns without creating a directory.
    Scratch scratch;
    if (only.empty() || only == "list") listing(scratch, runs, listed, sortMode);
    // copy-alone runs the same job without cp beside it.
    if (only.empty() || only == "copy" || only == "copy-alone") copyTree(scratch, runs, only != "copy-alone");
    if (only.empty() || only == "usage") usage(scratch, runs);
    return 0;
}

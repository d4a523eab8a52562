// vesk_bench_editor: the editor window against vim (vim -u NONE -N) and
// nano on the same 1, 10 and 50 MB files, each program in an 80x25
// pseudo-terminal: the first complete frame with the file, the end of the
// text, a string found on the last line and in the middle, a character
// typed in the middle, saving (with cp of the same file beside it), and
// the peak resident memory. Prints one line per figure; asserts nothing.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/stats.h"
#include "tests/driver/clock.h"
#include "tests/driver/ptydriver.h"

namespace fs = std::filesystem;
using vesk::bench::print_figure;
using vesk::pty::Launch;
using vesk::pty::Session;

namespace {

// Drives real programs through pseudo-terminals and clocks them by what appears on their screens.
// main makes a scratch directory, takes the desktop's memory without a file as a baseline, then
// goes through the sizes: measureProgram per program, measureCopy after them. What differs between
// the editors sits in a Program, a set of callbacks and keys, so one measuring routine serves
// vesk, vim and nano. Most figures come from timed, which pairs the send time of the last key with
// the moment a screen condition holds. That condition must be false before the key goes out, so
// the steps between samples first bring the screen back.
constexpr double nsPerMs = 1e6;
constexpr int timeoutMs = 30000;

// The sizes are in millions of bytes. openRuns counts starts of a program, and the last of them
// also supplies the movement, search, typing, save and memory figures. keyRuns is the number of
// characters typed in that run.
struct Options {
    std::string vesk = VESK_DEFAULT_DESKTOP;
    std::vector<int> sizesMb{1, 10, 50};
    int openRuns = 5;
    int keyRuns = 10;
    std::string only;  // vesk, vim or nano
};

// Lines of about 64 bytes with CR LF ends; markers at the start, in the
// middle and on the last line.
void writeSample(const std::string& path, int megabytes) {
    std::ofstream out(path, std::ios::binary);
    // Decimal megabytes, and the file ends a little below them: the loop stops within 200 bytes of
    // the target and the two lines outside it are not counted in written. For 1 MB the loop writes
    // 999822 bytes, and the first and last lines add 34 and 29, which makes 999885.
    const long target = static_cast<long>(megabytes) * 1000 * 1000;
    long written = 0;
    long middle = target / 2;
    bool middleDone = false;
    out << "FIRST LINE of the benchmark file\r\n";
    char line[128];
    for (long n = 0; written < target - 200; n++) {
        int len;
        if (!middleDone && written >= middle) {
            len = std::snprintf(line, sizeof line, "MIDDLE_OF_THE_FILE marker line\r\n");
            middleDone = true;
        } else {
            len = std::snprintf(line, sizeof line, "line %09ld abcdefghijklmnopqrstuvwxyz 0123456789 filler\r\n", n);
        }
        out.write(line, len);
        written += len;
    }
    out << "NEEDLE_AT_THE_END last line\r\n";
}

// Reads the kernel's high-water mark of resident memory, in units of 1024 bytes. The process must
// still be running, because its status entry goes away with it. Gives -1 when the entry cannot be
// opened or has no such field.
long peakResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = -1;
    while (in >> key) {
        if (key == "VmHWM:") {
            in >> value;
            return value;
        }
    }
    return -1;
}

// Sends the final key of an action and waits until `done` holds: the time
// from the write of the key to the frame that shows it.
double timed(Session& s, const std::function<void()>& send, const std::function<bool()>& done) {
    // Output still arriving from the previous action would otherwise fall into this measurement.
    s.wait_quiet(40, 5000);
    send();
    // Read right after send, so when send writes several keys the clock starts at the last one.
    int64_t sent = s.last_send_ns();
    // -1 marks a frame that did not come within timeoutMs.
    if (!s.wait_for(done, timeoutMs, "the frame")) return -1;
    return double(vesk::pty::now_ns() - sent) / nsPerMs;
}

// How one editor is driven. Actions are split into an untimed prefix and one final key, so that
// opening a prompt and typing into it stay out of the figure. The file reaches launch as a bare
// name, valid because launch also sets the working directory to the one that holds it.
struct Program {
    std::string name;
    std::function<Launch(const std::string& dir, const std::string& file)> launch;
    std::function<void(Session&)> toStart;  // back to the first line (untimed)
    std::string endKey;                     // to the end of the text
    std::function<void(Session&, const char* text)> findPrefix;  // everything but the final Enter
    std::function<void(Session&)> beforeTyping;                  // vim's insert mode
    std::function<void(Session&)> afterTyping;
    // Whatever must be on the screen before saveKey completes the save; empty where one key does
    // it.
    std::function<void(Session&)> savePrefix;
    std::string saveKey;
    // Judged from the screen alone. It ends the timing of a save, and its turning false again
    // shows that a later change has registered.
    std::function<bool(const Session&)> saved;
    std::function<void(Session&)> quit;  // without saving
};

bool screenHas(const Session& s, const char* text) { return s.screen().contains(text); }

// Counts the typed letters on a row, so that the k-th keystroke can be told from the ones before
// it.
int countIn(const std::string& row, char c) {
    int n = 0;
    for (char ch : row) n += ch == c;
    return n;
}

Program vimProgram() {
    Program p;
    p.name = "vim";
    p.launch = [](const std::string& dir, const std::string& file) {
        Launch l;
        l.program = "vim";
        // -u NONE skips the user's vimrc and -N turns off vi compatibility, so personal settings
        // do not enter the figures.
        l.args = {"-u", "NONE", "-N", file};
        l.env = {"HOME=" + dir};
        l.cwd = dir;
        return l;
    };
    p.toStart = [](Session& s) { s.type("gg"); };
    p.endKey = "G";
    p.findPrefix = [](Session& s, const char* text) { s.type(std::string("/") + text); };
    p.beforeTyping = [](Session& s) { s.type("i"); };
    p.afterTyping = [](Session& s) { s.key("Esc"); };
    p.savePrefix = [](Session& s) { s.type(":w"); };
    p.saveKey = "Enter";
    // vim reports a finished write on the bottom row, which is rows() - 1 because rows count from
    // 0.
    p.saved = [](const Session& s) { return s.screen().row_text(s.screen().rows() - 1).find("written") != std::string::npos; };
    p.quit = [](Session& s) {
        // Esc first, so that the colon starts a command even if vim was left in insert mode.
        s.key("Esc");
        s.type(":q!\n");
    };
    return p;
}

Program nanoProgram() {
    Program p;
    p.name = "nano";
    p.launch = [](const std::string& dir, const std::string& file) {
        Launch l;
        l.program = "nano";
        l.args = {file};
        l.env = {"HOME=" + dir};
        l.cwd = dir;
        return l;
    };
    p.toStart = [](Session& s) { s.key("Alt-\\"); };
    p.endKey = "Alt-/";
    p.findPrefix = [](Session& s, const char* text) {
        s.key("C-w");
        // The prompt must be up before the text is sent, or the letters could land in the file
        // instead.
        s.wait_text("Search", 5000);
        s.type(text);
    };
    p.beforeTyping = [](Session&) {};
    p.afterTyping = [](Session&) {};
    p.savePrefix = [](Session& s) {
        s.key("C-o");
        s.wait_text("File Name to Write", 5000);
    };
    p.saveKey = "Enter";
    p.saved = [](const Session& s) { return s.screen().contains("Wrote"); };
    p.quit = [](Session& s) {
        s.key("C-x");
        // Answers the question about saving a changed buffer. In runs without typing nano has
        // nothing to ask and C-x alone ends it.
        s.type("n");
    };
    return p;
}

Program veskProgram(const std::string& binary) {
    Program p;
    p.name = "vesk";
    // Takes no notice of the file name: the file comes from the state that prepareDesktop left
    // under the same directory. The binary's path is captured by value because the lambda outlives
    // this call's parameter.
    p.launch = [binary](const std::string& dir, const std::string&) {
        Launch l;
        l.program = binary;
        l.env = {"HOME=" + dir, "VESK=" + dir + "/vesk", "VESK_ADAPTER=vga", "VESK_FARMEM=256M"};
        l.cwd = dir;
        return l;
    };
    p.toStart = [](Session& s) { s.key("C-PgUp"); };
    p.endKey = "C-PgDn";
    p.findPrefix = [](Session& s, const char* text) {
        s.key("C-s");
        s.wait_text("FIND STRING IN FILE", 5000);
        s.type(text);
    };
    p.beforeTyping = [](Session&) {};
    p.afterTyping = [](Session&) {};
    p.savePrefix = [](Session&) {};
    p.saveKey = "F2";
    p.saved = [](const Session& s) {
        std::string status = s.screen().row_text(s.screen().rows() - 1);
        // A question mark on the bottom row, or a row without the "Edit = " text, counts as not
        // saved yet.
        return status.find("Edit = ") != std::string::npos && status.find('?') == std::string::npos;
    };
    p.quit = [](Session& s) { s.key("F10"); };
    return p;
}

// The desktop's home with the sample configuration and the file open in
// the editor, in front: the next start opens the file.
bool prepareDesktop(const std::string& binary, const std::string& dir, const std::string& fileName) {
    Session s;
    Program v = veskProgram(binary);
    fs::create_directories(dir + "/vesk");
    if (s.start(v.launch(dir, fileName)) != 0) return false;
    if (!s.wait_text("Create sample configuration?", 10000)) return false;
    s.key("Enter");
    // The question has to be gone before F5, or the key would go to the dialog.
    if (!s.wait_for([&] { return !s.screen().contains("Create sample configuration?"); }, 5000)) return false;
    s.key("F5");
    s.wait_text("Switch window focus to?", 5000);
    s.type("c");
    s.key("Enter");
    if (!s.wait_text("C - Editor", 5000)) return false;
    s.key("F4");
    if (!s.wait_text("Select file to edit", 5000)) return false;
    s.keys("S-Tab S-Tab");
    s.type(fileName);
    s.keys("Enter Enter");
    if (!s.wait_text("FIRST LINE", timeoutMs)) return false;
    s.key("F10");
    // The next start uses the same directory, so this process has to finish before the first
    // measured one begins.
    s.wait_exit(timeoutMs);
    return true;
}

// The text stands on the file's first line only, so it shows both that the file is open and that
// the view is back at its beginning.
bool ready(const Session& s) { return screenHas(s, "FIRST LINE"); }

// Starts the program openRuns times on the same file and prints the figures after the last run; a
// failed setup, start or first frame returns before that. desktopOwnKb is the baseline from
// desktopOwnMemory, and zero or less means there is none.
void measureProgram(const Program& p, const Options& o, const std::string& root, int mb, long desktopOwnKb) {
    std::string extra = std::to_string(mb) + "MB";
    std::string dir = root + "/" + p.name + "-" + extra;
    fs::create_directories(dir);
    std::string fileName = "f" + std::to_string(mb) + ".txt";
    std::string file = dir + "/" + fileName;
    writeSample(file, mb);
    // Divided by 1024 to match the unit of peakResidentKb: the 999885 bytes of the 1 MB file count
    // as 976.
    long fileKb = static_cast<long>(fs::file_size(file) / 1024);
    if (p.name == "vesk" && !prepareDesktop(o.vesk, dir, fileName)) {
        std::printf("failed: vesk could not be set up with %s\n", fileName.c_str());
        return;
    }
    std::vector<double> open, end, findLast, findMiddle, type, save, rss;
    for (int run = 0; run < o.openRuns; run++) {
        Session s;
        if (s.start(p.launch(dir, fileName)) != 0) {
            std::printf("failed: %s: %s\n", p.name.c_str(), s.error().c_str());
            return;
        }
        if (!s.wait_for([&] { return ready(s); }, timeoutMs, "the first frame")) {
            std::printf("failed: %s did not show %s\n", p.name.c_str(), fileName.c_str());
            return;
        }
        // Counted from the start of the process, so loading the program is part of the figure.
        open.push_back(double(vesk::pty::now_ns() - s.start_ns()) / nsPerMs);
        s.wait_quiet(100, 10000);
        // Saving changes the file, so the editing waits for the last run and every open figure is
        // taken on the untouched sample.
        if (run == o.openRuns - 1) {
            for (int k = 0; k < 3; k++) {
                p.toStart(s);
                // Until the first line is back the end marker may still be on the screen, and the
                // timed wait would then be over at once.
                s.wait_for([&] { return ready(s); }, timeoutMs);
                end.push_back(timed(s, [&] { s.key(p.endKey); }, [&] { return screenHas(s, "NEEDLE_AT_THE_END"); }));
            }
            for (int k = 0; k < 3; k++) {
                p.toStart(s);
                s.wait_for([&] { return ready(s); }, timeoutMs);
                // Only part of the marker is typed. The prompt shows NEEDLE_AT, while the wait
                // looks for NEEDLE_AT_THE_END, so the search text itself cannot pass for the line
                // found.
                p.findPrefix(s, "NEEDLE_AT");
                findLast.push_back(timed(s, [&] { s.key("Enter"); }, [&] { return screenHas(s, "NEEDLE_AT_THE_END"); }));
                s.wait_quiet(100, 10000);
            }
            // From the first line again, so that the search has to pass through half of the file.
            p.toStart(s);
            s.wait_for([&] { return ready(s); }, timeoutMs);
            p.findPrefix(s, "MIDDLE_OF");
            findMiddle.push_back(timed(s, [&] { s.key("Enter"); }, [&] { return screenHas(s, "MIDDLE_OF_THE_FILE"); }));
            p.beforeTyping(s);
            // Looked up once, since typing does not move the line: the marker's 30 characters and
            // ten more fit in 80 columns. The marker holds no Q of its own, so the k-th key is
            // done when the row shows k of them.
            int row = s.screen().find_row("MIDDLE_OF_THE_FILE");
            for (int k = 1; k <= o.keyRuns; k++) {
                type.push_back(timed(s, [&] { s.type("Q"); },
                                     [&] { return countIn(s.screen().row_text(row), 'Q') >= k; }));
            }
            p.afterTyping(s);
            for (int k = 0; k < 3; k++) {
                if (k > 0) {  // a change to save again
                    p.beforeTyping(s);
                    s.type("Q");
                    p.afterTyping(s);
                    // The message of the previous save has to go first, or it would end the next
                    // timing immediately.
                    s.wait_for([&] { return !p.saved(s); }, 2000);
                }
                p.savePrefix(s);
                save.push_back(timed(s, [&] { s.key(p.saveKey); }, [&] { return p.saved(s); }));
            }
            // Taken after the saves and before quitting, so the peak covers opening, searching,
            // typing and saving.
            long kb = peakResidentKb(s.pid());
            rss.push_back(double(kb));
            // For vesk the desktop's own memory is taken off first. With a peak of 30000, a
            // baseline of 20000 and the 10 MB file's 9765, the ratio is 1.02. The other editors,
            // and vesk without a baseline, are set against the file with their whole peak.
            if (p.name == "vesk" && desktopOwnKb > 0)
                std::printf("rss_over_file vesk %s ratio=%.2f\n", extra.c_str(),
                            double(kb - desktopOwnKb) / double(fileKb));
            else
                std::printf("rss_over_file %s %s ratio=%.2f\n", p.name.c_str(), extra.c_str(), double(kb) / double(fileKb));
        }
        // The program has to be gone before its leftovers are removed. Since the sample's name
        // starts with f, a swap file such as .f10.txt.swp matches the .f prefix below.
        p.quit(s);
        s.wait_exit(10000);
        // Nothing of a run (a swap or lock file) may change the next.
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().rfind(".f", 0) == 0) fs::remove(entry.path());
    }
    print_figure("open_ms", p.name, extra, open, 1);
    print_figure("end_of_text_ms", p.name, extra, end, 1);
    print_figure("find_last_line_ms", p.name, extra, findLast, 1);
    print_figure("find_middle_ms", p.name, extra, findMiddle, 1);
    print_figure("type_in_middle_ms", p.name, extra, type, 2);
    print_figure("save_ms", p.name, extra, save, 1);
    print_figure("peak_rss_kb", p.name, extra, rss, 0);
}

// cp of the same file, for the save figure.
void measureCopy(const std::string& root, int mb) {
    std::string dir = root + "/cp-" + std::to_string(mb) + "MB";
    fs::create_directories(dir);
    std::string file = dir + "/f.txt";
    writeSample(file, mb);
    std::vector<double> ms;
    for (int run = 0; run < 5; run++) {
        // A new name per run, so that cp creates its target each time instead of overwriting one.
        std::string target = dir + "/copy" + std::to_string(run) + ".txt";
        // Before fork, so the figure includes starting cp, whereas the editors are already running
        // when they save.
        int64_t start = vesk::pty::now_ns();
        pid_t pid = fork();
        if (pid == 0) {
            execlp("cp", "cp", file.c_str(), target.c_str(), static_cast<char*>(nullptr));
            // _exit, not exit: the child must not flush the output buffers it shares a copy of
            // with the parent, or figures would be printed twice.
            _exit(127);
        }
        int status;
        waitpid(pid, &status, 0);
        ms.push_back(double(vesk::pty::now_ns() - start) / nsPerMs);
    }
    print_figure("save_ms", "cp", std::to_string(mb) + "MB", ms, 1);
}

// The desktop without a file: what the desktop itself keeps resident.
long desktopOwnMemory(const std::string& binary, const std::string& root) {
    // A directory of its own, so that this start meets the first-start question and has no file to
    // open.
    std::string dir = root + "/vesk-empty";
    fs::create_directories(dir + "/vesk");
    Session s;
    if (s.start(veskProgram(binary).launch(dir, "")) != 0) return -1;
    if (!s.wait_text("Create sample configuration?", 10000)) return -1;
    s.key("Esc");
    s.wait_quiet(200, 5000);
    // Read before the kill, while the process still has its status entry.
    long kb = peakResidentKb(s.pid());
    s.signal(SIGKILL);
    s.wait_exit(5000);
    std::printf("peak_rss_kb vesk no-file median=%ld min=%ld n=1\n", kb, kb);
    return kb;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // Options come in pairs of name and value; a last name without a value is not looked at.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--vesk") o.vesk = argv[i + 1];
        else if (a == "--only") o.only = argv[i + 1];
        else if (a == "--runs") o.openRuns = std::atoi(argv[i + 1]);
        else if (a == "--sizes") {
            o.sizesMb.clear();
            // atoi stops at the comma, then p moves past it: "5,20" gives 5 and 20, and a trailing
            // comma adds nothing.
            for (const char* p = argv[i + 1]; *p;) {
                o.sizesMb.push_back(std::atoi(p));
                while (*p && *p != ',') p++;
                if (*p) p++;
            }
        }
    }
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char pattern[] = "/tmp/vesk-bench-editor-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    std::string root = pattern;
    // Taken once, since the desktop without a file does not depend on the sample's size.
    long own = desktopOwnMemory(o.vesk, root);
    std::vector<Program> programs = {veskProgram(o.vesk), vimProgram(), nanoProgram()};
    for (int mb : o.sizesMb) {
        for (const Program& p : programs)
            if (o.only.empty() || o.only == p.name) measureProgram(p, o, root, mb, own);
        measureCopy(root, mb);
    }
    fs::remove_all(root);
    return 0;
}

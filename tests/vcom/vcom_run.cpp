/*
 * Gives the tests a throwaway directory tree, a way to run the vcom binary against it, and readers
 * and writers for the files the two sides exchange. A test creates a VcomTree, fills it with
 * write, takes environment and adjusts it with setEnv, then passes it to runVcom, which returns
 * the exit code and both outputs. The tree's destructor deletes the directories, so the tree must
 * outlive each run and each look at its files.
 */
#include "tests/vcom/vcom_run.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

// The monotonic clock keeps deadlines unaffected by changes to the system time.
int64_t nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Creates each directory above the last slash: /a/b/c makes /a and /a/b. Results are ignored
// because existing directories make mkdir fail harmlessly.
void makeParents(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
}

}  // namespace

VcomTree::VcomTree() {
    char dir[] = "/tmp/vcom-test-XXXXXX";
    root = mkdtemp(dir) ? dir : "/tmp/vcom-test-failed";
    home = root + "/home";
    drive = root + "/d";
    pc = root + "/pc";
    mkdir(home.c_str(), 0755);
    mkdir(drive.c_str(), 0755);
    mkdir(pc.c_str(), 0755);
}

VcomTree::~VcomTree() {
    std::string cmd = "/bin/rm -rf '" + root + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
}

void VcomTree::write(const std::string& relative, const std::string& text, bool executable) const {
    std::string path = root + "/" + relative;
    makeParents(path);
    std::ofstream(path, std::ios::binary) << text;
    if (executable) chmod(path.c_str(), 0755);
}

std::string VcomTree::read(const std::string& relative) const {
    std::ifstream in(root + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool VcomTree::exists(const std::string& relative) const {
    struct stat st;
    return stat((root + "/" + relative).c_str(), &st) == 0;
}

std::vector<std::string> VcomTree::environment() const {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; e++) env.push_back(*e);
    // These entries replace inherited ones, while the rest, PATH included, passes through. The
    // empty values below remove their variables.
    setEnv(env, "HOME", home);
    setEnv(env, "VESK_DRIVES", "D=" + drive);
    setEnv(env, "VESK_PC", pc);
    setEnv(env, "COMSPEC", "");
    setEnv(env, "PROMPT", "");
    return env;
}

void setEnv(std::vector<std::string>& env, const std::string& name, const std::string& value) {
    for (size_t i = 0; i < env.size(); i++) {
        // Comparing the equals sign too keeps PATH from matching PATHEXT=.
        if (env[i].compare(0, name.size() + 1, name + "=") != 0) continue;
        env.erase(env.begin() + static_cast<long>(i));
        break;
    }
    if (!value.empty()) env.push_back(name + "=" + value);
}

std::string dosLines(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\r\n";
        else out += c;
    }
    return out;
}

// The child gets pipes for its three standard streams. If creating them fails, the result keeps
// its initial code of -1.
VcomResult runVcom(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& cwd,
                   const std::string& input, int timeoutMs) {
    VcomResult result;
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return result;
    std::vector<std::string> argStrings{VCOM_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    // Both arrays point into argStrings and envCopy, which must stay unchanged until execve has
    // used them.
    std::vector<char*> argv, envp;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    for (std::string& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // dup2 clears close-on-exec on the copies, so streams 0 to 2 survive execve while the
        // original pipe ends close.
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // Its own process group lets the timeout kill reach the children it starts as well.
        setpgid(0, 0);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // The parent must drop its copies of the write ends, or the outputs would not reach end of
    // file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // Without this, a child that exits before reading its input would end the test process by
    // signal.
    signal(SIGPIPE, SIG_IGN);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {
    }
    close(in[1]);
    int64_t deadline = nowMs() + timeoutMs;
    bool outOpen = true, errOpen = true;
    char buffer[4096];
    while (outOpen || errOpen) {
        // poll skips negative descriptors, so a finished stream is ignored while the other is
        // still read.
        pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
        int64_t left = deadline - nowMs();
        if (left <= 0) {
            kill(-pid, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left)) <= 0) continue;
        for (int i = 0; i < 2; i++) {
            if (fds[i].revents == 0) continue;
            ssize_t n = read(i == 0 ? out[0] : err[0], buffer, sizeof buffer);
            if (n > 0) (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
            else (i == 0 ? outOpen : errOpen) = false;
        }
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A run killed at the timeout reports 128 + 9 = 137.
    result.code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return result;
}

bool SavedScreen::contains(const std::string& text) const {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// A missing file or wrong first line returns the defaults: no rows and a cursor of -1, -1.
SavedScreen readSavedScreen(const std::string& path) {
    SavedScreen s;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    if (!std::getline(in, magic) || magic != "VESKSCREEN1") return s;
    std::string header;
    std::getline(in, header);
    std::istringstream(header) >> s.rows >> s.columns >> s.cursorRow >> s.cursorColumn;
    std::string row(static_cast<size_t>(s.columns > 0 ? s.columns : 0), ' ');
    // Rows follow one another without line ends, so they are read by width; a short last row ends
    // the loop and is left out.
    for (int r = 0; r < s.rows && in.read(row.data(), static_cast<long>(row.size())); r++) {
        std::string line = row;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        s.lines.push_back(line);
    }
    return s;
}

// The character is the low byte and the high byte is zero: "ab" becomes 61 00 62 00 in hex.
std::string keyWords(const std::string& typed) {
    std::string out;
    for (char c : typed) {
        out += c;
        out += '\0';
    }
    return out;
}

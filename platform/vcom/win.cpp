// Windows programs: `win` and PE files run through Wine, in a Wine prefix
// of the desktop's own (.wine in its home directory) whose drive letters
// are the emulated DOS drives, so a path means the same on both sides.
// Wine gets a UTF-8 locale whatever ours is: under a C locale it loses
// the high bit of non-ASCII host names.
#include "platform/dos/dos.h"
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <csignal>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* addWindowsSide = "bash tools/run.sh --windows (in the Vesk source tree)";

bool isDirectory(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const char* path) {
    struct stat st;
    return lstat(path, &st) == 0;
}

// The desktop's home directory on the host: where its command batch was,
// else VESK, else where vcom sits next to vesk.exe, else ~/vesk.
bool desktopHomeHost(char* out, size_t outSize) {
    if (vcom.desktopHome[0] != 0) return std::snprintf(out, outSize, "%s", vcom.desktopHome) < static_cast<int>(outSize);
    const char* vesk = std::getenv("VESK");
    if (vesk != nullptr && vesk[0] == '/') return std::snprintf(out, outSize, "%s", vesk) < static_cast<int>(outSize);
    if (vesk != nullptr && vesk[0] != 0 && dosToHostPath(vesk, out, outSize) == dosOk && isDirectory(out)) return true;
    char candidate[vcomPathMax];
    std::snprintf(candidate, sizeof candidate, "%s", vcom.selfHost);
    char* slash = std::strrchr(candidate, '/');
    if (slash != nullptr) {
        *slash = 0;
        char desktop[vcomPathMax + 16];
        std::snprintf(desktop, sizeof desktop, "%s/vesk.exe", candidate);
        if (exists(desktop)) return std::snprintf(out, outSize, "%s", candidate) < static_cast<int>(outSize);
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return false;
    return std::snprintf(out, outSize, "%s/vesk", home) < static_cast<int>(outSize);
}

bool localeIsUtf8() {
    char saved[64];
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    std::snprintf(saved, sizeof saved, "%s", current != nullptr ? current : "C");
    std::setlocale(LC_CTYPE, "");
    const char* set = nl_langinfo(CODESET);
    bool utf8 = set != nullptr && (strcasecmp(set, "UTF-8") == 0 || strcasecmp(set, "utf8") == 0);
    std::setlocale(LC_CTYPE, saved);
    return utf8;
}

// Every emulated drive but C: as the same letter of the prefix.
void linkDrives(const char* prefix) {
    char devices[vcomPathMax * 2];
    std::snprintf(devices, sizeof devices, "%s/dosdevices", prefix);
    mkdir(devices, 0755);
    for (int d = 0; d < 26; d++) {
        if (d == 2) continue;  // Wine's system drive
        char link[vcomPathMax * 2 + 8];
        std::snprintf(link, sizeof link, "%s/%c:", devices, 'a' + d);
        char root[vcomPathMax];
        char drive[4] = {static_cast<char>('A' + d), ':', '\\', 0};
        bool present = dosDriveExists(d) && dosToHostPath(drive, root, sizeof root) == dosOk;
        char current[vcomPathMax];
        ssize_t n = readlink(link, current, sizeof current - 1);
        if (n >= 0) current[n] = 0;
        if (present && n >= 0 && std::strcmp(current, root) == 0) continue;
        if (n >= 0) unlink(link);
        if (present && symlink(root, link) != 0) continue;
    }
}

// The emulated C: root's entries as links in the prefix's own C:, where
// Wine's windows, users and program directories stay.
void mirrorDriveC(const char* prefix) {
    char root[vcomPathMax];
    if (!dosDriveExists(2) || dosToHostPath("C:\\", root, sizeof root) != dosOk) return;
    char driveC[vcomPathMax * 2];
    std::snprintf(driveC, sizeof driveC, "%s/drive_c", prefix);
    if (!isDirectory(driveC)) return;
    size_t rootLength = std::strlen(root);
    // Links of ours whose entry went away go.
    if (DIR* dir = opendir(driveC)) {
        while (dirent* e = readdir(dir)) {
            char link[vcomPathMax * 3];
            std::snprintf(link, sizeof link, "%s/%s", driveC, e->d_name);
            char target[vcomPathMax];
            ssize_t n = readlink(link, target, sizeof target - 1);
            if (n < 0) continue;
            target[n] = 0;
            if (std::strncmp(target, root, rootLength) == 0 && !exists(target)) unlink(link);
        }
        closedir(dir);
    }
    DIR* dir = opendir(root);
    if (dir == nullptr) return;
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        char link[vcomPathMax * 3];
        std::snprintf(link, sizeof link, "%s/%s", driveC, e->d_name);
        if (exists(link)) continue;  // Wine's own, or linked already
        char target[vcomPathMax * 2];
        std::snprintf(target, sizeof target, "%s%s%s", root, root[rootLength - 1] == '/' ? "" : "/", e->d_name);
        if (symlink(target, link) != 0) continue;
    }
    closedir(dir);
}

// Wine's fonts where its dialogs look for them.
void linkFonts(const char* prefix) {
    const char* source = "/usr/share/wine/fonts";
    char fonts[vcomPathMax * 2];
    std::snprintf(fonts, sizeof fonts, "%s/drive_c/windows/Fonts", prefix);
    if (!isDirectory(fonts)) return;
    DIR* dir = opendir(source);
    if (dir == nullptr) return;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        char link[vcomPathMax * 3], target[vcomPathMax * 2];
        std::snprintf(link, sizeof link, "%s/%s", fonts, e->d_name);
        std::snprintf(target, sizeof target, "%s/%s", source, e->d_name);
        if (!exists(link) && symlink(target, link) != 0) continue;
    }
    closedir(dir);
}

// The prefix's first start: Wine makes its system files (this takes a
// while), without asking to download anything.
void initialisePrefix(const char* wine, const char* prefix, bool utf8) {
    sayError("Windows is being prepared for its first start in ");
    sayError(prefix);
    sayError(": this takes a while...\n");
    pid_t pid = fork();
    if (pid == 0) {
        signalsResetForChild();
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        setenv("WINEPREFIX", prefix, 1);
        setenv("WINEDLLOVERRIDES", "mscoree=d;mshtml=d;winemenubuilder.exe=d", 1);
        if (std::getenv("WINEDEBUG") == nullptr) setenv("WINEDEBUG", "-all", 1);
        if (!utf8) setenv("LC_ALL", "C.UTF-8", 1);
        char* argv[] = {const_cast<char*>(wine), const_cast<char*>("wineboot"), const_cast<char*>("-i"), nullptr};
        execve(wine, argv, environ);
        _exit(127);
    }
    if (pid < 0) return;
    // Waited for as programs are: a request to end reaches it too.
    int status = 0;
    for (;;) {
        pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid || (got < 0 && errno != EINTR)) return;
        pollfd signals = {signalFd(), POLLIN, 0};
        poll(&signals, 1, 200);
        int sig = 0;
        if ((signals.revents != 0 && (signalsTake() & (uint64_t{1} << SIGINT)) != 0) ||
            signalTerminationPending(&sig)) {
            kill(pid, SIGTERM);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return;
        }
    }
}

// A link made or moved to point at `target`.
void placeLink(const char* link, const char* target) {
    char current[vcomPathMax];
    ssize_t n = readlink(link, current, sizeof current - 1);
    if (n >= 0) {
        current[n] = 0;
        if (std::strcmp(current, target) == 0) return;
        unlink(link);
    }
    if (symlink(target, link) != 0) return;
}

// Wine keeps its system files on its own C: drive (drive_c). The emulated
// C: root is the user's own directory (by default the home directory), so
// nothing is ever written there: instead the prefix's C: gets a link to
// each of the root's entries, refreshed at every start, and C:\NAME names
// the same file on both sides.
void placeDriveC(const char* prefix) {
    char link[vcomPathMax * 2], driveC[vcomPathMax * 2];
    std::snprintf(link, sizeof link, "%s/dosdevices/c:", prefix);
    std::snprintf(driveC, sizeof driveC, "%s/drive_c", prefix);
    if (!isDirectory(driveC)) return;
    placeLink(link, "../drive_c");
    mirrorDriveC(prefix);
}

}  // namespace

int windowsMissing(const char* name, const char* what) {
    char message[vcomLineMax + 256];
    std::snprintf(message, sizeof message, "%s %s.\nAdd the Windows side with: %s\n", name, what, addWindowsSide);
    sayError(message);
    vcom.lastExit = 1;
    vcom.lineFailed = true;
    return 1;
}

int prepareWine(VcomSpawn* s, const char* name) {
    dosSnapshotEnd();  // the prefix and its links are made past this DOS
    char wine[vcomPathMax];
    if (!onHostPath("wine", wine, sizeof wine))
        return windowsMissing(name, "is a Windows program: Wine runs it here, but no wine is on PATH");
    char home[vcomPathMax];
    char prefix[vcomPathMax + 8];
    if (!desktopHomeHost(home, sizeof home) ||
        std::snprintf(prefix, sizeof prefix, "%s/.wine", home) >= static_cast<int>(sizeof prefix)) {
        sayError("No home directory for Windows: set VESK to the desktop's home directory\n");
        vcom.lastExit = 1;
        vcom.lineFailed = true;
        return 1;
    }
    bool utf8 = localeIsUtf8();
    mkdir(home, 0755);
    char registry[vcomPathMax * 2];
    std::snprintf(registry, sizeof registry, "%s/system.reg", prefix);
    if (!exists(registry)) {
        initialisePrefix(wine, prefix, utf8);
        linkFonts(prefix);
    }
    mkdir(prefix, 0755);
    linkDrives(prefix);
    placeDriveC(prefix);
    bool ok = spawnSetEnvironment(s, "WINEPREFIX", prefix) == 0 &&
              (std::getenv("WINEDEBUG") != nullptr || spawnSetEnvironment(s, "WINEDEBUG", "-all") == 0) &&
              // Nothing of Windows goes into the desktop's menus of the host.
              (std::getenv("WINEDLLOVERRIDES") != nullptr ||
               spawnSetEnvironment(s, "WINEDLLOVERRIDES", "winemenubuilder.exe=d") == 0) &&
              (utf8 || spawnSetEnvironment(s, "LC_ALL", "C.UTF-8") == 0) && spawnAdd(s, wine) == 0;
    if (!ok) {
        sayError("Command line too long\n");
        vcom.lastExit = 1;
        vcom.lineFailed = true;
        return 1;
    }
    return 0;
}

int runWindowsProgram(const char* tail) {
    char word[vcomLineMax];
    const char* rest = nullptr;
    splitCommandWord(tail, word, sizeof word, &rest);
    const char* name = word[0] != 0 ? word : "win";
    char wine[vcomPathMax];
    if (!onHostPath("wine", wine, sizeof wine))
        return windowsMissing(name, "is a Windows program: Wine runs it here, but no wine is on PATH");
    pipelineReset();
    VcomSpawn* s = pipelineAdd(name);
    if (word[0] == 0) {
        // Windows itself: its Program Manager.
        if (prepareWine(s, "Windows") != 0 || spawnAdd(s, "progman") != 0) return 1;
        return runPrepared();
    }
    VcomResolved r;
    if (resolveCommand(word, &r) == 0) {
        if (r.kind != kindWindows) return runResolved(r, word, rest, lineTyped);
        if (prepareProgram(s, r, word, rest) != 0) return 1;
        return runPrepared();
    }
    const char* dot = std::strrchr(word, '.');
    if (dot != nullptr && (strcasecmp(dot, ".exe") == 0 || strcasecmp(dot, ".com") == 0))
        return windowsMissing(word, "was not found");
    // One of Wine's own programs (notepad, winecfg).
    if (prepareWine(s, word) != 0 || spawnAdd(s, word) != 0 || addProgramArguments(s, rest, false) != 0) {
        vcom.lastExit = 1;
        vcom.lineFailed = true;
        return 1;
    }
    return runPrepared();
}

// vesk_diskettes: lays out the distribution on its diskettes, the
// directories disk1, disk2 and disk3, as the installer's file table puts
// the files on 360 KB diskettes.
//
//   vesk_diskettes [--may-lack NAME]... OUTDIR NAME=SOURCE...
//   vesk_diskettes --dos-text IN OUT      one text file with DOS line ends
//
// Every file of the table needs a NAME=SOURCE; the data files we write
// (vesk.doc, readme, products, order.frm, wvsetup.inf) go out as DOS text,
// with CR LF line ends. A file that is not there fails the layout unless
// it may be lacking; the rest is laid out in either case. Each copy keeps
// its source's permissions and time.
#include "installer/distribution_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const dosTextFiles[] = {"vesk.doc", "readme", "products", "order.frm", "wvsetup.inf"};

bool isDosText(const char* name) {
    for (const char* text : dosTextFiles)
        if (std::strcmp(text, name) == 0) return true;
    return false;
}

bool readFile(const std::string& path, std::string* content) {
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    char chunk[65536];
    size_t n;
    content->clear();
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) content->append(chunk, n);
    bool ok = std::ferror(in) == 0;
    std::fclose(in);
    return ok;
}

// LF alone becomes CR LF; lines that have their CR already keep it.
std::string withDosLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 20);
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

bool writeCopy(const std::string& source, const std::string& destination, bool dosText) {
    std::string content;
    struct stat st;
    if (stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !readFile(source, &content)) return false;
    if (dosText) content = withDosLineEnds(content);
    int fd = open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777);
    if (fd < 0) return false;
    size_t written = 0;
    while (written < content.size()) {
        ssize_t n = write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    bool ok = written == content.size();
    fchmod(fd, st.st_mode & 0777);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(fd, times);
    if (close(fd) != 0) ok = false;
    return ok;
}

// A diskette starts empty: what an earlier layout left goes.
bool freshDiskette(const std::string& path) {
    if (DIR* dir = opendir(path.c_str())) {
        while (struct dirent* e = readdir(dir)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            unlink((path + "/" + e->d_name).c_str());
        }
        closedir(dir);
        return true;
    }
    return mkdir(path.c_str(), 0755) == 0;
}

void usage() {
    std::fputs("usage: vesk_diskettes [--may-lack NAME]... OUTDIR NAME=SOURCE...\n"
               "       vesk_diskettes --dos-text IN OUT\n",
               stderr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--dos-text") == 0) {
        if (writeCopy(argv[2], argv[3], true)) return 0;
        std::fprintf(stderr, "vesk_diskettes: cannot write %s from %s\n", argv[3], argv[2]);
        return 1;
    }
    std::vector<std::string> mayLack;
    int a = 1;
    for (; a + 1 < argc && std::strcmp(argv[a], "--may-lack") == 0; a += 2) mayLack.push_back(argv[a + 1]);
    if (a >= argc) {
        usage();
        return 2;
    }
    std::string out = argv[a++];
    std::string sources[distributionFileCount];
    for (; a < argc; a++) {
        const char* equals = std::strchr(argv[a], '=');
        bool known = false;
        for (int i = 0; i < distributionFileCount && equals != nullptr; i++) {
            if (std::strncmp(argv[a], DistributionFiles[i].name, static_cast<size_t>(equals - argv[a])) == 0 &&
                DistributionFiles[i].name[equals - argv[a]] == 0) {
                sources[i] = equals + 1;
                known = true;
            }
        }
        if (!known) {
            std::fprintf(stderr, "vesk_diskettes: \"%s\" names no file of the distribution\n", argv[a]);
            return 2;
        }
    }
    mkdir(out.c_str(), 0755);
    for (int d = 1; d <= disketteCount; d++) {
        if (!freshDiskette(out + "/disk" + std::to_string(d))) {
            std::fprintf(stderr, "vesk_diskettes: cannot make %s/disk%d\n", out.c_str(), d);
            return 1;
        }
    }
    int missing = 0;
    for (int i = 0; i < distributionFileCount; i++) {
        const DistributionFile& f = DistributionFiles[i];
        std::string destination = out + "/disk" + std::to_string(f.diskette) + "/" + f.name;
        if (!sources[i].empty() && writeCopy(sources[i], destination, isDosText(f.name))) continue;
        bool allowed = false;
        for (const std::string& name : mayLack) allowed = allowed || name == f.name;
        std::fprintf(stderr, "vesk_diskettes: %s %s (%s)\n", f.name, allowed ? "left out for now" : "is missing",
                     sources[i].empty() ? "no source given" : sources[i].c_str());
        if (!allowed) missing++;
    }
    if (missing > 0) return 1;
    std::printf("Diskettes laid out in %s/disk1 .. disk%d\n", out.c_str(), disketteCount);
    return 0;
}

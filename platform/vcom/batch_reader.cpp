// Batch files are read as DOS reads them: the file is opened again for
// every line and read from the offset where the last line ended, so a
// batch file rewritten while it runs (the desktop rewrites $zq.bat) goes
// on with what is now at that offset.
#include "platform/vcom/vcom.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace {

// Reads one line from `fd` at *offset. 1, 0 at the end, -1 on error.
int readLineAt(int fd, long* offset, char* line, size_t lineSize) {
    char buffer[vcomLineMax];
    size_t length = 0;
    long position = *offset;
    bool any = false;
    for (;;) {
        ssize_t n = pread(fd, buffer, sizeof buffer, position);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        ssize_t i = 0;
        char stop = 0;
        for (; i < n; i++) {
            char c = buffer[i];
            if (c == 0x1A) {  // Ctrl-Z ends a DOS text file
                stop = c;
                break;
            }
            any = true;
            if (c == '\n') {
                stop = c;
                break;
            }
            // A line longer than we keep is cut, and read to its end.
            if (length + 1 < lineSize) line[length++] = c;
        }
        if (stop == '\n') {
            position += i + 1;
            break;
        }
        if (stop != 0) {
            position += i;  // the next read meets the Ctrl-Z first: the end
            break;
        }
        position += n;
    }
    if (!any) return 0;
    *offset = position;
    while (length > 0 && line[length - 1] == '\r') length--;
    line[length] = 0;
    return 1;
}

}  // namespace

int readBatchLine(const char* host, long* offset, char* line, size_t lineSize) {
    int fd = open(host, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    int rc = readLineAt(fd, offset, line, lineSize);
    close(fd);
    return rc < 0 ? -1 : rc;
}

long findBatchLabel(const char* host, const char* label) {
    while (*label == ':' || *label == ' ') label++;
    size_t length = 0;
    while (label[length] && label[length] != ' ' && label[length] != '\t') length++;
    if (length == 0) return -1;
    int fd = open(host, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    long offset = 0;
    char line[vcomLineMax];
    long found = -1;
    while (found < 0 && readLineAt(fd, &offset, line, sizeof line) == 1) {
        const char* p = line;
        while (*p == ' ' || *p == '\t') p++;
        if (*p != ':') continue;
        p++;
        size_t n = 0;
        while (p[n] && p[n] != ' ' && p[n] != '\t') n++;
        if (n == length && strncasecmp(p, label, length) == 0) found = offset;
    }
    close(fd);
    return found;
}

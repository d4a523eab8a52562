// The desktop's directory watches live in an inotify instance that this
// interpreter creates and holds open. The desktop ends at every launch,
// and a process that drops the last reference to an instance waits in its
// exit for the kernel to release every watch (a grace period: most of a
// millisecond, many under load), and the launch waits with it. With us
// holding the instance, the desktop's end costs nothing of the kind. We
// never read it: its events are the desktop's.
#include "platform/vcom/vcom.h"

#include <cstring>
#include <strings.h>
#include <sys/inotify.h>

namespace {

int instance = -2;  // -2 not made yet, -1 not available

bool namesTheDesktop(const char* host) {
    const char* slash = std::strrchr(host, '/');
    return strcasecmp(slash != nullptr ? slash + 1 : host, "vesk.exe") == 0;
}

}  // namespace

bool stageIsDesktop(const VcomSpawn* s) { return s->argc > 0 && (vcom.childIsDesktop || namesTheDesktop(s->argv[0])); }

int watchesForStage(const VcomSpawn* s) {
    if (!stageIsDesktop(s)) return -1;
    if (instance == -2) instance = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    return instance;
}

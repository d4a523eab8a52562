/*
 * Starts a full-screen program on a pseudo-terminal, drives it with keys or leaves it alone, and
 * prints latencies, byte counts and wake-up rates. The public measurements open their sessions
 * through start_ready, so sampling begins only after the first frame is complete and the output
 * has paused. Latencies run to the time stamp of a received byte, not to the return of a wait,
 * which keeps the quiet periods that detect the end of a frame out of them. A failure prints its
 * reason and returns false before any figure is printed.
 */
#include "bench/measure.h"

#include <signal.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/stats.h"

namespace vesk::bench {
namespace {

constexpr double ns_per_ms = 1e6;

bool start_ready(pty::Session& s, const Target& t, const Settings& set) {
    if (int err = s.start(t.launch()); err != 0) {
        std::printf("failed: %s: %s\n", t.name.c_str(), s.error().c_str());
        return false;
    }
    pty::Outcome o = s.wait_for([&] { return t.ready(s.screen()); }, set.ready_timeout_ms,
                                t.name + " to draw its first frame");
    // The expected content can be on screen while the rest of the frame is still arriving; the
    // pause makes last_byte_ns the end of the whole frame.
    if (o) o = s.wait_quiet(set.quiet_ms, set.ready_timeout_ms);
    if (!o) {
        std::printf("failed: %s not ready\n", t.name.c_str());
        std::fprintf(stderr, "%s\n", o.detail.c_str());
        return false;
    }
    return true;
}

// The process's voluntary context switches so far: each is a sleep that
// ended, the wake-ups the program costs the machine. -1 when unreadable.
long voluntary_switches(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // The match at column 0 keeps out the nonvoluntary_ctxt_switches line. The name with its colon
    // is 24 characters, so substr(24) leaves the blank and the number, and stol skips the blank.
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    return -1;
}

// A signal works for any target, while the key that quits differs between programs. The wait is
// bounded to one second and its result is not used.
void stop(pty::Session& s) {
    s.signal(SIGTERM);
    s.wait_exit(1000);
}

}  // namespace

bool measure_startup(const Target& t, const Settings& set) {
    std::vector<double> first, ms, bytes;
    // Makes runs + 1 starts: with runs = 20, run 0 is reported apart and runs 1 to 20 give
    // startup_ms its 20 samples.
    for (int run = 0; run <= set.runs; ++run) {
        pty::Session s;
        if (!start_ready(s, t, set)) return false;
        double took = double(s.last_byte_ns() - s.start_ns()) / ns_per_ms;
        if (run == 0) {
            first.push_back(took);  // fresh directories: first-run work included
        } else {
            ms.push_back(took);
            bytes.push_back(double(s.bytes_total()));
        }
        stop(s);
    }
    print_figure("startup_first_ms", t.name, "", first, 2);
    print_figure("startup_ms", t.name, "", ms, 2);
    print_figure("startup_bytes", t.name, "", bytes, 0, true);
    return true;
}

bool measure_keys(const Target& t, const Settings& set) {
    pty::Session s;
    if (!start_ready(s, t, set)) return false;
    // Each key settles before the next, so the drawing they cause is over before the first timed
    // key.
    for (const std::string& key : t.prelude) {
        s.key(key);
        s.wait_quiet(set.quiet_ms, 5000);
    }
    size_t nkeys = t.keys.size();
    std::vector<std::vector<double>> first(nkeys), last(nkeys), bytes(nkeys);
    std::vector<int> silent(nkeys, 0), unchanged(nkeys, 0);
    // One pass sends the whole list once, so the samples of a key are spread over the session, and
    // each key meets the screen left by the one before it.
    for (int run = 0; run < set.key_runs; ++run) {
        for (size_t k = 0; k < nkeys; ++k) {
            // When the ticking text changes during all three attempts, this pass adds no sample
            // for the key, so n may be below key_runs.
            for (int attempt = 0; attempt < 3; ++attempt) {
                s.wait_quiet(set.quiet_ms, 5000);
                std::string tick_before = t.ticking ? t.ticking(s.screen()) : std::string();
                uint64_t look_before = s.screen().fingerprint();
                // Has to come after the quiet wait and before the key, or late output of the
                // previous key would count as this one's.
                s.mark();
                if (!s.key(t.keys[k])) {
                    std::printf("failed: %s: %s\n", t.name.c_str(), s.error().c_str());
                    return false;
                }
                int64_t sent = s.last_send_ns();
                // No output in time is an error only if the session has closed. Otherwise the key
                // counts as silent and adds no sample.
                if (!s.wait_output(set.key_timeout_ms)) {
                    if (s.closed()) {
                        std::printf("failed: %s ended after key %s\n", t.name.c_str(), t.keys[k].c_str());
                        return false;
                    }
                    ++silent[k];
                    break;
                }
                s.wait_quiet(set.quiet_ms, 5000);
                if (t.ticking && t.ticking(s.screen()) != tick_before) continue;  // the clock drew too
                first[k].push_back(double(s.first_byte_since_mark_ns() - sent) / ns_per_ms);
                last[k].push_back(double(s.last_byte_ns() - sent) / ns_per_ms);
                bytes[k].push_back(double(s.bytes_since_mark()));
                // The sample is kept all the same; the count only tells that bytes were sent
                // without changing the look of the screen.
                if (s.screen().fingerprint() == look_before) ++unchanged[k];
                break;
            }
        }
    }
    for (size_t k = 0; k < nkeys; ++k) {
        std::string key = "key=" + t.keys[k];
        print_figure("key_first_byte_ms", t.name, key, first[k], 3);
        print_figure("key_last_byte_ms", t.name, key, last[k], 3);
        std::string extra = key;
        if (silent[k]) extra += " silent=" + std::to_string(silent[k]);
        if (unchanged[k]) extra += " unchanged=" + std::to_string(unchanged[k]);
        print_figure("key_bytes", t.name, extra, bytes[k], 0, true);
    }
    stop(s);
    return true;
}

bool measure_roundtrip(const Target& t, const Settings& set) {
    pty::Session s;
    if (!start_ready(s, t, set)) return false;
    std::vector<double> us;
    for (int i = 0; i < set.floor_runs; ++i) {
        s.mark();
        // There is no quiet wait between probes, so the target must answer one byte with one byte:
        // anything more would be taken for the next echo.
        if (!s.send("x") || !s.wait_output(set.key_timeout_ms)) {
            std::printf("failed: %s did not echo\n", t.name.c_str());
            return false;
        }
        us.push_back(double(s.first_byte_since_mark_ns() - s.last_send_ns()) / 1e3);
    }
    print_figure("roundtrip_us", t.name, "", us, 1, true);
    stop(s);
    return true;
}

bool measure_cycle(const Target& t, const Settings& set, const Cycle& c) {
    pty::Session s;
    if (!start_ready(s, t, set)) return false;
    std::vector<double> ms;
    for (int run = 0; run < set.runs; ++run) {
        s.wait_quiet(set.quiet_ms, 5000);
        // The typed text is drawn before the mark and the key, so its echo is not part of the
        // cycle.
        if (!c.typed.empty()) {
            s.send(c.typed);
            s.wait_quiet(set.quiet_ms, 5000);
        }
        s.mark();
        if (!s.key(c.key)) {
            std::printf("failed: %s: %s\n", t.name.c_str(), s.error().c_str());
            return false;
        }
        int64_t sent = s.last_send_ns();
        // The order matters: the old frame may still satisfy ready just after the key, so ready
        // means the program is back only once ran has held.
        pty::Outcome o = s.wait_for([&] { return c.ran(); }, set.ready_timeout_ms, t.name + " to run the command");
        if (o) o = s.wait_for([&] { return t.ready(s.screen()); }, set.ready_timeout_ms, t.name + " to come back");
        if (o) o = s.wait_quiet(set.quiet_ms, set.ready_timeout_ms);
        if (!o) {
            std::printf("failed: %s did not run the command and come back\n", t.name.c_str());
            std::fprintf(stderr, "%s\n", o.detail.c_str());
            return false;
        }
        ms.push_back(double(s.last_byte_ns() - sent) / ns_per_ms);
    }
    print_figure("cycle_ms", t.name, "", ms, 2);
    stop(s);
    return true;
}

}  // namespace vesk::bench

namespace vesk::bench {

// wakeups must not be null; it is written only on success, so the caller cannot use it after
// false.
bool measure_idle(const Target& t, const Settings& set, double* wakeups) {
    pty::Session s;
    if (!start_ready(s, t, set)) return false;
    std::vector<double> per_second, bytes_per_second;
    for (int i = 0; i < set.idle_samples; ++i) {
        long before = voluntary_switches(s.pid());
        uint64_t bytes = s.bytes_total();
        int64_t start = pty::now_ns();
        // Whatever it writes is read at once, so it never waits on the pty.
        while (pty::now_ns() - start < int64_t(set.idle_ms) * 1000000) s.pump(50);
        long after = voluntary_switches(s.pid());
        // Uses the time that really passed, since the last pump can run past idle_ms: 10 switches
        // in 2.5 s give 4 per second.
        double seconds = double(pty::now_ns() - start) / 1e9;
        if (before < 0 || after < 0) {
            std::printf("failed: %s: no context switch counts\n", t.name.c_str());
            return false;
        }
        per_second.push_back(double(after - before) / seconds);
        bytes_per_second.push_back(double(s.bytes_total() - bytes) / seconds);
    }
    print_figure("idle_wakeups_s", t.name, "", per_second, 2, true);
    print_figure("idle_bytes_s", t.name, "", bytes_per_second, 1, true);
    *wakeups = summarize(per_second).median;
    stop(s);
    return true;
}

}  // namespace vesk::bench

// Measurements of a full-screen program through a pseudo-terminal: start-up
// to the first complete frame, and bytes and latency per key.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/driver/ptydriver.h"

namespace vesk::bench {

struct Target {
    std::string name;
    std::function<pty::Launch()> launch;  // called per run
    std::function<bool(const pty::Screen&)> ready;  // the first complete frame is on screen
    // Text the program changes on its own (a clock); a key sample during
    // which it changed is taken again. May be empty.
    std::function<std::string(const pty::Screen&)> ticking;
    std::vector<std::string> keys;
    // Keys sent once before the keys are timed (to bring a window to the
    // front); not measured.
    std::vector<std::string> prelude;
};

struct Settings {
    int runs = 20;          // start-ups
    int key_runs = 20;      // passes over the key list
    int floor_runs = 1000;  // echo round trips
    int quiet_ms = 50;      // output paused this long: the frame is complete
    int ready_timeout_ms = 10000;
    int key_timeout_ms = 1000;
    int idle_samples = 5;   // idle measurements per program
    int idle_ms = 2000;     // each this long
};

// Prints startup_first_ms (the first run, on fresh directories), startup_ms
// and startup_bytes; false if the program never became ready.
bool measure_startup(const Target& target, const Settings& settings);

// Per key: key_first_byte_ms, key_last_byte_ms (both from the write of the
// key) and key_bytes; keys that drew nothing are counted as silent.
bool measure_keys(const Target& target, const Settings& settings);

// One byte out and back through a program that echoes it.
bool measure_roundtrip(const Target& target, const Settings& settings);

// Left alone after its first frame: how often the program wakes up
// (voluntary context switches, each the end of a sleep) and how many
// bytes it writes, per second, over settings.idle_samples samples of
// settings.idle_ms each. The median wake-ups per second go to *wakeups.
bool measure_idle(const Target& target, const Settings& settings, double* wakeups);

// A command run from the program and the program back: `typed` text, then
// the key that runs it, until `ran` says the command has run and the
// program's frame is complete again. Prints cycle_ms.
struct Cycle {
    std::string typed;  // may be empty
    std::string key;
    std::function<bool()> ran;
};
bool measure_cycle(const Target& target, const Settings& settings, const Cycle& cycle);

}  // namespace vesk::bench

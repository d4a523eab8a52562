/*
 * Builds the child's NAME=value list and looks a program up in the PATH of such a list. TERM and
 * LANG are put in after the base entries so they replace inherited ones, and launch.env goes last
 * so that a test can override anything before it.
 */
#include "tests/driver/launch_env.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

extern char** environ;

namespace vesk::pty {
namespace {

std::string_view name_of(std::string_view entry) { return entry.substr(0, entry.find('=')); }

void put(std::vector<std::string>& env, const std::string& entry) {
    for (std::string& e : env) {
        // Names are compared whole up to '=', so PATH does not match PATHEXT.
        if (name_of(e) == name_of(entry)) {
            e = entry;
            return;
        }
    }
    env.push_back(entry);
}

}  // namespace

std::vector<std::string> child_environment(const Launch& launch) {
    std::vector<std::string> env;
    if (launch.inherit_env) {
        for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
    } else {
        const char* path = std::getenv("PATH");
        env.push_back(std::string("PATH=") + (path ? path : "/usr/local/bin:/usr/bin:/bin"));
    }
    put(env, "TERM=xterm-256color");
    put(env, "LANG=C.UTF-8");
    for (const std::string& e : launch.env) put(env, e);
    return env;
}

std::string resolve_program(const std::string& program, const std::vector<std::string>& env) {
    if (program.empty() || program.find('/') != std::string::npos) return program;
    std::string_view path;
    // Without a break the last PATH entry wins; 5 is the length of "PATH=".
    for (const std::string& e : env)
        if (name_of(e) == "PATH") path = std::string_view(e).substr(5);
    while (!path.empty()) {
        size_t colon = path.find(':');
        std::string dir(path.substr(0, colon));
        path = colon == std::string_view::npos ? std::string_view() : path.substr(colon + 1);
        // An empty element before a colon stands for the current directory.
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace vesk::pty

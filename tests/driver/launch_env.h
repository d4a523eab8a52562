// The child's environment and executable path, worked out before fork so
// the child only has to exec.
#pragma once

#include <string>
#include <vector>

#include "tests/driver/session.h"

namespace vesk::pty {

// Base entries then launch.env, a later NAME= replacing an earlier one.
std::vector<std::string> child_environment(const Launch& launch);

// The program itself if it contains '/', else the first executable match in
// the PATH of env; empty if none.
std::string resolve_program(const std::string& program, const std::vector<std::string>& env);

}  // namespace vesk::pty

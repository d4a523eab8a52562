// A desktop home directory as a user has it after the first start: the
// sample configuration accepted, one more menu entry that runs a short
// command, and the desktop's own files next to it.
#pragma once

#include <string>
#include <vector>

namespace vesk::bench {

struct VeskHome {
    std::string root;     // VESK: vesk.exe, vesk.cfg, vcom
    std::string home;     // HOME (drive C:)
    std::string desktop;  // root/vesk.exe
    std::string vcom;     // the interpreter a launch hands over to
};

// The entry "Bench" runs `echo x>> ran.txt` in the home directory root;
// it is selected in the front window when the desktop starts. False with
// a message when the desktop did not let itself be set up.
bool prepare_vesk_home(const std::string& vesk, const std::string& vcom, VeskHome& out, std::string* error);

// The environment a desktop in that home runs with.
std::vector<std::string> vesk_environment(const VeskHome& home);

}  // namespace vesk::bench

/*
 * Sets up a home for the desktop by copying its binary there and driving it once through a
 * pseudo-terminal, where it accepts the sample configuration, adds a menu entry and quits.
 * Preparation fills in h.desktop and h.vcom, so it has to come before any other use of
 * vesk_environment or a launch from h.
 */
#include "bench/vesk_home.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tests/driver/ptydriver.h"

namespace fs = std::filesystem;

namespace vesk::bench {
namespace {

// Waits up to five seconds for the text; on failure it fills error and the caller gives up at
// once.
bool step(pty::Session& s, const std::string& text, std::string* error) {
    pty::Outcome o = s.wait_text(text, 5000);
    if (!o) *error = "setting up the desktop: " + o.detail;
    return bool(o);
}

}  // namespace

std::vector<std::string> vesk_environment(const VeskHome& h) {
    return {"VESK=" + h.root, "HOME=" + h.home, "VESK_VCOM=" + h.vcom};
}

bool prepare_vesk_home(const std::string& vesk, const std::string& vcom, VeskHome& h, std::string* error) {
    std::error_code ec;
    h.desktop = h.root + "/vesk.exe";
    h.vcom = vcom;
    // $vesk.bat starts "vesk" from the home directory, as zq.bat does.
    fs::copy_file(vesk, h.desktop, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        *error = "cannot copy " + vesk + ": " + ec.message();
        return false;
    }
    pty::Session s;
    pty::Launch l;
    l.program = h.desktop;
    l.env = vesk_environment(h);
    l.cwd = h.home;
    if (s.start(l) != 0) {
        *error = s.error();
        return false;
    }
    if (!step(s, "Create sample configuration?", error)) return false;
    s.key("Enter");
    if (!step(s, "DOS Shell", error)) return false;
    // Layout, Menu entries, Add program; no program picked; the form.
    s.key("Alt-L");
    // Waiting for each menu before typing its letter keeps the key from reaching the previous
    // screen.
    if (!step(s, "Menu entries", error)) return false;
    s.type("m");
    if (!step(s, "Add program", error)) return false;
    s.type("a");
    if (!step(s, "Select a program", error)) return false;
    s.key("Esc");
    if (!step(s, "CREATE A MENU ENTRY", error)) return false;
    s.type("Bench");
    s.key("Tab");
    s.type("");  // the directory: the home directory is the default one
    s.key("Tab");
    // Appending makes ran.txt grow on every launch, which is how the terminal bench detects that
    // the command ran.
    s.type("echo x>> ran.txt");
    s.key("Tab");
    s.key("Enter");
    // step only waits for text to appear; here the form's title has to vanish before F10 is sent.
    pty::Outcome gone = s.wait_for([&] { return !s.screen().contains("CREATE A MENU ENTRY"); }, 5000, "the form to close");
    if (!gone) {
        *error = gone.detail;
        return false;
    }
    s.key("F10");
    if (!s.wait_exit(5000).exited) {
        *error = "the desktop did not end after F10";
        return false;
    }
    return true;
}

}  // namespace vesk::bench

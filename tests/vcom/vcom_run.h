// Running the real vcom binary on temporary directories: a fresh tree with
// a home directory (C:), a second drive (D:) and a PC state directory.
#pragma once

#include <string>
#include <vector>

struct VcomTree {
    std::string root;   // removed at the end
    std::string home;   // root/home: HOME, drive C:
    std::string drive;  // root/d: drive D:
    std::string pc;     // root/pc: VESK_PC
    VcomTree();
    ~VcomTree();
    VcomTree(const VcomTree&) = delete;
    VcomTree& operator=(const VcomTree&) = delete;

    // Writes a file below root (DOS batch text gets CR LF if asked).
    void write(const std::string& relative, const std::string& text, bool executable = false) const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    // HOME, VESK_DRIVES, VESK_PC and PATH for a run; COMSPEC unset.
    std::vector<std::string> environment() const;
};

struct VcomResult {
    int code = -1;  // exit code, or 128 + signal
    std::string out;
    std::string err;
};

// Runs the binary without a terminal: `input` on standard input, the
// outputs collected; killed after timeoutMs.
VcomResult runVcom(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& cwd,
                   const std::string& input = "", int timeoutMs = 10000);

// Replaces or adds NAME=value; an empty value removes NAME.
void setEnv(std::vector<std::string>& env, const std::string& name, const std::string& value);

// Batch text with CR LF line ends, as the desktop writes it.
std::string dosLines(const std::string& text);

// The rows of a saved DOS screen ($VESK_PC/screen), blanks trimmed, and
// its header figures.
struct SavedScreen {
    int rows = 0, columns = 0, cursorRow = -1, cursorColumn = -1;
    std::vector<std::string> lines;
    bool contains(const std::string& text) const;
};
SavedScreen readSavedScreen(const std::string& path);

// Keystrokes for $VESK_PC/keybuf: 16-bit little-endian BIOS words.
std::string keyWords(const std::string& typed);

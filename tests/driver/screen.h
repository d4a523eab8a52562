// The emulated terminal screen: a libvterm instance fed with the program's
// output, read back cell by cell.
//
// Besides the live screen it keeps a shadow copy of the normal (primary)
// screen, because libvterm 0.1.4 offers no way to read the primary buffer
// while the alternate one is shown: the copy taken when the program switched
// to the alternate screen is what "the terminal was restored" is checked
// against once it switches back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace vesk::pty {

// A colour as libvterm reports it. index is the palette entry 0..255 for
// indexed colours and -1 for direct RGB and for the default colours; r,g,b
// are always filled (palette colours are converted).
struct Color {
    int index = -1;
    bool is_default = false;
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Color&) const = default;
};

struct Cell {
    char32_t ch = U' ';  // first code point; blank cells read as a space
    int width = 1;       // 2 for the left half of a wide character
    Color fg, bg;
    bool bold = false, underline = false, italic = false, blink = false, reverse = false;
    bool operator==(const Cell&) const = default;
};

struct Cursor {
    int row = 0, col = 0;
    bool visible = true;
    bool operator==(const Cursor&) const = default;
};

// A copy of a whole screen.
struct Grid {
    int rows = 0, cols = 0;
    std::vector<Cell> cells;  // row-major
    Cursor cursor;
    const Cell& at(int row, int col) const { return cells[size_t(row) * cols + col]; }
    std::string row_text(int row) const;
};

// Empty when equal; otherwise the first differing rows and cursor, readably.
std::string grid_diff(const Grid& expected, const Grid& actual);

// "'A' U+0041 fg=1 bg=4 bold" for failure messages.
std::string describe(const Cell& cell);

std::string utf8(char32_t cp);

class Screen {
public:
    Screen(int rows, int cols);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void feed(const char* bytes, size_t len);
    void feed(std::string_view bytes) { feed(bytes.data(), bytes.size()); }
    void resize(int rows, int cols);

    int rows() const { return rows_; }
    int cols() const { return cols_; }

    // Out-of-range positions read as a default blank cell / empty text.
    Cell cell(int row, int col) const;
    std::string row_text(int row) const;  // UTF-8, full width, blanks as spaces
    std::string text(int row, int col, int len) const;
    int find_row(std::string_view needle) const;  // first row containing it, -1 if none
    bool contains(std::string_view needle) const { return find_row(needle) >= 0; }

    Cursor cursor() const;
    bool alt_screen() const { return alt_; }
    int mouse_mode() const { return mouse_mode_; }  // VTERM_PROP_MOUSE_*: 0 none .. 3 any motion
    const std::string& title() const { return title_; }
    uint64_t damage_count() const { return damage_count_; }

    Grid grab() const;
    // The normal screen as it was when the program last switched to the
    // alternate screen; nullptr if it never did.
    const Grid* primary_before_alt() const { return has_primary_snapshot_ ? &primary_snapshot_ : nullptr; }
    std::string dump() const;  // the whole screen as text, for failure messages
    // Order-sensitive fingerprint of text, attributes and cursor.
    uint64_t fingerprint() const;

    // Answers the terminal produced to queries (DA, CPR, window reports),
    // to be written back to the program; clears them.
    std::string take_replies();
    // Whether the program switched cursor keys to application mode (DECCKM).
    bool app_cursor_keys();

private:
    friend struct ScreenCallbacks;  // libvterm's C callbacks reach the members

    Cell read_cell(int row, int col) const;
    void copy_to_shadow(int start_row, int end_row, int start_col, int end_col);
    void resync_shadow();
    void on_altscreen(bool on);
    void answer_window_op(int op);

    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int rows_, cols_;
    bool alt_ = false;
    bool cursor_visible_ = true;
    int mouse_mode_ = 0;
    std::string title_;
    uint64_t damage_count_ = 0;
    Grid shadow_;
    Grid primary_snapshot_;
    bool has_primary_snapshot_ = false;
    std::string replies_;
    std::string* capture_ = nullptr;  // redirects vterm output while probing
};

}  // namespace vesk::pty

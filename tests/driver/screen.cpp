/*
 * Feeds a program's output to libvterm and reads the resulting screen back as cells, text, copies
 * and messages. While feed runs, libvterm calls ScreenCallbacks, which record the modes and title,
 * queue replies and keep the shadow of the normal screen current. A switch to the alternate screen
 * freezes that shadow as the snapshot, and a switch back rebuilds it from the live cells. Replies
 * pile up until take_replies hands them over.
 */
#include "tests/driver/screen.h"

#include <vterm.h>

#include <cstdio>

namespace vesk::pty {

std::string utf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        // The lead byte holds the high bits and each later byte six more: U+00E9 gives 0xC3 0xA9.
        out += char(0xc0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += char(0xe0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    } else {
        out += char(0xf0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3f));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    }
    return out;
}

// libvterm hands back the Screen pointer registered in the constructor as user, so a Screen has to
// stay at one address for its whole life.
struct ScreenCallbacks {
    static Screen* self(void* user) { return static_cast<Screen*>(user); }

    static int damage(VTermRect r, void* user) {
        Screen* s = self(user);
        ++s->damage_count_;
        // The live cells belong to the alternate screen while alt_ is set, and copying them would
        // spoil the shadow of the normal one. The end row and column are exclusive.
        if (!s->alt_) s->copy_to_shadow(r.start_row, r.end_row, r.start_col, r.end_col);
        return 1;
    }
    static int settermprop(VTermProp prop, VTermValue* val, void* user) {
        Screen* s = self(user);
        switch (prop) {
            case VTERM_PROP_ALTSCREEN: s->on_altscreen(val->boolean != 0); break;
            case VTERM_PROP_CURSORVISIBLE: s->cursor_visible_ = val->boolean != 0; break;
            case VTERM_PROP_MOUSE: s->mouse_mode_ = val->number; break;
            case VTERM_PROP_TITLE: s->title_ = val->string ? val->string : ""; break;
            default: break;
        }
        return 1;
    }
    static void output(const char* bytes, size_t len, void* user) {
        // While app_cursor_keys probes, the bytes go to its buffer, so the made-up key press never
        // reaches the program as a reply.
        Screen* s = self(user);
        (s->capture_ ? *s->capture_ : s->replies_).append(bytes, len);
    }
    // libvterm 0.1.4 leaves xterm window reports unanswered; programs use
    // them to learn the size, so answer the ones that report state.
    static int csi(const char* leader, const long args[], int argcount, const char* intermed,
                   char command, void* user) {
        // Only the plain CSI ... t form with at least one parameter is taken; returning 0 tells
        // libvterm the sequence was not handled.
        if (command != 't' || leader || intermed || argcount < 1) return 0;
        self(user)->answer_window_op(int(CSI_ARG(args[0])));
        return 1;
    }
};

namespace {

Color to_color(const VTermScreen* screen, VTermColor c, bool fg) {
    Color out;
    // Default and palette status must be read before the conversion below, which overwrites c with
    // plain RGB. c is a copy, so the caller's colour is untouched.
    out.is_default = fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c);
    if (VTERM_COLOR_IS_INDEXED(&c) && !out.is_default) out.index = c.indexed.idx;
    vterm_screen_convert_color_to_rgb(screen, &c);
    out.r = c.rgb.red;
    out.g = c.rgb.green;
    out.b = c.rgb.blue;
    return out;
}

// Multiplying after each xor makes the result depend on the order of the values, so two swapped
// cells change it.
void hash_in(uint64_t& h, uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
}

}  // namespace

Screen::Screen(int rows, int cols) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &ScreenCallbacks::output, this);
    screen_ = vterm_obtain_screen(vt_);
    // libvterm keeps the pointer to this table instead of copying it, so the table must be static.
    // The slots are positional, and a null one means the event is ignored.
    static const VTermScreenCallbacks callbacks = {
        &ScreenCallbacks::damage, nullptr, nullptr, &ScreenCallbacks::settermprop,
        nullptr, nullptr, nullptr, nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    static const VTermParserCallbacks fallbacks = {
        nullptr, nullptr, nullptr, &ScreenCallbacks::csi, nullptr, nullptr, nullptr,
    };
    vterm_screen_set_unrecognised_fallbacks(screen_, &fallbacks, this);
    // Without this libvterm has no second buffer and does not carry out the switch to the
    // alternate screen.
    vterm_screen_enable_altscreen(screen_, 1);
    shadow_.rows = rows;
    shadow_.cols = cols;
    shadow_.cells.assign(size_t(rows) * cols, Cell{});
    vterm_screen_reset(screen_, 1);
    resync_shadow();
}

Screen::~Screen() { vterm_free(vt_); }

void Screen::feed(const char* bytes, size_t len) { vterm_input_write(vt_, bytes, len); }

void Screen::resize(int rows, int cols) {
    if (rows < 1 || cols < 1) return;
    vterm_set_size(vt_, rows, cols);
    rows_ = rows;
    cols_ = cols;
    // Damage reported during vterm_set_size still sees the old shadow size, so the shadow is
    // rebuilt afterwards. On the alternate screen that waits until on_altscreen switches back.
    if (!alt_) resync_shadow();
}

Cell Screen::read_cell(int row, int col) const {
    VTermScreenCell vc{};
    Cell c;
    if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &vc)) return c;
    if (vc.chars[0] == uint32_t(-1)) {  // right half of a wide character
        c.ch = 0;
        c.width = 0;
    } else {
        // A cell never written holds 0 and reads as a space, so it has the same text as a typed
        // space.
        c.ch = vc.chars[0] ? char32_t(vc.chars[0]) : U' ';
        c.width = vc.width;
    }
    c.fg = to_color(screen_, vc.fg, true);
    c.bg = to_color(screen_, vc.bg, false);
    c.bold = vc.attrs.bold;
    c.underline = vc.attrs.underline != 0;
    c.italic = vc.attrs.italic;
    c.blink = vc.attrs.blink;
    c.reverse = vc.attrs.reverse;
    return c;
}

Cell Screen::cell(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return Cell{};
    return read_cell(row, col);
}

std::string Screen::text(int row, int col, int len) const {
    std::string out;
    if (row < 0 || row >= rows_) return out;
    // The end is counted from the col passed in, not the clipped one: col -2 with len 5 reads
    // columns 0 to 2.
    for (int c = col < 0 ? 0 : col; c < col + len && c < cols_; ++c) {
        Cell cell = read_cell(row, c);
        // The right half of a wide character adds nothing, so an offset into the string is not
        // always a column.
        if (cell.width != 0) out += utf8(cell.ch);
    }
    return out;
}

std::string Screen::row_text(int row) const { return text(row, 0, cols_); }

int Screen::find_row(std::string_view needle) const {
    // Each row is searched by itself, so text that wraps onto the next row is not found.
    for (int r = 0; r < rows_; ++r)
        if (row_text(r).find(needle) != std::string::npos) return r;
    return -1;
}

Cursor Screen::cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return Cursor{pos.row, pos.col, cursor_visible_};
}

Grid Screen::grab() const {
    Grid g;
    g.rows = rows_;
    g.cols = cols_;
    g.cells.reserve(size_t(rows_) * cols_);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) g.cells.push_back(read_cell(r, c));
    g.cursor = cursor();
    return g;
}

uint64_t Screen::fingerprint() const {
    uint64_t h = 14695981039346656037ull;
    Grid g = grab();
    for (const Cell& c : g.cells) {
        hash_in(h, c.ch);
        // The fields do not overlap: index + 1 lies between 0 and 256 and fits below bit 16, with
        // red, green and blue in the bytes from there up.
        hash_in(h, uint64_t(c.fg.index + 1) | uint64_t(c.fg.r) << 16 | uint64_t(c.fg.g) << 24 |
                       uint64_t(c.fg.b) << 32);
        hash_in(h, uint64_t(c.bg.index + 1) | uint64_t(c.bg.r) << 16 | uint64_t(c.bg.g) << 24 |
                       uint64_t(c.bg.b) << 32);
        hash_in(h, c.bold | c.underline << 1 | c.italic << 2 | c.blink << 3 | c.reverse << 4);
    }
    hash_in(h, uint64_t(g.cursor.row) << 32 | uint32_t(g.cursor.col));
    hash_in(h, g.cursor.visible);
    return h;
}

std::string Screen::dump() const {
    char head[96];
    Cursor cur = cursor();
    std::snprintf(head, sizeof head, "screen %dx%d, cursor row %d col %d %s, %s screen\n", rows_,
                  cols_, cur.row, cur.col, cur.visible ? "shown" : "hidden",
                  alt_ ? "alternate" : "normal");
    std::string out = head;
    for (int r = 0; r < rows_; ++r) {
        char num[16];
        std::snprintf(num, sizeof num, "%2d|", r);
        out += num;
        out += row_text(r);
        out += "|\n";
    }
    return out;
}

std::string Screen::take_replies() {
    std::string out;
    // Swapping empties replies_, so each answer is handed out once.
    out.swap(replies_);
    return out;
}

bool Screen::app_cursor_keys() {
    // libvterm knows DECCKM but does not expose it; its own encoding of Up
    // reveals it.
    std::string probe;
    capture_ = &probe;
    vterm_keyboard_key(vt_, VTERM_KEY_UP, VTERM_MOD_NONE);
    capture_ = nullptr;
    // Up is ESC [ A in normal mode and ESC O A in application mode, so the second byte decides.
    return probe.size() >= 2 && probe[1] == 'O';
}

void Screen::copy_to_shadow(int start_row, int end_row, int start_col, int end_col) {
    // Also bounded by the shadow's own size, which can differ from the live screen's in the middle
    // of a resize.
    for (int r = start_row; r < end_row && r < shadow_.rows; ++r)
        for (int c = start_col; c < end_col && c < shadow_.cols; ++c)
            shadow_.cells[size_t(r) * shadow_.cols + c] = read_cell(r, c);
}

void Screen::resync_shadow() {
    shadow_.rows = rows_;
    shadow_.cols = cols_;
    // Starts from blank cells because the row-major positions change with the column count.
    shadow_.cells.assign(size_t(rows_) * cols_, Cell{});
    copy_to_shadow(0, rows_, 0, cols_);
}

void Screen::on_altscreen(bool on) {
    // A repeated switch to the same screen must not replace the snapshot with a later state.
    if (on == alt_) return;
    if (on) {
        // Taken from the shadow because the live cells may already be those of the alternate
        // screen. The shadow carries no cursor of its own, so that is added from the terminal
        // state.
        primary_snapshot_ = shadow_;
        primary_snapshot_.cursor = cursor();
        has_primary_snapshot_ = true;
    }
    alt_ = on;
    // Damage reported while alt_ was still set was not copied, so the whole normal screen is read
    // again.
    if (!on) resync_shadow();
}

void Screen::answer_window_op(int op) {
    // Pixel sizes assume an 8x16 character cell.
    char buf[48] = "";
    // At 25 rows by 80 columns, request 18 is answered with ESC [8;25;80t and request 14 with ESC
    // [4;400;640t, height first in both.
    switch (op) {
        case 11: std::snprintf(buf, sizeof buf, "\x1b[1t"); break;
        case 13: std::snprintf(buf, sizeof buf, "\x1b[3;0;0t"); break;
        case 14: std::snprintf(buf, sizeof buf, "\x1b[4;%d;%dt", rows_ * 16, cols_ * 8); break;
        case 16: std::snprintf(buf, sizeof buf, "\x1b[6;16;8t"); break;
        case 18: std::snprintf(buf, sizeof buf, "\x1b[8;%d;%dt", rows_, cols_); break;
        case 19: std::snprintf(buf, sizeof buf, "\x1b[9;%d;%dt", rows_, cols_); break;
        default: return;  // title stack and window manipulation: nothing to say
    }
    replies_ += buf;
}

std::string Grid::row_text(int row) const {
    std::string out;
    if (row < 0 || row >= rows) return out;
    for (int c = 0; c < cols; ++c) {
        const Cell& cell = at(row, c);
        if (cell.width != 0) out += utf8(cell.ch);
    }
    return out;
}

std::string describe(const Cell& c) {
    auto color = [](const Color& col) {
        char buf[32];
        if (col.is_default) return std::string("default");
        // A default colour is named as such before its values are looked at; a palette colour
        // prints its index, and direct RGB prints as hex, such as #ff0000.
        if (col.index >= 0) std::snprintf(buf, sizeof buf, "%d", col.index);
        else std::snprintf(buf, sizeof buf, "#%02x%02x%02x", col.r, col.g, col.b);
        return std::string(buf);
    };
    char cp[16];
    std::snprintf(cp, sizeof cp, "U+%04X", unsigned(c.ch));
    std::string out = "'" + utf8(c.ch) + "' " + cp + " fg=" + color(c.fg) + " bg=" + color(c.bg);
    if (c.bold) out += " bold";
    if (c.underline) out += " underline";
    if (c.italic) out += " italic";
    if (c.blink) out += " blink";
    if (c.reverse) out += " reverse";
    return out;
}

std::string grid_diff(const Grid& expected, const Grid& actual) {
    char buf[160];
    // Sizes come first because the loops below use the expected grid's bounds to index both grids.
    if (expected.rows != actual.rows || expected.cols != actual.cols) {
        std::snprintf(buf, sizeof buf, "size differs: expected %dx%d, got %dx%d\n", expected.rows,
                      expected.cols, actual.rows, actual.cols);
        return buf;
    }
    std::string out;
    int shown = 0;
    // Reports at most five rows, each at its first differing column, to keep the message short.
    for (int r = 0; r < expected.rows && shown < 5; ++r) {
        for (int c = 0; c < expected.cols; ++c) {
            if (expected.at(r, c) == actual.at(r, c)) continue;
            std::snprintf(buf, sizeof buf, "row %d differs from col %d:\n", r, c);
            out += buf;
            out += "  expected |" + expected.row_text(r) + "|  " + describe(expected.at(r, c)) + "\n";
            out += "  actual   |" + actual.row_text(r) + "|  " + describe(actual.at(r, c)) + "\n";
            ++shown;
            break;
        }
    }
    // Checked apart from the cells, so a cursor difference is reported even when the row limit was
    // reached.
    if (!(expected.cursor == actual.cursor)) {
        std::snprintf(buf, sizeof buf, "cursor: expected row %d col %d %s, got row %d col %d %s\n",
                      expected.cursor.row, expected.cursor.col,
                      expected.cursor.visible ? "shown" : "hidden", actual.cursor.row,
                      actual.cursor.col, actual.cursor.visible ? "shown" : "hidden");
        out += buf;
    }
    return out;
}

}  // namespace vesk::pty

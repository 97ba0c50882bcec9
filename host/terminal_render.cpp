// Drawing the displayed text page in the terminal, with its colours and cursor.
#include <curses.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "host/screen_picture.h"
#include "host/terminal.h"
#include "host/text_look.h"
#include "machine/bios/fonts.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"

namespace host::terminal {

namespace {

enum class ColourDepth { none, eight, sixteen, palette256, direct };

// The nearest entries of the xterm 256-colour cube (levels 00 5F 87 AF D7 FF).
constexpr short pc_palette256[16] = {16, 19, 34, 37, 124, 127, 130, 145,
                                     59, 63, 83, 87, 203, 207, 227, 231};
// ANSI colour numbers have red in bit 0 and blue in bit 2.
constexpr short pc_to_ansi[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

struct CellLook {
    int fg = 7;
    int bg = 0;
    attr_t extra = A_NORMAL;  // blink, underline, bold
};

struct RenderState {
    ColourDepth depth = ColourDepth::none;
    short pair_of[16][16] = {};  // allocated on first use; 0 = not yet
    int next_pair = 1;
    // What the terminal shows: character (low byte) and attribute (high byte) of each cell.
    std::vector<uint32_t> shown;
    machine::TextView last_view{};
    int last_lines = -1;
    int last_cols = -1;
    int cursor_visibility = -1;
    bool message_shown = false;
    bool picture_shown = false;  // the picture of a graphics mode is on the terminal
    // The terminal's colour for each attribute colour: the PC colour nearest to what the
    // palette makes of it.
    std::array<uint8_t, 16> shown_as{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
};

constexpr uint32_t nothing_shown = 0xFFFFFFFF;
RenderState state;
bool wide_40_columns = false;

short colour_number(int pc_colour) {
    switch (state.depth) {
        case ColourDepth::direct:
            return short(0);
        case ColourDepth::palette256:
            return pc_palette256[pc_colour];
        case ColourDepth::sixteen:
            return short(pc_to_ansi[pc_colour & 7] + (pc_colour & 8));
        default:
            return pc_to_ansi[pc_colour & 7];
    }
}

// Pairs are made as the screen needs them, so that 8-colour terminals with 64 pairs suffice.
int pair_for(int fg, int bg) {
    if (state.depth == ColourDepth::none) return 0;
    short& pair = state.pair_of[fg][bg];
    if (pair != 0) return pair;
    if (state.next_pair >= COLOR_PAIRS) return 0;
    pair = short(state.next_pair++);
    if (state.depth == ColourDepth::direct) {
        init_extended_pair(pair, int(pc_rgb[fg]), int(pc_rgb[bg]));
    } else {
        init_pair(pair, colour_number(fg), colour_number(bg));
    }
    return pair;
}

CellLook cell_look(uint8_t attr, const machine::TextView& view) {
    TextLook text = text_look(attr, view.monochrome, view.blink);
    CellLook look;
    look.fg = state.shown_as[size_t(text.fg)];
    look.bg = state.shown_as[size_t(text.bg)];
    if (text.blink) look.extra |= A_BLINK;
    if (text.underline) look.extra |= A_UNDERLINE;
    return look;
}

// Terminals with eight colours show bright foregrounds in bold; without colours, any
// background other than black is shown in reverse video.
CellLook within_depth(CellLook look) {
    if (state.depth != ColourDepth::eight && state.depth != ColourDepth::none) return look;
    if (look.fg & 0x08) look.extra |= A_BOLD;
    look.fg &= 0x07;
    look.bg &= 0x07;
    if (state.depth == ColourDepth::none && look.bg != 0) look.extra |= A_REVERSE;
    return look;
}

// What fills the second terminal column of a 40-column cell: lines and blocks go on.
char32_t right_half(uint8_t ch) {
    switch (ch) {
        case 0xB0:
        case 0xB1:
        case 0xB2:
        case 0xDB:
        case 0xDC:
        case 0xDF:
            return machine::cp437_unicode[ch];
        case 0xDE:  // right half block: the right column is the full block
            return U'\u2588';
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC3:
        case 0xC4:
        case 0xC5:
        case 0xDA:
        case 0xC7:
        case 0xD0:
        case 0xD2:
        case 0xD3:
        case 0xD6:
        case 0xD7:
            return U'\u2500';
        case 0xC6:
        case 0xC8:
        case 0xC9:
        case 0xCA:
        case 0xCB:
        case 0xCC:
        case 0xCD:
        case 0xCE:
        case 0xCF:
        case 0xD1:
        case 0xD4:
        case 0xD5:
        case 0xD8:
            return U'\u2550';
        default:
            return U' ';
    }
}

void put_glyph(int row, int column, char32_t glyph, const CellLook& look) {
    wchar_t text[2] = {wchar_t(glyph), 0};
    int pair = pair_for(look.fg, look.bg);
    cchar_t cell;
    setcchar(&cell, text, look.extra, short(pair), &pair);
    mvadd_wch(row, column, &cell);
}

void draw_cell(int row, int column, int width, uint8_t ch, uint8_t attr,
               const machine::TextView& view) {
    CellLook exact = cell_look(attr, view);
    CellLook look = within_depth(exact);
    char32_t glyph = ch == 0 ? U' ' : machine::cp437_unicode[ch];
    // Half blocks stretched over two columns become a full column and a blank one.
    if (width == 2 && ch == 0xDD) glyph = U'\u2588';
    if (width == 2 && ch == 0xDE) glyph = U' ';
    // A character in its own background colour vanishes, even where bold would brighten it.
    bool hidden = exact.fg == exact.bg;
    put_glyph(row, column * width, hidden ? U' ' : glyph, look);
    if (width == 2) put_glyph(row, column * width + 1, hidden ? U' ' : right_half(ch), look);
}

// The "very visible" sequence of some terminals (screen, tmux) only changes the shape, so a
// hidden cursor is made normal first.
void set_cursor_visibility(int visibility) {
    if (visibility == state.cursor_visibility) return;
    if (visibility == 2 && state.cursor_visibility != 1) curs_set(1);
    state.cursor_visibility = visibility;
    if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
}

// The message is broken at blanks to the terminal's width, as a narrow one is what it reports.
void show_message(const std::string& text) {
    erase();
    attrset(A_NORMAL);
    size_t width = size_t(COLS > 0 ? COLS : 1);
    size_t start = 0;
    for (int row = 0; row < LINES && start < text.size(); ++row) {
        size_t end = std::min(text.size(), start + width);
        if (end < text.size()) {
            size_t blank = text.rfind(' ', end);
            if (blank != std::string::npos && blank > start) end = blank;
        }
        mvaddnstr(row, 0, text.c_str() + start, int(end - start));
        start = end;
        while (start < text.size() && text[start] == ' ')
            ++start;
    }
    set_cursor_visibility(0);
    state.message_shown = true;
    refresh();
}

bool same_layout(const machine::TextView& a, const machine::TextView& b) {
    return a.text_mode == b.text_mode && a.columns == b.columns && a.rows == b.rows &&
           a.monochrome == b.monochrome && a.blink == b.blink;
}

}  // namespace

void set_wide_40_columns(bool wide) {
    wide_40_columns = wide;
}

void setup_colours() {
    state = RenderState{};
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 0x1000000) {
        state.depth = ColourDepth::direct;
    } else if (COLORS >= 256) {
        state.depth = ColourDepth::palette256;
    } else if (COLORS >= 16) {
        state.depth = ColourDepth::sixteen;
    } else {
        state.depth = ColourDepth::eight;
    }
}

void render(bool full) {
    machine::TextView view = machine::text_view();
    bool changed = full || !same_layout(view, state.last_view) || LINES != state.last_lines ||
                   COLS != state.last_cols;
    state.last_view = view;
    state.last_lines = LINES;
    state.last_cols = COLS;
    if (!view.text_mode) {
        // The picture goes to the terminal past curses, which keeps a blank screen under it and
        // sends its own output (clearing, a resize) first.
        bool first = !state.picture_shown;
        if (changed || first) {
            erase();
            set_cursor_visibility(0);
            state.picture_shown = true;
            state.message_shown = false;
        }
        refresh();
        render_picture(changed || first);
        return;
    }
    if (state.picture_shown) {
        state.picture_shown = false;
        forget_picture();
        clearok(curscr, TRUE);
        changed = true;
    }
    int width = view.columns <= 40 && wide_40_columns ? 2 : 1;
    int needed_columns = view.columns * width;
    if (LINES < view.rows || COLS < needed_columns) {
        if (changed || !state.message_shown) {
            char text[200];
            std::snprintf(text, sizeof text,
                          "The terminal is too small: the screen needs %d x %d, the terminal has "
                          "%d x %d. Make the window larger.",
                          needed_columns, int(view.rows), COLS, LINES);
            show_message(text);
        }
        return;
    }
    std::array<uint8_t, 16> shown_as{};
    for (size_t i = 0; i < shown_as.size(); ++i)
        shown_as[i] = uint8_t(pc_colour_index(rgb_value(view.colours[i]), 16));
    if (shown_as != state.shown_as) {
        state.shown_as = shown_as;
        changed = true;
    }
    size_t cells = size_t(view.columns) * view.rows;
    if (changed || state.message_shown || state.shown.size() != cells) {
        if (state.message_shown || changed) erase();
        state.message_shown = false;
        state.shown.assign(cells, nothing_shown);
    }
    for (int row = 0; row < view.rows; ++row) {
        for (int column = 0; column < view.columns; ++column) {
            uint32_t offset = view.start_offset + (uint32_t(row) * view.columns + column) * 2;
            uint8_t ch = machine::read_byte(view.segment, uint16_t(offset));
            uint8_t attr = machine::read_byte(view.segment, uint16_t(offset + 1));
            uint32_t word = uint32_t(ch) | uint32_t(attr) << 8;
            uint32_t& shown = state.shown[size_t(row) * view.columns + column];
            if (shown == word) continue;
            shown = word;
            draw_cell(row, column, width, ch, attr, view);
        }
    }
    bool cursor_on = view.cursor_visible && view.cursor_start <= view.cursor_end &&
                     view.cursor_row < view.rows && view.cursor_column < view.columns;
    if (cursor_on) {
        move(view.cursor_row, view.cursor_column * width);
        set_cursor_visibility(view.cursor_end - view.cursor_start >= 3 ? 2 : 1);
    } else {
        set_cursor_visibility(0);
    }
    refresh();
}

}  // namespace host::terminal

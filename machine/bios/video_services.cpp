// The BIOS video services on text pages: cursor, scrolling, characters, the displayed view.
#include <algorithm>

#include "machine/bios/bios_data.h"
#include "machine/bios/graphics_services.h"
#include "machine/bios/host_link.h"
#include "machine/bios/video.h"
#include "machine/bios/video_modes.h"
#include "machine/hardware/memory.h"

namespace machine {

namespace {

namespace bd = bios_data;

struct Cell {
    uint8_t row = 0;
    uint8_t column = 0;
};

// The limit depends on the mode and the adapter: mode 3 has 8 pages on EGA and VGA but 4 on the
// CGA, so page 5 passes on the first two and fails on the last.
bool valid_page(uint8_t page) {
    return page < page_count(current_mode_info(), video().adapter);
}

// Each page has one word, row in the high byte and column in the low. Masking the page keeps the
// read inside the eight-entry table, so page 9 reads page 1's entry.
Cell cursor_of(uint8_t page) {
    uint16_t word = read_word(bd::segment, uint16_t(bd::cursor_positions + 2 * (page & 7)));
    return Cell{uint8_t(word >> 8), uint8_t(word)};
}

// Offset of a cell of a text page in video memory.
uint16_t cell_offset(uint8_t page, uint8_t row, uint8_t column) {
    const VideoModeInfo& info = current_mode_info();
    // In mode 3, page 1, row 2, column 5 gives 0x1000 + (2 * 80 + 5) * 2 = 0x114A. Row and column
    // are not checked here, so a cursor stored off the screen gives an offset outside the visible
    // rows.
    return uint16_t(page * info.page_size + (row * info.columns + column) * 2);
}

// Derives the controller's cursor from the displayed page's stored position and the current start
// address, so both must be up to date before the call.
void place_hardware_cursor() {
    const VideoModeInfo& info = current_mode_info();
    Cell cell = cursor_of(displayed_page());
    video().crtc.cursor_location =
        uint16_t(video().crtc.start_address + cell.row * info.columns + cell.column);
}

// Writes `count` cells from `offset` on; the offset wraps within the segment.
void fill_cells(uint16_t segment, uint16_t offset, uint8_t character, bool with_attribute,
                uint8_t attribute, uint16_t count) {
    // One pointer serves the whole run when the range is a single piece of memory; otherwise the
    // loop below goes byte by byte.
    if (uint8_t* cells = contiguous(segment, offset, uint32_t{count} * 2)) {
        for (uint16_t i = 0; i < count; ++i) {
            cells[2 * i] = character;
            if (with_attribute) cells[2 * i + 1] = attribute;
        }
        return;
    }
    for (uint16_t i = 0; i < count; ++i) {
        // The cast wraps each cell separately: from offset 0xFFFE, the second cell lands at 0.
        uint16_t at = uint16_t(offset + 2 * i);
        write_byte(segment, at, character);
        if (with_attribute) write_byte(segment, uint16_t(at + 1), attribute);
    }
}

// Copies row `from` of a window onto row `to`, or blanks row `to` when from is past the window.
void move_window_row(uint8_t to, int from, uint8_t left, uint8_t right, uint8_t attribute,
                     bool blank) {
    const VideoModeInfo& info = current_mode_info();
    uint8_t page = displayed_page();
    uint16_t dest = cell_offset(page, to, left);
    uint32_t bytes = uint32_t(right - left + 1) * 2;
    // For a blank row `from` may lie outside the window, even below zero, so this test must come
    // before it is cast and used.
    if (blank) {
        fill_cells(info.segment, dest, ' ', true, attribute, uint16_t(bytes / 2));
        return;
    }
    copy_far(info.segment, dest, info.segment, cell_offset(page, uint8_t(from), left), bytes);
}

struct Window {
    uint8_t top = 0, left = 0, bottom = 0, right = 0;
};

// The window clipped to the screen; false when nothing of it is on the screen.
bool clip_window(Window& window) {
    const VideoModeInfo& info = current_mode_info();
    // Only the far edges are clipped. On 25 rows a bottom of 255 becomes 24, and a window starting
    // at row 30 then has top > bottom and is refused.
    window.bottom = uint8_t(std::min<int>(window.bottom, info.rows - 1));
    window.right = uint8_t(std::min<int>(window.right, info.columns - 1));
    return info.kind == ModeKind::text && window.top <= window.bottom &&
           window.left <= window.right;
}

void scroll(bool up, uint8_t lines, uint8_t attribute, Window window) {
    if (current_mode_info().kind != ModeKind::text) {
        // Graphics modes get the window as the caller gave it, before any clipping.
        scroll_graphics(up, lines, attribute, window.top, window.left, window.bottom, window.right);
        return;
    }
    if (!clip_window(window)) return;
    int height = window.bottom - window.top + 1;
    // Zero lines, or more than the window holds, becomes the full height, which makes every row
    // blank in the loop below.
    if (lines == 0 || lines > height) lines = uint8_t(height);
    // Rows are handled from the edge the text moves towards, so each source row is read before it
    // is overwritten. Scrolling rows 5 to 9 up by 2 copies 7 to 5, 8 to 6 and 9 to 7, then blanks
    // 8 and 9; scrolling down copies 7 to 9, 6 to 8 and 5 to 7, then blanks 6 and 5.
    for (int i = 0; i < height; ++i) {
        int to = up ? window.top + i : window.bottom - i;
        int from = up ? to + lines : to - lines;
        move_window_row(uint8_t(to), from, window.left, window.right, attribute,
                        i >= height - lines);
    }
    note_activity();
}

void write_cells(uint8_t page, uint8_t character, bool with_attribute, uint8_t attribute,
                 uint16_t count) {
    const VideoModeInfo& info = current_mode_info();
    if (!valid_page(page)) return;
    // In graphics modes a character is always drawn in a colour.
    if (info.kind != ModeKind::text) {
        write_graphics_char(page, character, attribute, count);
        return;
    }
    Cell cell = cursor_of(page);
    // The stored cursor is read but not moved; a caller that wants it to advance, as teletype
    // does, sets the position itself.
    fill_cells(info.segment, cell_offset(page, cell.row, cell.column), character, with_attribute,
               attribute, count);
    note_activity();
}

}  // namespace

// Read from the data area on each call, so a value stored there directly counts from the next call
// on.
uint8_t displayed_page() {
    return read_byte(bd::segment, bd::active_page);
}

void set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    write_word(bd::segment, bd::cursor_shape, uint16_t(start_line << 8 | end_line));
    video().crtc.cursor_start = start_line;
    video().crtc.cursor_end = end_line;
}

// Row and column are stored unclamped. Pages from 8 up are ignored, since their words would fall
// beyond the table, but a page the mode lacks may still have its position set.
void set_cursor_position(uint8_t page, uint8_t row, uint8_t column) {
    if (page >= 8) return;
    write_word(bd::segment, uint16_t(bd::cursor_positions + 2 * page), uint16_t(row << 8 | column));
    // A hidden page's position is only remembered; select_display_page applies it when that page
    // is shown.
    if (page == displayed_page()) place_hardware_cursor();
}

void get_cursor_position(uint8_t page, uint8_t& row, uint8_t& column) {
    Cell cell = cursor_of(page);
    row = cell.row;
    column = cell.column;
}

// A page the mode does not have leaves the display unchanged. Page 1 of mode 3 starts at byte
// 0x1000, which the controller gets as word 0x800.
void select_display_page(uint8_t page) {
    if (!valid_page(page)) return;
    const VideoModeInfo& info = current_mode_info();
    uint16_t start = uint16_t(page * info.page_size);
    write_byte(bd::segment, bd::active_page, page);
    write_word(bd::segment, bd::video_page_start, start);
    // Text pages are counted in words by the CRT controller, graphics pages in bytes.
    video().crtc.start_address = info.kind == ModeKind::text ? uint16_t(start / 2) : start;
    // Must follow the writes of the active page and the start address, because the cursor's
    // location is worked out from both.
    place_hardware_cursor();
    note_activity();
}

void scroll_window_up(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                      uint8_t right) {
    scroll(true, lines, attribute, Window{top, left, bottom, right});
}

void scroll_window_down(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                        uint8_t right) {
    scroll(false, lines, attribute, Window{top, left, bottom, right});
}

// Graphics modes and invalid pages give 0, so teletype's scroll, which takes its fill from the
// high byte, fills with colour 0 in graphics modes.
uint16_t read_char_attr(uint8_t page) {
    const VideoModeInfo& info = current_mode_info();
    if (info.kind != ModeKind::text || !valid_page(page)) return 0;
    Cell cell = cursor_of(page);
    return read_word(info.segment, cell_offset(page, cell.row, cell.column));
}

void write_char_attr(uint8_t page, uint8_t character, uint8_t attribute, uint16_t count) {
    write_cells(page, character, true, attribute, count);
}

// In text modes `graphics_colour` is passed along but never stored, because the attribute flag is
// false.
void write_char_only(uint8_t page, uint8_t character, uint8_t graphics_colour, uint16_t count) {
    write_cells(page, character, false, graphics_colour, count);
}

void set_blink(bool blink) {
    if (has_ega_or_vga(video().adapter)) {
        video().attribute.mode_control.blink = blink;
    } else {
        video().mode_control.blink = blink;
    }
    // The data area's copy is changed on every adapter, in bit 5 alone: 0x29 becomes 0x09 with
    // blinking off.
    uint8_t control = read_byte(bd::segment, bd::mode_control);
    write_byte(bd::segment, bd::mode_control, uint8_t(blink ? control | 0x20 : control & ~0x20));
}

TextView text_view() {
    const VideoModeInfo& info = current_mode_info();
    TextView view;
    view.text_mode = info.kind == ModeKind::text;
    view.columns = info.columns;
    view.rows = info.rows;
    view.segment = info.segment;
    view.start_offset = uint16_t(video().crtc.start_address * 2);
    view.monochrome = info.monochrome;
    view.blink = has_ega_or_vga(video().adapter) ? video().attribute.mode_control.blink
                                                 : video().mode_control.blink;
    view.cell_lines = info.monochrome ? 14 : 8;
    // The low five bits are the scan line; the mask drops the cursor-off bit, which is tested
    // separately below.
    view.cursor_start = uint8_t(video().crtc.cursor_start & 0x1F);
    view.cursor_end = uint8_t(video().crtc.cursor_end & 0x1F);
    uint32_t cells = uint32_t{info.columns} * info.rows;
    // The cursor relative to the page's first cell, in 16 bits: one that lies before the page
    // wraps to a large number and fails the `location < cells` test below.
    uint16_t location = uint16_t(video().crtc.cursor_location - video().crtc.start_address);
    // With 80 columns, location 325 is row 4, column 5. Row and column mean something only while
    // the location is on the screen, so check cursor_visible before using them.
    view.cursor_row = uint8_t(location / info.columns);
    view.cursor_column = uint8_t(location % info.columns);
    // Bit 5 of the start line switches the cursor off; a start below the end shows nothing.
    view.cursor_visible = view.text_mode && (video().crtc.cursor_start & 0x20) == 0 &&
                          view.cursor_start <= view.cursor_end && location < cells;
    if (view.text_mode) read_text_colours(view.colours, view.border);
    return view;
}

}  // namespace machine

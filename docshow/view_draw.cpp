// Drawing the page view: title bar, document rows, status line and position indicator.
#include <string>
#include <string_view>

#include "docshow/document.h"
#include "docshow/pc/console.h"
#include "docshow/pc/screen_primitives.h"
#include "docshow/view.h"

namespace docshow {

namespace {

// Paints the viewer's screen: the title in row 1, document lines in rows 2 to 24 and the status
// line in row 25. draw_row takes its text from view.draw_pos and moves that position and
// view.bottom_line on, so draw_page only has to call it row after row. Callers set both fields
// first: the position to the start of the top line, the count to the line before it. The console's
// current attribute carries the text or highlight colour from one row to the next.
constexpr int screen_columns = 80;
constexpr int first_page_row = 2;
constexpr int last_page_row = 24;
constexpr int status_row = 25;
constexpr int tab_columns = 8;

// A whole row of blanks; fills take a prefix of it.
constexpr std::string_view blank_text =
    "                                                                                ";
static_assert(blank_text.size() == screen_columns);

void blanks_at(int column, int row, uint8_t attr, int count) {
    // Callers pass what is left of a row, which is 0 when it is full and negative when a tab went
    // beyond it. Cast to size_t, -5 would become a huge length and write all 80 blanks.
    if (count > 0) write_at(column, row, attr, blank_text.substr(0, size_t(count)));
}

void glyph_at(int column, int row, uint8_t attr, uint8_t glyph) {
    char ch = char(glyph);
    write_at(column, row, attr, std::string_view(&ch, 1));
}

}  // namespace

void blank_row(int row, uint8_t attr) {
    blanks_at(1, row, attr, screen_columns);
}

void draw_title_bar() {
    int c = 1;
    for (uint16_t p = document.title_start; p <= document.title_end; ++p) {
        if (text_at(p) == tab) {
            blanks_at(c, 1, colours.bar_colour, tab_columns);
            c += tab_columns;
        } else {
            glyph_at(c, 1, colours.bar_colour, text_at(p));
            c += 1;
        }
    }
    blanks_at(c, 1, colours.bar_colour, screen_columns + 1 - c);
}

void draw_row(int row, bool from_up_key) {
    // Only the top row goes back to the text colour; a highlight still on at a line end goes on in
    // the next row drawn.
    if (row == first_page_row) console_set_attr(colours.text_colour);
    if (view.bottom_line + 1 > document.last_line && !from_up_key) {
        blank_row(row, console_attr());
    } else {
        int c = 1;
        blanks_at(c, row, console_attr(), document.left_margin);
        c += document.left_margin;
        // Style bytes and markers take no column, so those that close a full row are still
        // read here; stopping at them would start the next row in the middle of this line.
        while (view.draw_pos <= document.text_end && text_at(view.draw_pos) != line_end) {
            uint8_t b = text_at(view.draw_pos);
            if (c > screen_columns && b != menu_marker && !is_style_byte(b)) break;
            if (b == tab) {
                blanks_at(c, row, console_attr(), tab_columns);
                c += tab_columns;
                ++view.draw_pos;
            } else if (b == menu_marker) {
                ++view.draw_pos;
                while (view.draw_pos <= document.text_end && text_at(view.draw_pos) >= '0' &&
                       text_at(view.draw_pos) <= '9') {
                    ++view.draw_pos;
                }
            } else if (is_style_byte(b)) {
                ++view.draw_pos;
                console_set_attr(is_style_on(b) ? colours.highlight_colour : colours.text_colour);
            } else {
                glyph_at(c, row, console_attr(), b);
                c += 1;
                ++view.draw_pos;
            }
        }
        // Overwrites what an earlier page left to the right of the text.
        blanks_at(c, row, console_attr(), screen_columns + 1 - c);
        // Steps over the line end that stopped the loop, so the next row begins with the next
        // line.
        ++view.draw_pos;
    }
    ++view.bottom_line;
}

void draw_page() {
    for (int row = first_page_row; row <= last_page_row; ++row)
        draw_row(row);
}

void scroll_view(bool up) {
    // The window leaves out rows 1 and 25, so the title and status line stay in place while the
    // document rows move.
    console_set_window(1, first_page_row, screen_columns, last_page_row);
    console_goto(1, 1);
    if (up) {
        console_delete_row();
    } else {
        console_insert_row();
    }
    console_set_window(1, 1, screen_columns, status_row);
}

void draw_status_line() {
    static const std::string status_text = std::string(17, ' ') + "<F>ind, <R>epeat, " +
                                           "F1: Help, " + "\x18/\x19," +
                                           "PgUp/Dn,Hm/End, Esc: quit L:  ";
    write_at(1, status_row, colours.bar_colour, status_text);
    if (document.print_allowed || document.file_allowed) {
        // Its 9 characters fill columns 9 to 17, the end of the 17 blanks that open the status
        // text.
        write_at(9, status_row, colours.bar_colour, "<P>rint, ");
    }
}

void draw_position_indicator() {
    write_at(1, status_row, colours.bar_colour,
             view.bottom_line < document.last_line ? " More.." : " End   ");
    // line_down draws its row in the current attribute, so the bar colour must not remain set.
    uint8_t before = console_attr();
    console_set_attr(colours.bar_colour);
    console_goto(76, status_row);
    console_write_number(view.bottom_line, 4);
    console_set_attr(before);
    // The status text is 79 characters long; this paints the last column.
    blanks_at(80, status_row, colours.bar_colour, 1);
}

}  // namespace docshow

// The viewer's start-up, key loop and exit.
#include "docshow/view.h"

#include <string_view>

#include "docshow/dialogs.h"
#include "docshow/document.h"
#include "docshow/find.h"
#include "docshow/pc/console.h"
#include "docshow/pc/screen_primitives.h"
#include "docshow/print.h"
#include "machine/dos/process.h"

namespace docshow {

ViewState view;

namespace {

constexpr int highest_scheme = 18;

// An optional sign and decimal digits, nothing else: "12", "-1", "+3".
bool parse_whole_number(std::string_view text, long& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        if (value < 100000) value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    return true;
}

// The exit status of a command line that names no colour scheme, as for other usage errors.
constexpr int usage_status = 2;

[[noreturn]] void refuse_colour_parameter() {
    console_write("\r\nValid colours 0..");
    console_write_number(highest_scheme, 0);
    console_write("\r\n");
    // The screen goes away with the terminal; say it on standard output too.
    machine::console_write("\nValid colours 0..18\n");
    machine::terminate(usage_status);
}

uint8_t upper_case(uint8_t key) {
    return key >= 'a' && key <= 'z' ? uint8_t(key - 32) : key;
}

}  // namespace

uint8_t read_view_key() {
    uint8_t key = console_read_key();
    view.extended_key = key == 0;
    if (view.extended_key) key = console_read_key();
    return key;
}

void run_viewer(int argc, const char* const* argv) {
    find_text_buffer.clear();
    view.saved_attr = console_start_attr();
    // The adapter was identified before the mode set, which would make every adapter look alike.
    bool colour = is_colour_adapter();
    bool ega_or_vga = colour && has_ega_or_vga();
    console_text_mode3();
    view.video_kind = !colour ? 1 : !ega_or_vga ? 2 : 3;
    set_background_blink(view.video_kind, false);

    if (colour) {
        colours.text_colour = embedded_document.default_text_colour;
        colours.highlight_colour = embedded_document.default_highlight_colour;
        colours.bar_colour = embedded_document.default_bar_colour;
    } else {
        set_colour_scheme(0);
    }
    if (argc == 1) {
        long scheme = 0;
        if (!parse_whole_number(argv[0], scheme) || scheme < 0 || scheme > highest_scheme) {
            refuse_colour_parameter();
        }
        set_colour_scheme(int(scheme));
    }

    cursor_hidden();
    page_length = 66;
    insert_mode = true;
    load_embedded_document();
    if (document.has_flag_letter) draw_title_bar();
    draw_status_line();
    view.bottom_line = 0;
    view.draw_pos = document.body_start;
    draw_page();

    for (;;) {
        draw_position_indicator();
        view.last_key = upper_case(read_view_key());
        dispatch_view_key(view.last_key);
    }
}

void exit_viewer() {
    set_background_blink(view.video_kind, true);
    console_set_attr(view.saved_attr);
    for (int row = 1; row <= 25; ++row) {
        blank_row(row, view.saved_attr);
    }
    console_goto(1, 1);
    cursor_normal();
    machine::terminate(0);
}

}  // namespace docshow

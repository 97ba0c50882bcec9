// Jumps to menu targets: by marker, by Alt-digit pick and by the digit of a menu entry.
#include "docshow/dialogs.h"
#include "docshow/document.h"
#include "docshow/find.h"
#include "docshow/pc/console.h"
#include "docshow/view.h"

namespace docshow {

namespace {

constexpr size_t find_text_capacity = 28;
constexpr int rows_on_page = 23;

bool is_digit(uint8_t b) {
    return b >= '0' && b <= '9';
}

void show_from_line(uint16_t line) {
    view.bottom_line = uint16_t(line - 1);
    view.draw_pos = document.line_index[line];
    draw_page();
}

}  // namespace

void goto_marker_target(uint16_t pos) {
    // The target's digits land in the find text, so a later Find offers them.
    find_text_buffer.clear();
    uint32_t target = 0;
    for (uint16_t p = uint16_t(pos + 1); p <= document.text_end && is_digit(text_at(p)); ++p) {
        if (find_text_buffer.size() >= find_text_capacity) continue;
        find_text_buffer += char(text_at(p));
        if (target <= document.last_line) target = target * 10 + (text_at(p) - '0');
    }
    if (!find_text_buffer.empty() && target >= 1 && target <= document.last_line) {
        show_from_line(uint16_t(target));
        return;
    }
    console_write("\x07");
    show_message("Invalid line number");
}

void jump_to_pick(int n) {
    if (document.pick_count == 0) return;
    if (n >= 1) {
        if (n <= document.pick_count) goto_marker_target(document.menu_picks[n]);
        return;
    }
    uint16_t l = 1;
    while (l <= document.last_line && document.line_index[l] < document.menu_picks[1])
        ++l;
    if (l >= document.last_line) return;
    if (l < 9) {
        show_from_line(1);
    } else {
        // The line holding the first marker (l - 1) comes to row 9.
        show_from_line(uint16_t(l - 8));
    }
}

void jump_by_menu_digit(uint8_t digit) {
    uint16_t j = document.line_index[view.bottom_line - (rows_on_page - 1)];
    int count = 0;
    while (j <= document.text_end) {
        uint8_t b = text_at(j);
        if (b == line_end) {
            // The 23 lines on the screen and the one below them.
            if (++count == rows_on_page + 1) return;
        } else if (b == digit) {
            ++j;
            while (j <= document.text_end && is_style_byte(text_at(j)))
                ++j;
            if (j <= document.text_end && text_at(j) == menu_marker) {
                goto_marker_target(j);
                return;
            }
        }
        ++j;
    }
}

}  // namespace docshow

// Find and repeat: a case-insensitive forward search through the document body.
#include "docshow/find.h"

#include <string>

#include "docshow/dialogs.h"
#include "docshow/document.h"
#include "docshow/pc/screen_primitives.h"
#include "docshow/view.h"

namespace docshow {

std::string find_text_buffer;
uint16_t last_found_pos = 0;  // 0 until a search succeeds: R then starts at the body

namespace {

constexpr size_t max_find_length = 28;
constexpr uint8_t prompt_attr = 0x1E;
constexpr uint8_t searching_attr = 0x1F;
constexpr int match_row = 12;  // where a match is placed when the document allows

bool is_digit(uint8_t b) {
    return b >= '0' && b <= '9';
}
uint8_t folded(uint8_t b) {
    return b >= 'a' && b <= 'z' ? uint8_t(b - 32) : b;
}

// The positions of the bytes the last successful search matched, first to last.
struct Match {
    uint16_t positions[max_find_length] = {};
    size_t count = 0;
    uint16_t line = 0;
};
Match match;

// Steps over a menu marker at pos, the style bytes behind it and the target digits behind those.
uint16_t skip_marker_run(uint16_t pos) {
    pos++;
    while (pos <= document.text_end && is_style_byte(text_at(pos)))
        pos++;
    while (pos <= document.text_end && is_digit(text_at(pos)))
        pos++;
    return pos;
}

// One pass forward from just after `start`, never trying a byte twice; true when found.
bool search_from(uint16_t start, const std::string& wanted) {
    const size_t n = wanted.size();
    size_t k = 0;
    uint16_t j = start;
    while (j < document.text_end) {
        j++;
        // A marker may follow another one's digits at once; neither run is ever matched.
        while (j <= document.text_end && text_at(j) == menu_marker)
            j = skip_marker_run(j);
        if (j > document.text_end) return false;
        const uint8_t b = text_at(j);
        if (folded(b) == uint8_t(wanted[k])) {
            match.positions[k++] = j;
            if (k == n) {
                match.count = n;
                return true;
            }
        } else if (!is_style_byte(b)) {
            k = 0;
        }
    }
    return false;
}

uint16_t line_of(uint16_t pos) {
    uint16_t low = 1, high = document.last_line;
    while (low < high) {
        const uint16_t mid = uint16_t((low + high + 1) / 2);
        if (document.line_index[mid] <= pos) {
            low = mid;
        } else {
            high = uint16_t(mid - 1);
        }
    }
    return low;
}

void show_match_page(uint16_t line) {
    if (line + 1 < match_row) {
        view.bottom_line = 0;
        view.draw_pos = document.line_index[1];
    } else {
        view.bottom_line = uint16_t(line - (match_row - 1));
        view.draw_pos = document.line_index[line - (match_row - 2)];
    }
    draw_page();
    draw_position_indicator();
}

// Repaints the matched characters over the cells draw_row gave them.
void highlight_match(uint8_t attribute) {
    const int row = match.line + 1 < match_row ? match.line + 1 : match_row;
    int column = document.left_margin + 1;
    uint16_t pos = document.line_index[match.line];
    for (size_t i = 0; i < match.count; i++) {
        const uint16_t target = match.positions[i];
        while (pos < target) {
            const uint8_t b = text_at(pos);
            if (b == tab) {
                column += 8;
                pos++;
            } else if (b == menu_marker) {
                pos++;
                while (pos <= document.text_end && is_digit(text_at(pos)))
                    pos++;
            } else if (is_style_byte(b)) {
                pos++;
            } else {
                column++;
                pos++;
            }
        }
        if (pos == target && column <= 80) {
            write_at(column, row, attribute, std::string(1, char(text_at(target))));
        }
    }
}

}  // namespace

void find_text(uint8_t key) {
    if (key == 'F') {
        write_at(1, 25, prompt_attr, "Find: ");
        find_text_buffer = edit_line(7, 25, find_text_buffer, int(max_find_length));
        if (find_text_buffer.size() > max_find_length) find_text_buffer.resize(max_find_length);
        draw_status_line();
    }
    if (find_text_buffer.empty() || !entry_confirmed) return;

    std::string wanted;
    for (char c : find_text_buffer.substr(0, max_find_length))
        wanted += char(folded(uint8_t(c)));
    uint16_t start = uint16_t(document.body_start - 1);
    if (key == 'R' && last_found_pos > start) start = last_found_pos;

    write_at(1, 25, searching_attr, "Searching . . . ");
    const bool found = search_from(start, wanted);
    draw_status_line();
    draw_position_indicator();
    if (!found) {
        show_message("    NOT FOUND  ");
        return;
    }
    last_found_pos = match.positions[match.count - 1];
    entry_confirmed = true;
    match.line = line_of(last_found_pos);
    show_match_page(match.line);
    highlight_match(is_colour_adapter() ? 0x1A : 0x70);
}

}  // namespace docshow

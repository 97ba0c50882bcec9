// The one-line entry field of the find prompt and the print dialog.
#include <string>

#include "docshow/dialogs.h"
#include "docshow/pc/console.h"
#include "docshow/pc/screen_primitives.h"
#include "docshow/view.h"

namespace docshow {

// Runs a modal one-line entry field. edit_line draws the offered text, then loops over
// read_view_key, passing ordinary keys to plain_key and scan codes to extended_key, until Enter or
// Esc. Both handlers work on one EntryField. insert_mode outlives a call, so an entry begins in
// whatever mode was left behind, and entry_confirmed tells the caller whether Enter or Esc ended
// the entry, since text is returned either way.
bool insert_mode = true;
bool entry_confirmed = false;

namespace {

constexpr uint8_t field_attr = 0x1F;  // white on blue

struct EntryField {
    int first_column = 1;  // x0
    int row = 25;
    int max_length = 1;
    std::string buffer;
    int idx = 1;  // cursor index in the buffer, from 1
};

int length(const EntryField& f) {
    return int(f.buffer.size());
}

void place_cursor(const EntryField& f) {
    console_goto(f.first_column + f.idx - 1, f.row);
}

void draw_field(const EntryField& f) {
    std::string shown = f.buffer.substr(0, size_t(f.max_length));
    // Padding to the full width wipes characters left on the screen when the text gets shorter.
    shown.resize(size_t(f.max_length), ' ');
    write_at(f.first_column, f.row, console_attr(), shown);
}

bool is_entry_character(uint8_t key) {
    return key >= 32 && key <= 125;
}

void insert_character(EntryField& f, uint8_t ch) {
    if (insert_mode) {
        // A full field ignores the key in insert mode rather than pushing its last character out;
        // overwriting still works there.
        if (length(f) >= f.max_length) return;
        f.buffer.insert(size_t(f.idx - 1), 1, char(ch));
    } else if (f.idx > length(f)) {
        f.buffer.push_back(char(ch));
    } else {
        f.buffer[size_t(f.idx - 1)] = char(ch);
    }
    // On the last cell the cursor stays put, so further keys in overwrite mode keep replacing that
    // same character.
    if (f.idx < f.max_length) f.idx++;
    place_cursor(f);
    draw_field(f);
}

void plain_key(EntryField& f, uint8_t key, const std::string& default_text) {
    if (is_entry_character(key)) {
        insert_character(f, key);
    } else if (key == key_code::backspace) {
        if (f.idx > 1) {
            f.idx--;
            place_cursor(f);
            f.buffer.erase(size_t(f.idx - 1), 1);
            draw_field(f);
        }
    } else if (key == key_code::esc) {
        // No redraw is needed: Esc also ends the loop in edit_line, which then returns the offered
        // text.
        f.buffer = default_text;
    }
}

void extended_key(EntryField& f, uint8_t scan) {
    switch (scan) {
        case key_code::left:
            if (f.idx > 1) f.idx--;
            break;
        case key_code::right:
            if (f.idx < f.max_length && f.idx <= length(f)) f.idx++;
            break;
        case key_code::del:
            if (f.idx <= length(f)) f.buffer.erase(size_t(f.idx - 1), 1);
            break;
        case key_code::home:
            f.idx = 1;
            break;
        case key_code::end:
            // A full field has no cell behind its text, so the cursor rests on the last character:
            // length 5 of 28 gives 6, length 28 gives 28.
            f.idx = length(f) < f.max_length ? length(f) + 1 : length(f);
            break;
        case key_code::ins:
            insert_mode = !insert_mode;
            return;
        default:
            return;
    }
    place_cursor(f);
    draw_field(f);
}

}  // namespace

std::string edit_line(int column, int row, const std::string& default_text, int max_length) {
    console_set_attr(field_attr);
    cursor_normal();
    EntryField f;
    f.first_column = column;
    f.row = row;
    // A width of 0 would put the cursor index at 0, and a negative one would become a huge size in
    // draw_field.
    f.max_length = max_length < 1 ? 1 : max_length;
    f.buffer = default_text;
    console_goto(column, row);
    draw_field(f);
    f.idx = length(f) < f.max_length ? length(f) + 1 : f.max_length;
    place_cursor(f);

    bool first = true;
    uint8_t key = 0;
    do {
        key = read_view_key();
        const bool extended = view.extended_key;
        if (first && !extended && is_entry_character(key)) {
            // Typing a character first replaces the offered text instead of editing it.
            f.buffer.clear();
            f.idx = 1;
            place_cursor(f);
            draw_field(f);
        }
        first = false;
        if (extended) {
            extended_key(f, key);
            key = 0;  // a scan code that equals 13 or 27 does not end the entry
        } else {
            plain_key(f, key, default_text);
        }
    } while (key != key_code::enter && key != key_code::esc);

    entry_confirmed = key == key_code::enter;
    cursor_hidden();
    console_set_attr(colours.text_colour);
    return f.buffer;
}

}  // namespace docshow

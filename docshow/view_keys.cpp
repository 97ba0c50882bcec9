// The keys of the page view and what each one does.
#include "docshow/dialogs.h"
#include "docshow/document.h"
#include "docshow/find.h"
#include "docshow/pc/console.h"
#include "docshow/print.h"
#include "docshow/view.h"

namespace docshow {

namespace {

// Moves the page view in answer to keys. dispatch_view_key picks one of two tables, and
// run_binding calls the action listed for the key. The moving actions set view.bottom_line and
// view.draw_pos, then let draw_row or draw_page advance both. After a drawn page the top line is
// bottom_line - 22, and the line arithmetic here relies on that.
void line_down() {
    if (view.bottom_line >= document.last_line) return;
    scroll_view(true);
    // draw_row raises bottom_line itself, so the next line is looked up here without changing the
    // count.
    view.draw_pos = document.line_index[view.bottom_line + 1];
    draw_row(24);
}

void line_up() {
    if (view.bottom_line < 24) return;
    scroll_view(false);
    view.draw_pos = document.line_index[view.bottom_line - 23];
    view.bottom_line = uint16_t(view.bottom_line - 2);
    draw_row(2, true);
}

void page_down() {
    if (view.bottom_line >= document.last_line) return;
    // Less than a full page is left, so the last 23 lines are shown: with 100 lines and 80 at the
    // bottom, 78 to 100. A drawn page leaves at least 23 in bottom_line, so last_line is at least
    // 24 here and the subtraction can't wrap.
    if (view.bottom_line + 22 > document.last_line) {
        view.bottom_line = uint16_t(document.last_line - 23);
        view.draw_pos = document.line_index[document.last_line - 22];
    } else {
        // The old bottom line becomes the new top line.
        view.draw_pos = document.line_index[view.bottom_line];
        view.bottom_line = uint16_t(view.bottom_line - 1);
    }
    draw_page();
}

void page_up() {
    if (view.bottom_line >= 46) {
        // The old top line becomes the new bottom line.
        view.bottom_line = uint16_t(view.bottom_line - 45);
        view.draw_pos = document.line_index[view.bottom_line + 1];
    } else {
        view.bottom_line = 0;
        view.draw_pos = document.line_index[1];
    }
    draw_page();
}

void go_home() {
    view.bottom_line = 0;
    view.draw_pos = document.line_index[1];
    draw_page();
}

void go_end() {
    // Up to 23 lines fit on one page, and for fewer the subtraction would wrap.
    if (document.last_line < 24) return;
    view.bottom_line = uint16_t(document.last_line - 23);
    view.draw_pos = document.line_index[document.last_line - 22];
    draw_page();
}

void print_if_allowed() {
    if (!document.print_allowed && !document.file_allowed) return;
    print_document();
    // The print dialog writes its prompts on row 25 and can return with one still there.
    draw_status_line();
}

struct KeyBinding {
    // Compared after upper-casing, so a letter is listed only as a capital.
    uint8_t code;
    // Takes no argument; the digit actions read the key from view.last_key, which run_viewer sets
    // before dispatching.
    void (*action)();
};

// Extended keys and Space, by code after upper-casing: Ctrl-PgDn's 118 arrives as 86 and
// Alt-1..Alt-3's 120..122 as 88..90.
constexpr KeyBinding extended_keys[] = {
    {' ', line_down},
    {key_code::down, line_down},
    {key_code::up, line_up},
    {key_code::page_down, page_down},
    {key_code::page_up, page_up},
    {key_code::home, go_home},
    {132, go_home},
    {key_code::end, go_end},
    {86, go_end},
    {key_code::f1, show_help},
    {129, [] { jump_to_pick(0); }},
    {88, [] { jump_to_pick(1); }},
    {89, [] { jump_to_pick(2); }},
    {90, [] { jump_to_pick(3); }},
    {123, [] { jump_to_pick(4); }},
    {124, [] { jump_to_pick(5); }},
    {125, [] { jump_to_pick(6); }},
    {126, [] { jump_to_pick(7); }},
    {127, [] { jump_to_pick(8); }},
    {128, [] { jump_to_pick(9); }},
};

// Keys with a character, by code after upper-casing.
constexpr KeyBinding character_keys[] = {
    {key_code::esc, exit_viewer},
    {'1', [] { jump_by_menu_digit(view.last_key); }},
    {'2', [] { jump_by_menu_digit(view.last_key); }},
    {'3', [] { jump_by_menu_digit(view.last_key); }},
    {'4', [] { jump_by_menu_digit(view.last_key); }},
    {'5', [] { jump_by_menu_digit(view.last_key); }},
    {'6', [] { jump_by_menu_digit(view.last_key); }},
    {'7', [] { jump_by_menu_digit(view.last_key); }},
    {'8', [] { jump_by_menu_digit(view.last_key); }},
    {'9', [] { jump_by_menu_digit(view.last_key); }},
    {'F', [] { find_text('F'); }},
    {'R', [] { find_text('R'); }},
    {'P', print_if_allowed},
};

template <size_t N>
void run_binding(const KeyBinding (&bindings)[N], uint8_t key) {
    // The first match wins, and a key without an entry does nothing.
    for (const KeyBinding& binding : bindings) {
        if (binding.code == key) {
            binding.action();
            return;
        }
    }
}

}  // namespace

void dispatch_view_key(uint8_t key) {
    // The two kinds of key share code numbers: 88 is Alt-1 when extended but the letter X
    // otherwise, so the flag must choose the table. Space is a character that is listed with the
    // movement keys.
    if (view.extended_key || key == ' ') {
        run_binding(extended_keys, key);
    } else {
        run_binding(character_keys, key);
    }
}

}  // namespace docshow

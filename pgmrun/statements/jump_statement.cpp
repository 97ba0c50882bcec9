// J: and the start of a forward label search.
#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/screen/keyboard.h"
#include "pgmrun/statements/decoded_line.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

constexpr uint16_t label_text_bytes = 9;
constexpr uint16_t entry_label_chars = 10;

// The label is further down: read on from the first line not yet read, caching label lines as
// they pass, until it turns up.
void start_label_search() {
    for (uint16_t i = 0; i < label_text_bytes; ++i) {
        set_near_byte(uint16_t(layout::wanted_label + i),
                      near_byte(uint16_t(layout::label_text + i)));
    }
    jumps.search_mode = 1;
    jumps.resume_offset = program.next_line_offset;
    program.next_line_offset = jumps.scan_limit;
    skip_spaces();
    if (scan_char() == ',') ++scan;
    skip_spaces();
    uint16_t i = 0;
    for (; i < entry_label_chars && scan_char_at(i) != 0; ++i) {
        set_near_byte(uint16_t(layout::entry_label + i), scan_char_at(i));
    }
    set_near_byte(uint16_t(layout::entry_label + i), 0);
}

// @a (last A:), @- (last P:), @p (skip to the next P:), @m (skip to the next M:), @ anything
void jump_to_marker() {
    const uint8_t c = to_lower(scan_char_at(1));
    conditions.skip_to_problem = c == 'p';
    conditions.skip_to_match = c == 'm';
    if (c == 'a') program.next_line_offset = jumps.last_accept_line;
    if (c == '-') program.next_line_offset = jumps.last_problem_line;
}

// #offset: backwards (or to this line) at once, forwards by a search for the first line that
// starts at or after it
void jump_to_offset() {
    ++scan;
    jumps.jump_target = uint16_t(eval_int());
    if (jumps.jump_target > program.line_offset) {
        jumps.search_mode = 2;
        // Should the text end first, the label prompt names no label and comes back here.
        jumps.resume_offset = program.next_line_offset;
        set_near_byte(layout::wanted_label, 0);
    } else {
        program.next_line_offset = jumps.jump_target;
    }
}

}  // namespace

// LABEL [,ENTRY] | *LABEL | * | @x | #offset
void jump_statement(const Statement& statement) {
    scan = statement.operand;
    keyboard_poll();
    const uint8_t c = scan_char();
    if (c == '@') {
        jump_to_marker();
    } else if (c == '#') {
        jump_to_offset();
    } else if (c == '*' && (scan_char_at(1) == ' ' || scan_char_at(1) == 0)) {
        program.next_line_offset = jumps.star_line;
    } else {
        if (c == '*') ++scan;
        if (!read_label()) {
            report_error(message::label);
        } else {
            const uint16_t offset = find_label();
            if (offset == 0xFFFF) {
                start_label_search();
                return;
            }
            program.next_line_offset = offset;
        }
    }
    jumps.use_pending = false;
}

// '*' at the end or before a blank | [ '*' ] 0xFD index {0xFB}
bool decode_jump(DecodedLine& line) {
    uint16_t at = line.operand_at;
    const uint8_t after_star = near_byte(uint16_t(at + 1));
    if (near_byte(at) == '*' && (after_star == ' ' || after_star == 0)) {
        line.jump.to_star_line = true;
        return true;
    }
    if (near_byte(at) == '*') ++at;
    if (near_byte(at) != compiled_label_mark) return false;
    line.jump.label_index = near_byte(uint16_t(at + 1));
    line.jump.after_label = past_compiled_reference(at);
    return true;
}

void jump_decoded(const DecodedLine& line) {
    keyboard_poll();
    if (line.jump.to_star_line) {
        program.next_line_offset = jumps.star_line;
    } else {
        // The label text as read_label leaves it for the reference.
        set_near_word(layout::label_text,
                      uint16_t(compiled_label_mark | line.jump.label_index << 8));
        set_near_byte(layout::label_text + 2, 0);
        const uint16_t offset = compiled_label_offset(line.jump.label_index);
        if (offset == 0xFFFF) {
            back_to_text(line.jump.after_label);
            start_label_search();
            return;
        }
        program.next_line_offset = offset;
    }
    jumps.use_pending = false;
}

}  // namespace pgmrun

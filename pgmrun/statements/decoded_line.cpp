// Decoded lines: a table of the lines decoded, each checked against the bytes of the program
// before it runs, the head of a line decoded into a statement record, and the run of a decoded
// line up to its handler.
#include "pgmrun/statements/decoded_line.h"

#include <cstdlib>
#include <cstring>

#include "machine/bios/bios_data.h"
#include "machine/hardware/memory.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/pc/short_bytes.h"
#include "pgmrun/statements/statement_head.h"
#include "pgmrun/statements/trace.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

bool decoded_lines_on = false;

namespace {

// Lines are decoded the second time they run, so a line run once costs nothing more.
enum class SlotState : uint8_t { empty, seen, decoded, not_decoded };

// A line whose bytes change this often (a line that rewrites itself) is read from its text.
constexpr uint8_t changes_most = 8;

// The decoded line is made when the slot first decodes one and kept for the whole run (the
// slots hold plain pointers, so that the table costs nothing at the start or the end of a run).
struct LineSlot {
    uint64_t key = 0;  // the start-up, the line's segment and offset
    SlotState state = SlotState::empty;
    uint8_t changes = 0;
    DecodedLine* line = nullptr;
};

// Runs of code other than the decoded forms so far.
uint32_t other_code_runs = 1;

// Where a decoded statement may write: the data segment, and the BIOS data area with the key
// ring (segment 0040h, whose pointers may be moved anywhere in it).
bool out_of_reach(uint32_t linear, uint32_t count) {
    auto apart = [&](uint32_t from, uint32_t size) {
        return linear + count <= from || linear >= from + size;
    };
    return apart(machine::linear(data_segment.segment, 0), 0x10000) &&
           apart(machine::linear(machine::bios_data::segment, 0), 0x10000);
}

// Start-ups so far: a slot of an earlier one is empty (a test or a harness starts again and
// again in one process).
uint32_t start_ups = 0;

uint64_t key_of(uint16_t segment, uint16_t offset) {
    return uint64_t{start_ups} << 32 | uint32_t{segment} << 16 | offset;
}

// Indexed by the line's offset (and its program's segment), the size a power of two.
constexpr size_t slot_count = 4096;
LineSlot slots[slot_count];

LineSlot& slot_of(uint16_t segment, uint16_t offset) {
    return slots[(offset + segment * 8u) & (slot_count - 1)];
}

uint16_t skip_blanks(uint16_t at) {
    while (near_byte(at) == ' ')
        ++at;
    return at;
}

// '*' ( NAME | 0xFD index {0xFB} | blank | end ) - the label as define_label reads it.
uint16_t decode_label(DecodedLine& line, uint16_t at) {
    ++at;
    const uint8_t c = near_byte(at);
    if (c == ' ' || c == 0) {
        line.star_line = true;
        return at;
    }
    line.defines_label = true;
    if (c == compiled_label_mark) {
        line.label_text[0] = c;
        line.label_text[1] = near_byte(uint16_t(at + 1));
        line.label_text[2] = 0;
        line.label_text_bytes = 3;
        return past_compiled_reference(at);
    }
    if (!is_label_char(c)) return at;
    line.label_name_at = at;
    const uint8_t length = copy_label_name(near_ptr(at), line.label_text);
    line.label_text_bytes = uint8_t(length + 1);
    return uint16_t(at + length);
}

// The line in the line buffer, as the statement loop reads it; false for a line that is read
// from its text every time: a continuation line, X:, a statement without a handler, a head the
// loop reports.
bool decode_head(DecodedLine& line) {
    uint16_t at = skip_blanks(layout::line_buffer);
    if (near_byte(at) == '*') at = decode_label(line, at);
    at = skip_blanks(at);
    if (near_byte(at) == 0) {
        line.form = DecodedForm::nothing;
        return true;
    }
    line.letter = to_lower(near_byte(at));
    if (line.letter == ':' || line.letter == 'x') return false;
    ++at;
    // The record as the letters leave it when the statement runs, which decides its handler.
    Statement statement;
    statement.letter = line.letter;
    for (uint8_t letter = near_byte(at); head_letters[letter] != HeadLetter::end;
         letter = near_byte(++at)) {
        if (line.modifier_letter_count == sizeof line.modifier_letters) return false;
        line.modifier_letters[line.modifier_letter_count++] = letter;
        set_modifier(statement.modifiers, head_letters[letter]);
    }
    if (near_byte(at) == '(') {
        line.condition_at = at;
        if (!decode_condition(at, line.code, line.condition)) return false;
    }
    if (near_byte(at) != ':') return false;
    ++at;
    if (line.letter != 't') at = skip_blanks(at);
    line.operand_at = at;
    if (line.letter == 'r') {
        line.form = DecodedForm::remark;
        return true;
    }
    line.handler = handler_for(statement);
    if (line.handler == nullptr) return false;
    line.form = DecodedForm::handler;
    if (line.letter == 'c' && decode_compute(line)) line.form = DecodedForm::compute;
    if (line.letter == 'j' && decode_jump(line)) line.form = DecodedForm::jump;
    if (line.letter == 'u' && decode_jump(line)) line.form = DecodedForm::use;
    if (line.letter == 'e' && near_byte(line.operand_at) == 0) line.form = DecodedForm::end;
    return true;
}

// The line just fetched into the line buffer; false when it is not decoded.
bool decode(DecodedLine& line) {
    const ProgramStore& p = program;
    line = DecodedLine{};
    line.program_length = p.program_length;
    line.next_line_offset = p.next_line_offset;
    line.length =
        uint16_t(std::strlen(reinterpret_cast<const char*>(near_ptr(layout::line_buffer))));
    if (line.length >= line_chars_max) return false;
    const uint32_t compared = uint32_t(p.next_line_offset - p.line_offset) +
                              (p.next_line_offset < p.program_length ? 1 : 0);
    const uint8_t* text = machine::contiguous(p.program_segment, p.line_offset, compared);
    if (text == nullptr || compared > line.bytes.size()) return false;
    line.linear = machine::linear(p.program_segment, p.line_offset);
    line.byte_count = uint16_t(compared);
    line.out_of_reach = out_of_reach(line.linear, compared);
    line.compared_at_run = other_code_runs;
    std::memcpy(line.bytes.data(), text, compared);
    // The text written back into the line buffer when it is wanted is the one fetched.
    if (std::memcmp(text, near_ptr(layout::line_buffer), line.length) != 0) return false;
    return decode_head(line);
}

// The record's letters again, as read_modifiers reads them from the text.
bool replay_head_letters(const DecodedLine& line, Statement& statement) {
    for (uint8_t i = 0; i < line.modifier_letter_count; ++i) {
        if (read_head_letter(statement, line.modifier_letters[i]) == HeadLetterOutcome::skipped)
            return false;
    }
    return true;
}

// The slower ways out of a decoded line stand apart, so that the way through it stays short.
// The condition read from the text as the loop reads it, statement and all.
[[gnu::noinline]] void read_condition_from_text(const DecodedLine& line, Statement& statement) {
    back_to_text(line.condition_at);
    if (read_condition_and_colon(statement) && statement.letter != 'r') run_handler(statement);
}

void run_form(const DecodedLine& line, Statement& statement) {
    switch (line.form) {
        case DecodedForm::nothing:
        case DecodedForm::remark:
            return;
        case DecodedForm::compute:
            compute_decoded(line);
            return;
        case DecodedForm::jump:
            jump_decoded(line);
            return;
        case DecodedForm::use:
            use_decoded(line, statement);
            return;
        case DecodedForm::end:
            end_decoded(line, statement);
            return;
        case DecodedForm::handler:
            run_from_text(line, statement);
            return;
    }
}

// The decoded line as read_statement_head and run_line run it; false, with nothing done, when
// the loop is to read the line from its text: while a label search or a skip to the next P: or
// M: runs, and when a label line would enter the label cache.
bool run_decoded(const DecodedLine& line, Statement& statement) {
    if (jumps.search_mode != 0 || conditions.skip_to_problem || conditions.skip_to_match)
        return false;
    if (line.defines_label && program.line_offset >= jumps.scan_limit) return false;
    if (line.code.reads_line_text) ensure_line_text();
    if (!line.defines_label && !line.star_line) {
        set_near_byte(layout::label_text, 0);
    } else {
        copy_short(near_ptr(layout::label_text), line.label_text, line.label_text_bytes);
        if (line.star_line) jumps.star_line = program.line_offset;
        if (line.label_name_at != 0) jumps.label_name_pos = line.label_name_at;
    }
    if (program.line_offset > jumps.scan_limit)
        jumps.scan_limit = uint16_t(program.line_offset + 1);
    if (line.form == DecodedForm::nothing) return true;

    conditions.continuation_flag = false;
    statement.letter = line.letter;
    statement.modifiers = StatementModifiers{};
    statement.condition = StatementCondition{};
    const bool runs = line.modifier_letter_count == 0 || replay_head_letters(line, statement);
    keep_head_modifiers(statement);
    if (!runs) return true;
    reset_statement_values();
    if (line.condition_at != 0) {
        statement.condition.expression = line.condition_at;
        bool holds = false;
        if (!run_decoded_condition(line.code, line.condition, holds)) {
            read_condition_from_text(line, statement);
            return true;
        }
        conditions.condition_flag = holds;
        if (!holds) return true;
    }
    statement.operand = line.operand_at;
    run_form(line, statement);
    return true;
}

}  // namespace

void run_from_text(const DecodedLine& line, const Statement& statement) {
    back_to_text(statement.operand);
    line.handler(statement);
}

void note_text_may_change() {
    ++other_code_runs;
}

void back_to_text(uint16_t at) {
    note_text_may_change();
    ensure_line_text();
    scan = at;
}

void init_decoded_lines() {
    ++start_ups;
    const char* value = std::getenv("PGMRUN_DECODE");
    decoded_lines_on = trace_file == nullptr && (value == nullptr || std::strcmp(value, "0") != 0);
}

bool run_decoded_line(Statement& statement, bool& read_the_text) {
    ProgramStore& p = program;
    const uint16_t offset = p.next_line_offset;
    LineSlot& slot = slot_of(p.program_segment, offset);
    if (slot.key != key_of(p.program_segment, offset) || slot.state != SlotState::decoded)
        return false;
    // A line decoded at this offset lies inside a program of the same length; its bytes are
    // plain memory unless a video window has come over them since.
    DecodedLine& line = *slot.line;
    if (line.compared_at_run != other_code_runs || !line.out_of_reach) {
        if (line.program_length != p.program_length ||
            machine::touches_video_window(line.linear, line.byte_count) ||
            !same_bytes(machine::memory().bytes.data() + line.linear, line.bytes.data(),
                        line.byte_count)) {
            slot.state = ++slot.changes > changes_most ? SlotState::not_decoded : SlotState::seen;
            return false;
        }
        line.compared_at_run = other_code_runs;
    }
    p.line_offset = offset;
    p.next_line_offset = line.next_line_offset;
    scan = layout::line_buffer;
    defer_line_text(line.bytes.data(), line.length);
    read_the_text = !run_decoded(line, statement);
    return true;
}

bool decode_fetched_line(Statement& statement) {
    const ProgramStore& p = program;
    LineSlot& slot = slot_of(p.program_segment, p.line_offset);
    const uint64_t key = key_of(p.program_segment, p.line_offset);
    if (slot.key != key || slot.state == SlotState::empty) {
        slot.key = key;
        slot.state = SlotState::seen;
        slot.changes = 0;
        return false;
    }
    if (slot.state != SlotState::seen) return false;
    if (slot.line == nullptr) slot.line = new DecodedLine;
    if (!decode(*slot.line)) {
        slot.state = SlotState::not_decoded;
        return false;
    }
    slot.state = SlotState::decoded;
    return run_decoded(*slot.line, statement);
}

}  // namespace pgmrun

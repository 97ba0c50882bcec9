// Statement lines decoded once: the head read into a statement record, the operands of C: and
// J: into steps, kept with the bytes of the line, so that a line run again is run without being
// read again while its bytes stand as they were.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/decoded_expression.h"

namespace pgmrun {

// How the statement of a decoded line runs.
enum class DecodedForm : uint8_t {
    nothing,  // a line of a label or of blanks only
    remark,   // R:
    compute,  // C: assignments decoded, the rest (if any) read from the text
    jump,     // J: to a label whose reference is written in the text, or to the * line
    use,      // U: to such a label or line
    end,      // E: with nothing after it
    handler,  // any other statement: its handler reads the operand from the line buffer
};

// A J: or U: whose target is decoded.
struct DecodedJump {
    bool to_star_line = false;
    uint8_t label_index = 0;   // the index byte of the label's reference
    uint16_t after_label = 0;  // near offset behind the reference, where an entry label follows
};

struct DecodedLine {
    // What stood in the program when the line was decoded: the line, its line end and the first
    // byte of the line after it, which together decide how the fetch reads it.
    uint32_t linear = 0;  // the address of the line's first byte
    uint16_t program_length = 0;
    uint16_t next_line_offset = 0;
    uint16_t length = 0;  // characters of the line itself
    uint16_t byte_count = 0;
    std::array<uint8_t, line_chars_max + 8> bytes{};
    // The bytes lie where a decoded statement never writes, so that they need to be compared
    // again only after other code has run (see note_text_may_change); the count of such runs
    // when they were compared last.
    bool out_of_reach = false;
    uint32_t compared_at_run = 0;

    // The head. The label text as the label's reading leaves it, and whether reading it can
    // enter the label in the cache (a label line read for the first time).
    uint8_t label_text[10] = {};
    uint8_t label_text_bytes = 1;
    bool defines_label = false;
    bool star_line = false;
    uint16_t label_name_at = 0;  // near offset of a label's name, 0 for a reference or none
    uint8_t letter = 0;
    // The letters between the statement letter and ':', at most 16 (more are read from the text).
    uint8_t modifier_letters[16] = {};
    uint8_t modifier_letter_count = 0;
    uint16_t condition_at = 0;  // the near offset of its '(', 0 for none
    DecodedExpression condition;
    uint16_t operand_at = 0;

    DecodedForm form = DecodedForm::nothing;
    StatementHandler handler = nullptr;
    std::vector<DecodedAssignment> assignments;
    uint16_t compute_rest_at = 0;  // where the text of a C: is read on from, 0 when it is not
    DecodedJump jump;
    DecodedCode code;
};

// Start-up: the lines decoded before are forgotten. The switch: PGMRUN_DECODE=0 in the
// environment runs every line from its text. Lines are not decoded while a trace is written
// either, so that the trace sees every line as read.
void init_decoded_lines();
extern bool decoded_lines_on;

// The statement loop's two ways in, each true when it ran the line. The line at
// next_line_offset, when its decoded form is still good: line_offset and next_line_offset are
// then moved on as the fetch moves them, and `read_the_text` tells the loop to fetch the line's
// text and run it from there after all (before anything of it was done).
bool run_decoded_line(Statement& statement, bool& read_the_text);
// The line just fetched: decoded when it is run the second time, and run decoded then.
bool decode_fetched_line(Statement& statement);

// Code other than the decoded forms is about to run: it may write anywhere, program text
// included. The decoded forms write only the data segment (an assignment that would write on
// past its end is left to the evaluator) and, through the DOS key check, the BIOS data area and
// the keyboard ring wherever its pointers there put it.
void note_text_may_change();
// The way from a decoded form back to the line's text, where that form leaves the rest of the
// line to the interpreter: other code is about to run, and the scan pointer is set at `at` in the
// line's text in the line buffer.
void back_to_text(uint16_t at);

// The operands of C: and J: (and U:) into the decoded line; false when they are read from the
// text.
bool decode_compute(DecodedLine& line);
bool decode_jump(DecodedLine& line);
void compute_decoded(const DecodedLine& line);
void jump_decoded(const DecodedLine& line);
void use_decoded(const DecodedLine& line, const Statement& statement);
void end_decoded(const DecodedLine& line, const Statement& statement);
// The statement's handler on the line's text, where a decoded form leaves the statement to it
// before it has done anything.
void run_from_text(const DecodedLine& line, const Statement& statement);

// The rest of a C: line read from its text: assignments from the scan pointer.
void compute_from_scan();

}  // namespace pgmrun

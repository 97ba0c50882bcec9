// The U: fallback: a label found nowhere in the running program names a program file, which is
// entered as the subroutine in a DOS block of its own.
#include <cstring>

#include <unistd.h>

#include "machine/dos/arena.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/named_file.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

namespace {

constexpr int32_t largest_program = 0xFFFF;
constexpr uint16_t entry_label_chars = 10;

void fatal(const char* message) {
    report_error(message);
    stop_program();
}

}  // namespace

void load_used_program(const Statement& statement) {
    jumps.use_pending = false;
    program.end_of_program = false;
    jumps.search_mode = 0;

    char* name = reinterpret_cast<char*>(near_ptr(layout::wanted_label));
    std::strcat(name, ".PGM");
    const Unscramble unscramble = statement.modifiers.j_flag && statement.modifiers.hold_flag
                                      ? Unscramble::no
                                      : Unscramble::yes;

    push_string(layout::wanted_label, int16_t(std::strlen(name)));
    const int64_t size = open_named_file(true);
    if (size < 0) {
        put_text(name);
        put_text(" not found");
        put_char(13);
        program.next_line_offset = jumps.resume_offset;
        if (use_depth > 0) --use_depth;
        return;
    }
    close(named_file_handle);
    named_file_handle = -1;
    // Lengths and offsets in a program are 16-bit: a longer file cannot be run whole.
    if (size > largest_program) fatal(message::file);

    const uint16_t segment = machine::alloc_paragraphs(uint16_t(size / 16 + 1));
    if (segment == 0) fatal(message::mspace);
    uint16_t length = load_program_file(segment, name, unscramble, uint16_t(size));
    if (length == 0) {
        length =
            load_program_file(segment, find_on_path(name, "PIPATH"), unscramble, uint16_t(size));
    }
    // An empty file is found but holds no program.
    if (length == 0) {
        machine::free_paragraphs(segment);
        fatal(message::file);
    }
    program.program_segment = segment;
    program.program_length = length;
    program.next_line_offset = 0;

    // The caller has been read to its end by the search that failed: its frame keeps how far.
    UseFrame frame = use_frame(uint16_t(use_depth - 1));
    frame.cache_base = label_cache.base;
    frame.scan_limit = jumps.scan_limit;
    set_use_frame(uint16_t(use_depth - 1), frame);

    label_cache.base = label_cache.top;
    jumps.last_accept_line = 0;
    jumps.scan_limit = 0;
    jumps.last_problem_line = 0;

    // Any text after the label of the U: names where to start in the entered program.
    scan = layout::line_buffer;
    uint16_t i = 0;
    for (; i < entry_label_chars && near_byte(uint16_t(layout::entry_label + i)) != 0; ++i) {
        set_near_byte(uint16_t(layout::line_buffer + i),
                      near_byte(uint16_t(layout::entry_label + i)));
    }
    set_near_byte(uint16_t(layout::line_buffer + i), 0);
    if (i > 0) {
        conditions.borrowed_line_flag = true;
        jump_statement(with_operand(statement, layout::line_buffer));
    }
}

}  // namespace pgmrun

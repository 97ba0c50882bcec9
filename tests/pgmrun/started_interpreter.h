// The interpreter started in a test as a run starts it, and a statement line put where the line
// fetch leaves it, for the fixtures that drive the interpreter's pieces directly.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "machine/bios/host_link.h"
#include "machine/dos/arena.h"
#include "machine/machine.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/statements/start_up.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

// Boots the machine with no front-end linked (waits move the clock), opens the data segment,
// gives the program an empty area of `area_paragraphs` (none for 0) and does start-up. Call it
// under ASSERT_NO_FATAL_FAILURE.
inline void start_interpreter(const machine::MachineConfig& config, uint16_t area_paragraphs = 0) {
    machine::host_link() = machine::HostLink{};
    machine::boot(config);
    ASSERT_TRUE(open_data_segment());
    program = ProgramStore{};
    if (area_paragraphs != 0) {
        program.main_program_area = machine::alloc_paragraphs(area_paragraphs);
        ASSERT_NE(program.main_program_area, 0);
        program.program_segment = program.main_program_area;
        program.program_capacity = uint16_t(area_paragraphs * 16 - 1);
    }
    start_up();
}

// The machine configuration most fixtures boot: the clock moves only when a wait moves it.
inline machine::MachineConfig virtual_clock() {
    machine::MachineConfig config;
    config.clock = machine::ClockSource::virtual_time;
    return config;
}

// The line `op_code` (with its colon) `operand` in the line buffer, zeros behind it, the scan on
// the operand and the statement's values reset.
inline void put_statement(std::string_view op_code, std::string_view operand) {
    std::memset(near_ptr(layout::line_buffer), 0, layout::line_buffer_size);
    std::memcpy(near_ptr(layout::line_buffer), op_code.data(), op_code.size());
    std::memcpy(near_ptr(uint16_t(layout::line_buffer + op_code.size())), operand.data(),
                operand.size());
    scan = uint16_t(layout::line_buffer + op_code.size());
    reset_statement_values();
}

// The record the statement loop hands a handler, with these modifiers and the operand at the
// scan pointer.
inline Statement statement_at_scan(const StatementModifiers& modifiers = {}) {
    return Statement{.modifiers = modifiers, .operand = scan};
}

}  // namespace pgmrun

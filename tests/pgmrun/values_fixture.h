// A booted machine with the interpreter's data segment and value areas set up as start-up leaves
// them, and a program area whose line at `line_at` is the statement being evaluated, so that
// names rewritten into the program text can be read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "machine/hardware/memory.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/options.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/values/value_model.h"
#include "pgmrun/values/values.h"

#include "tests/pgmrun/started_interpreter.h"

namespace pgmrun {

class ValuesFixture : public ::testing::Test {
protected:
    static constexpr uint16_t area_paragraphs = 0x800;
    static constexpr uint16_t line_at = 0x40;
    StatementModifiers modifiers{};  // of the statements run

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_interpreter(machine::MachineConfig{}, area_paragraphs));
        options.ignore_errors = true;  // errors only set error_flag and last_error_message
        match_result = MatchResult{};
        last_length = 0;
    }

    // The statement line as the line fetch leaves it, with the per-statement reset done.
    void put_line(std::string_view text) {
        std::string bytes(text);
        bytes += '\0';
        machine::copy_to_far(program.program_segment, line_at, bytes.data(),
                             uint32_t(bytes.size()));
        fetch_again();
    }

    // The line read back from the program text, as its next execution sees it.
    void fetch_again() {
        std::memset(near_ptr(layout::line_buffer), 0, layout::line_buffer_size);
        machine::copy_from_far(near_ptr(layout::line_buffer), program.program_segment, line_at,
                               layout::line_buffer_size - 1);
        program.line_offset = line_at;
        scan = layout::line_buffer;
        conditions.error_flag = false;
        conditions.borrowed_line_flag = false;
        last_error_message = nullptr;
        reset_statement_values();
    }

    // Runs a handler on `operand` (the text after the colon).
    void run(StatementHandler handler, std::string_view operand) {
        put_line(operand);
        handler(statement_at_scan(modifiers));
    }
    void compute(std::string_view operand) { run(compute_statement, operand); }
    void dimension(std::string_view operand) { run(dimension_statement, operand); }

    std::string program_line() {
        char bytes[layout::line_buffer_size] = {};
        machine::copy_from_far(bytes, program.program_segment, line_at, sizeof bytes - 1);
        return bytes;
    }

    static std::string text_of(StringRef s) {
        return std::string(reinterpret_cast<const char*>(near_ptr(s.text)),
                           size_t(s.length < 0 ? 0 : s.length));
    }
    static std::string message() { return last_error_message ? last_error_message : ""; }
    static std::string rest() { return reinterpret_cast<const char*>(near_ptr(scan)); }

    // The value of an expression as text (numbers as T: would type them).
    std::string value_of(std::string_view expression) {
        put_line(expression);
        if (!eval_expr()) return "<fail>";
        return text_of(pop_string());
    }

    // A variable's record found by name, without creating or rewriting anything.
    static uint16_t record_named(const char* name) {
        for (uint16_t i = limits::first_user_record; i < values.next_variable; ++i) {
            uint16_t r = record_offset(i);
            if (std::strcmp(reinterpret_cast<const char*>(near_ptr(r)), name) == 0) return r;
        }
        return 0;
    }
    static float number_named(const char* name) {
        uint16_t r = record_named(name);
        return r ? near_float(record_value(r)) : -12345.0f;
    }
    static std::string string_named(const char* name) {
        uint16_t r = record_named(name);
        if (r == 0 || record_type(r) != var_type::string) return "<no string>";
        return reinterpret_cast<const char*>(near_ptr(record_data(r)));
    }
};

}  // namespace pgmrun

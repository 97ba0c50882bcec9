// A booted machine with the interpreter's data segment, the value areas and an empty label cache
// as start-up leaves them, and a program area, for driving the label, jump and linking
// statements one line at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "machine/hardware/memory.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/options.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/values/values.h"

#include "tests/pgmrun/started_interpreter.h"

namespace pgmrun {

class LabelFixture : public ::testing::Test {
protected:
    static constexpr uint16_t area_paragraphs = 0x200;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_interpreter(machine::MachineConfig{}, area_paragraphs));
        program.program_length = program.program_capacity;
        options.ignore_errors = true;  // errors only set error_flag
    }

    // The line at `offset` of the running program, as the line fetch leaves it.
    void put_line(uint16_t offset, std::string_view text) {
        machine::copy_to_far(program.program_segment, offset, text.data(), uint32_t(text.size()));
        std::memset(near_ptr(layout::line_buffer), 0, layout::line_buffer_size);
        std::memcpy(near_ptr(layout::line_buffer), text.data(), text.size());
        program.line_offset = offset;
        program.next_line_offset = uint16_t(offset + text.size() + 1);
        scan = layout::line_buffer;
    }

    // A line as the statement loop reads it: a label line enters the cache the first time.
    void read_line(uint16_t offset, std::string_view text) {
        put_line(offset, text);
        skip_spaces();
        if (scan_char() == '*') define_label();
        if (program.line_offset >= jumps.scan_limit) jumps.scan_limit = uint16_t(offset + 1);
    }

    // Reads the label reference at position `at` of the line at `offset` and looks it up.
    uint16_t look_up(uint16_t offset, std::string_view text, uint16_t at = 0) {
        put_line(offset, text);
        scan = uint16_t(scan + at);
        EXPECT_TRUE(read_label());
        return find_label();
    }

    std::string program_bytes(uint16_t offset, uint16_t count) {
        std::string bytes(count, '\0');
        machine::copy_from_far(bytes.data(), program.program_segment, offset, count);
        return bytes;
    }

    std::string label_text() { return reinterpret_cast<const char*>(near_ptr(layout::label_text)); }
    std::string wanted_label() {
        return reinterpret_cast<const char*>(near_ptr(layout::wanted_label));
    }
    std::string entry_label() {
        return reinterpret_cast<const char*>(near_ptr(layout::entry_label));
    }
    uint16_t entries() { return uint16_t((label_cache.top - label_cache.base) / 10); }
};

}  // namespace pgmrun

// A booted machine (virtual clock, no front-end) with the interpreter's data segment, a program
// area and the text screen of start-up, for driving the interpreter's pieces directly.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "machine/bios/bios_data.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/line/options.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/screen/screen.h"

#include "tests/pgmrun/started_interpreter.h"

namespace pgmrun {

// Starts the interpreter on a virtual clock for each test and gives the test a direct way to its
// program text, line buffer and text screen. A test puts text into the program area, calls the
// interpreter's own functions and reads the outcome back from the machine's memory. The program
// state and scramble_choice live outside the class, so SetUp puts the choice back to by_content
// before each test.
class InterpreterFixture : public ::testing::Test {
protected:
    static constexpr uint16_t area_paragraphs = 0x800;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_interpreter(virtual_clock(), area_paragraphs));
        scramble_choice = ScrambleChoice::by_content;
    }

    void set_program(std::string_view text) {
        // No closing zero is copied, so program_length has to mark the end of the text. It holds
        // 16 bits, which limits the text to 65535 bytes.
        machine::copy_to_far(program.program_segment, 0, text.data(), uint32_t(text.size()));
        program.program_length = uint16_t(text.size());
        program.next_line_offset = 0;
        program.end_of_program = false;
    }

    std::string line_buffer() const {
        return reinterpret_cast<const char*>(near_ptr(layout::line_buffer));
    }

    // Characters of a row of a text page, trailing blanks removed.
    static std::string screen_row(int row, int page = 0) {
        uint16_t columns =
            machine::read_word(machine::bios_data::segment, machine::bios_data::video_columns);
        uint16_t page_size =
            machine::read_word(machine::bios_data::segment, machine::bios_data::video_page_size);
        std::string text;
        for (int col = 0; col < columns; ++col) {
            // A cell is two bytes, character first. With 80 columns, row 2, column 5 of page 0
            // lies at (2 * 80 + 5) * 2 = 330.
            uint16_t offset = uint16_t(page * page_size + (row * columns + col) * 2);
            text += char(machine::read_byte(machine::colour_segment, offset));
        }
        while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
            text.pop_back();
        return text;
    }

    static uint8_t screen_attr(int row, int col) {
        uint16_t columns =
            machine::read_word(machine::bios_data::segment, machine::bios_data::video_columns);
        // The + 1 selects the attribute byte of the cell; without a page offset this reads page 0.
        return machine::read_byte(machine::colour_segment, uint16_t((row * columns + col) * 2 + 1));
    }
};

}  // namespace pgmrun

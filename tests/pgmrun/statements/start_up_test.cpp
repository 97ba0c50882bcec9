// Start-up: the program area, the speed units, the defaults.
#include <gtest/gtest.h>

#include <vector>

#include "pgmrun/pc/speed.h"
#include "pgmrun/statements/start_up.h"
#include "tests/pgmrun/interpreter_fixture.h"

namespace pgmrun {
namespace {

// Checks what start-up derives from the command line and the machine: the size and source of the
// program area, the speed constants and the first statement state. A test puts arguments, memory
// or old state in place, runs the step, then reads the shared globals it leaves. The machine id is
// read while start_up runs, so a changed id needs another start_up to show.
class StartUpTest : public InterpreterFixture {};

// Puts the program name in place zero, as argv has it, so the rows list the arguments alone. args
// is taken by value because the insert changes it.
CommandLine command_line(std::vector<const char*> args) {
    args.insert(args.begin(), "pgmrun");
    return read_command_line(int(args.size()), const_cast<char**>(args.data()));
}

TEST_F(StartUpTest, SizeArgumentSetsTheProgramArea) {
    struct Row {
        std::vector<const char*> args;
        bool in_memory;
        uint16_t paragraphs;
        uint16_t capacity;
    };
    // The capacity is the block in bytes less one: 512 paragraphs of 16 bytes are 8192, hence
    // 8191. The digits 1, 4 and 8 give that many times 512 paragraphs; 9 gets the same as 8, whose
    // 4096 paragraphs already make 64K.
    const Row rows[] = {
        {{"NAME"}, false, 2048, 32767},
        {{"NAME", "1"}, false, 512, 8191},
        {{"NAME", "4"}, false, 2048, 32767},
        {{"NAME", "8"}, false, 4096, 65535},
        {{"NAME", "9"}, false, 4096, 65535},
        {{"NAME", "0"}, false, 2112, 33791},
        {{"NAME", "A"}, false, 512, 8191},   // low 4 bits of the letter
        {{"NAME", "12"}, false, 512, 8191},  // only the first character counts
        {{"123", "0", "500"}, true, 2048, 32767},
        {{"NAME", "0", "500"}, false, 2112, 33791},  // the first argument is no number
    };
    for (const Row& row : rows) {
        CommandLine line = command_line(row.args);
        std::string name =
            std::string(row.args[0]) + " " + (row.args.size() > 1 ? row.args[1] : "");
        EXPECT_EQ(line.in_memory, row.in_memory) << name;
        EXPECT_EQ(line.paragraphs, row.paragraphs) << name;
        ASSERT_TRUE(allocate_program_area(line.paragraphs)) << name;
        EXPECT_EQ(program.program_capacity, row.capacity) << name;
        EXPECT_EQ(machine::block_size(program.main_program_area), row.paragraphs) << name;
        // Given back so that one row's block does not reduce the memory for the next.
        machine::free_paragraphs(program.main_program_area);
    }
}

TEST_F(StartUpTest, WithoutDosMemoryTheAreaComesFromTheNearHeap) {
    // Takes the largest free block until a request gives 0, which leaves no DOS memory for the
    // area.
    while (machine::alloc_paragraphs(machine::largest_free_block()) != 0) {
    }
    ASSERT_TRUE(allocate_program_area(2048));
    // The size no longer follows the 2048 paragraphs asked for, which would give 32767.
    EXPECT_EQ(program.program_capacity, 8192);
    uint32_t area = uint32_t{program.main_program_area} * 16;
    uint32_t segment_start = uint32_t{data_segment.segment} * 16;
    EXPECT_GE(area, segment_start + layout::heap_start);
    EXPECT_LT(area + 8192, segment_start + 0x10000);
}

TEST_F(StartUpTest, SpeedUnitsAreATickAndAThirdOfOne) {
    start_up();
    EXPECT_NEAR(sound_unit_ms(), 1000.0 / 18.2, 1.0);
    EXPECT_NEAR(delay_unit_ms(), 1000.0 / 18.2 / 3, 2.0);
}

TEST_F(StartUpTest, MachineId253KeepsItsFixedConstants) {
    machine::write_byte(0xF000, 0xFFFE, 253);
    start_up();
    EXPECT_EQ(machine_id, 253);
    EXPECT_EQ(speed_constant_sound, 500);
    EXPECT_EQ(speed_constant_delay, 700);
    machine::write_byte(0xF000, 0xFFFE, 0xFC);
    start_up();
    double calibrated_sound = speed_constant_sound;
    double calibrated_delay = speed_constant_delay;
    // Kept before the next start_up replaces the constants. A unit is proportional to its
    // constant: had calibration given 1000, the fixed 500 would halve the sound unit.
    double sound = sound_unit_ms();
    double delay = delay_unit_ms();
    machine::write_byte(0xF000, 0xFFFE, 253);
    start_up();
    EXPECT_NEAR(sound_unit_ms(), sound * 500 / calibrated_sound, 1e-9);
    EXPECT_NEAR(delay_unit_ms(), delay * 700 / calibrated_delay, 1e-9);
}

TEST_F(StartUpTest, DefaultsOfTheStatementState) {
    // Values unlike the defaults, so that a field start_up failed to reset would show below.
    conditions.error_flag = true;
    conditions.match_flag = true;
    options.ignore_errors = true;
    options.answer_max = 12;
    program.next_line_offset = 99;
    set_near_byte(layout::answer_buffer, 'x');
    start_up();
    EXPECT_FALSE(conditions.error_flag);
    EXPECT_FALSE(conditions.match_flag);
    EXPECT_FALSE(options.ignore_errors);
    EXPECT_EQ(options.answer_max, 80);
    EXPECT_EQ(options.answer_timeout, 1000000u);
    EXPECT_EQ(program.next_line_offset, 0);
    EXPECT_EQ(near_byte(layout::answer_buffer), 0);
    EXPECT_EQ(machine::read_byte(machine::bios_data::segment, machine::bios_data::video_mode), 0);
    EXPECT_EQ(screen.win_right, 39);
    EXPECT_EQ(screen.text_attr, 7);
}

}  // namespace
}  // namespace pgmrun

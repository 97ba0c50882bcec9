// U: into program files of their own and L:, with the DOS blocks they take and give back.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pgmrun/values/named_file.h"
#include "pgmrun/values/values.h"
#include "tests/pgmrun/label_fixture.h"

namespace pgmrun {
namespace {

class LinkingTest : public LabelFixture {
protected:
    void SetUp() override {
        LabelFixture::SetUp();
        char pattern[] = "/tmp/linking_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        previous_folder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        scramble_choice = ScrambleChoice::force_plain;
        // A caller of some length, so that lines can be put anywhere in it.
        sub_text = padded("*part2 T:two\nE:\n");
        write_file("SUB.PGM", sub_text);
        write_file("DEEPER.PGM", padded("T:deep\n"));
        write_file("NEXT.PGM", "T:next\n*start T:go\n");
        free_at_start = machine::free_paragraph_total();
    }

    void TearDown() override {
        std::filesystem::current_path(previous_folder);
        std::filesystem::remove_all(folder);
    }

    static std::string padded(std::string text) {
        while (text.size() < 300)
            text += "R:padding\n";
        return text;
    }

    void write_file(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    // U:target on the line at `offset` of the running program whose label is nowhere in it:
    // the search runs to the end of the text, and the statement loop enters the program file.
    void use_program_file(uint16_t offset, const std::string& operand) {
        put_line(offset, "U:" + operand);
        scan = uint16_t(scan + 2);
        const Statement use{.letter = 'u', .operand = scan};
        use_statement(use);
        ASSERT_EQ(jumps.search_mode, 1);
        jumps.scan_limit = uint16_t(program.program_length - 1);
        program.end_of_program = true;
        load_used_program(use);
    }

    std::string sub_text;
    std::filesystem::path folder;
    std::filesystem::path previous_folder;
    uint32_t free_at_start = 0;
};

TEST_F(LinkingTest, EnteredProgramReturnsAndGivesBackItsBlock) {
    read_line(0, "*mine");
    program.program_length = 1000;
    jumps.last_accept_line = 30;
    jumps.last_problem_line = 40;
    use_program_file(100, "sub");
    // J:@a and J:@- in the entered program know only its own A: and P: lines.
    EXPECT_EQ(jumps.last_accept_line, 0);
    EXPECT_EQ(jumps.last_problem_line, 0);
    jumps.last_accept_line = 5;
    jumps.last_problem_line = 6;

    EXPECT_NE(program.program_segment, program.main_program_area);
    EXPECT_EQ(program.program_length, sub_text.size());
    EXPECT_EQ(program.next_line_offset, 0);
    EXPECT_FALSE(program.end_of_program);
    EXPECT_EQ(jumps.scan_limit, 0);
    EXPECT_EQ(use_depth, 1);
    EXPECT_EQ(use_frame(0).scan_limit, 999);  // how far the caller was read by the search
    EXPECT_LT(machine::free_paragraph_total(), free_at_start);
    EXPECT_EQ(machine::read_byte(program.program_segment, 1), 'p');  // the text is in its block

    read_line(0, "*part2 T:two");
    EXPECT_EQ(entries(), 1);  // the callee's own section

    put_line(20, "E:");
    scan = uint16_t(scan + 2);
    end_statement(Statement{.letter = 'e', .operand = scan});
    EXPECT_EQ(program.program_segment, program.main_program_area);
    EXPECT_EQ(program.program_length, 1000);
    EXPECT_EQ(program.next_line_offset, 106);
    EXPECT_EQ(jumps.scan_limit, 999);
    EXPECT_EQ(jumps.last_accept_line, 30);
    EXPECT_EQ(jumps.last_problem_line, 40);
    EXPECT_EQ(entries(), 1);  // the caller's label only
    EXPECT_EQ(machine::free_paragraph_total(), free_at_start);
}

TEST_F(LinkingTest, EnteredProgramStartsAtTheLabelAfterTheName) {
    use_program_file(100, "Sub,part2");
    EXPECT_EQ(jumps.search_mode, 1);
    EXPECT_EQ(wanted_label(), "part2");
    EXPECT_EQ(program.next_line_offset, 0);
    EXPECT_EQ(jumps.resume_offset, 0);  // not there: the top of the entered program
    EXPECT_FALSE(jumps.use_pending);    // and no further file is tried
}

TEST_F(LinkingTest, MissingProgramFileContinuesAfterTheUse) {
    use_program_file(100, "nothere");
    EXPECT_EQ(use_depth, 0);
    EXPECT_EQ(program.program_segment, program.main_program_area);
    EXPECT_EQ(program.next_line_offset, 110);
    EXPECT_EQ(jumps.search_mode, 0);
    EXPECT_FALSE(jumps.use_pending);
    EXPECT_FALSE(conditions.error_flag);
    EXPECT_EQ(machine::free_paragraph_total(), free_at_start);
}

TEST_F(LinkingTest, LinkFromInsideEnteredProgramsReleasesEveryBlock) {
    use_program_file(100, "sub");
    // A subroutine of the entered program itself, then a second program file from there.
    read_line(0, "*loc");
    put_line(10, "U:loc");
    scan = uint16_t(scan + 2);
    use_statement(Statement{.letter = 'u', .operand = scan});
    EXPECT_EQ(use_depth, 2);
    use_program_file(40, "deeper");
    EXPECT_EQ(use_depth, 3);

    jumps.last_accept_line = 5;
    jumps.last_problem_line = 6;
    put_line(10, "L:NEXT");
    scan = uint16_t(scan + 2);
    link_statement(Statement{.letter = 'l', .operand = scan});
    EXPECT_EQ(jumps.last_accept_line, 0);
    EXPECT_EQ(jumps.last_problem_line, 0);
    EXPECT_EQ(machine::free_paragraph_total(), free_at_start);
    EXPECT_EQ(use_depth, 0);
    EXPECT_EQ(program.program_segment, program.main_program_area);
    EXPECT_EQ(program.program_length, 19);
    EXPECT_EQ(program.next_line_offset, 0);
    EXPECT_EQ(label_cache.base, label_cache.block);
    EXPECT_EQ(label_cache.top, label_cache.block);
    EXPECT_EQ(jumps.scan_limit, 0);
    EXPECT_EQ(machine::read_byte(program.main_program_area, 2), 'n');
}

TEST_F(LinkingTest, LinkToALabel) {
    jumps.scan_limit = 500;
    put_line(400, "LJH:next , start");
    scan = uint16_t(scan + 4);
    link_statement(Statement{.letter = 'l', .operand = scan});
    EXPECT_EQ(jumps.search_mode, 1);
    EXPECT_EQ(wanted_label(), "start");
    EXPECT_EQ(program.next_line_offset, 0);
    EXPECT_EQ(jumps.resume_offset, 0);
}

TEST_F(LinkingTest, LinkFailuresEndTheRun) {
    write_file("BIG.PGM", std::string(program.program_capacity, 'R'));
    put_line(0, "L:nothere");
    scan = uint16_t(scan + 2);
    EXPECT_EXIT(link_statement(Statement{.letter = 'l', .operand = scan}),
                ::testing::ExitedWithCode(0), "");
    put_line(0, "L:big");
    scan = uint16_t(scan + 2);
    EXPECT_EXIT(link_statement(Statement{.letter = 'l', .operand = scan}),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(LinkingTest, OpensNamedFiles) {
    std::filesystem::create_directory(folder / "lib");
    write_file("lib/DATA.TXT", "12345");
    write_file("HUGE.BIN", "");
    std::filesystem::resize_file(folder / "HUGE.BIN", int64_t{3} << 30);  // a hole: no disk used
    ASSERT_EQ(setenv("PIPATH", "lib", 1), 0);

    struct Row {
        const char* name;
        bool use_pipath;
        int64_t size;
    };
    const Row rows[] = {
        {"next.pgm", false, 19}, {"NEXT.PGM", true, 19}, {"data.txt", false, -1},
        {"data.txt", true, 5},   {"none", true, -1},     {"huge.bin", false, int64_t{3} << 30},
    };
    for (const Row& row : rows) {
        const std::string name = row.name;
        std::memcpy(near_ptr(layout::answer_buffer), name.data(), name.size());
        push_string(layout::answer_buffer, int16_t(name.size()));
        EXPECT_EQ(open_named_file(row.use_pipath), row.size) << row.name;
        if (row.size >= 0) {
            EXPECT_GE(named_file_handle, 0);
            close(named_file_handle);
        }
    }
    unsetenv("PIPATH");
}

}  // namespace
}  // namespace pgmrun

// T: with the s modifier: the rules of single commands that the screen dumps of the end-to-end
// cases do not show (the BIOS state behind them, the clock).
#include <gtest/gtest.h>

#include "machine/bios/bios_data.h"
#include "machine/bios/time_of_day.h"
#include "machine/bios/video.h"
#include "machine/hardware/memory.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/pc/speed.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/statements/handlers.h"

#include "tests/pgmrun/started_interpreter.h"

namespace pgmrun {
namespace {

namespace bd = machine::bios_data;

// Runs screen commands through screen_commands() and checks their effect in the interpreter's own
// screen state, in the BIOS data area, in video memory and in the adapter registers. Each test
// starts a new interpreter on a virtual clock, so that delays can be measured. Within a test the
// screen carries over from one run() to the next, and many expected values build on the commands
// before them.
class ScreenCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start_interpreter(virtual_clock())); }

    static void run(const char* operand) {
        put_statement("TS:", operand);
        conditions.error_line = -1;
        // Cleared for each statement, so that a message found afterwards is its own.
        last_error_message = nullptr;
        screen_commands(statement_at_scan());
    }
    static uint8_t data_byte(uint16_t offset) { return machine::read_byte(bd::segment, offset); }
};

TEST_F(ScreenCommands, ModeFiveIsModeFourWithTheSecondPalette) {
    run("m5");
    EXPECT_EQ(screen.video_mode, 5);
    // The BIOS is given mode 4; what makes it mode 5 is palette bit 0x20, which m4 has to clear
    // again.
    EXPECT_EQ(data_byte(bd::video_mode), 4);
    EXPECT_EQ(data_byte(bd::cga_palette) & 0x20, 0x20);
    run("m4");
    EXPECT_EQ(data_byte(bd::cga_palette) & 0x20, 0);
    EXPECT_EQ(screen.cursor_type, 95);
    EXPECT_EQ(screen.max_col, 39);
    EXPECT_EQ(screen.pixel_width, 320);
}

TEST_F(ScreenCommands, ModeLettersSetTheEquipmentByteAndTheQuestionMarkKeepsTheScreen) {
    run("m3m");
    EXPECT_EQ(data_byte(bd::equipment_word) & 0x10, 0x10);
    run("m3c");
    EXPECT_EQ(data_byte(bd::equipment_word) & 0x10, 0);
    // The window begins at column 2 and g1,1 counts from its corner, so the cursor stands at
    // column 3, the value checked after m3?.
    run("v2,9,3,7;p1,0;g1,1");
    machine::write_word(machine::colour_segment, 0, 0x1F41);
    run("m3?");
    EXPECT_EQ(machine::read_word(machine::colour_segment, 0), 0x1F41) << "not cleared";
    EXPECT_EQ(screen.visual_page, 1) << "pages kept";
    EXPECT_EQ(screen.win_left, 0);
    EXPECT_EQ(screen.win_bottom, 24);
    EXPECT_EQ(screen.cursor_col, 3) << "cursor kept";
    run("m1?");
    EXPECT_EQ(screen.max_col, 39) << "another mode is set";
    EXPECT_EQ(screen.visual_page, 0);
}

TEST_F(ScreenCommands, CursorShapesInTextModesOnly) {
    struct Case {
        const char* operand;
        uint16_t shape;  // start line high, end line low; the end line of start-up is 7
    };
    const Case cases[] = {
        {"c0", 0x0900}, {"c1", 0x0607}, {"c2", 0x0008}, {"c3", 0x0407}, {"c7", 0x0607}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operand);
        // Leaves 0x0008 behind, so that one of the other commands doing nothing would be noticed.
        run("c2");
        run(c.operand);
        EXPECT_EQ(machine::read_word(bd::segment, bd::cursor_shape), c.shape);
    }
    // In a text mode c0 stores 0x0900; here only cursor_type takes the new value.
    run("m4;c0");
    EXPECT_EQ(screen.cursor_type, 0);
    EXPECT_EQ(machine::read_word(bd::segment, bd::cursor_shape), 0x0607) << "the BIOS keeps it";
}

TEST_F(ScreenCommands, RepeatsRunAtLeastOnce) {
    run("*3(wr)");
    EXPECT_EQ(screen.cursor_col, 3);
    run("*0(wr)");
    EXPECT_EQ(screen.cursor_col, 4);
    // Two rounds of two steps take the column from 4 to 8; wd stands outside the brackets and runs
    // once.
    run("*2(wr;wr)wd");
    EXPECT_EQ(screen.cursor_col, 8);
    EXPECT_EQ(screen.cursor_row, 1);
}

TEST_F(ScreenCommands, TheSavedWindowStartsAsTheWholeScreen) {
    run("m3;v10,20,5,8");
    // A v without numbers exchanges the window with the saved one, so the second v brings back the
    // window at column 10.
    run("v");
    EXPECT_EQ(screen.win_right, 79) << "the window m3 set";
    run("v;");
    EXPECT_EQ(screen.win_left, 10);
    EXPECT_EQ(screen.cursor_col, 10);
    EXPECT_EQ(screen.cursor_row, 5);
    ASSERT_NO_FATAL_FAILURE(start_interpreter(virtual_clock()));
    // Setting a mode leaves the saved window alone: after a new start v fetches one that ends at
    // column 39, although m3 has 80 columns.
    run("m3;v");
    EXPECT_EQ(screen.win_right, 39) << "start-up's 40 x 25";
}

TEST_F(ScreenCommands, PaletteAndBorderGoToTheAdapterRegisters) {
    run("m16;f5,63");
    EXPECT_EQ(machine::video().attribute.palette[5], 63);
    run("x9");
    EXPECT_EQ(machine::video().attribute.overscan, 9) << "modes 13 to 16: the overscan itself";
    run("m3;x9");
    // Colour 9 becomes 0x38 + 1 in the adapter's six-bit colours.
    EXPECT_EQ(machine::video().attribute.overscan, 0x39) << "through 0Bh, as a CGA colour";
    run("m4;b1");
    // The mask leaves out bit 0x20, which holds the palette choice.
    EXPECT_EQ(data_byte(bd::cga_palette) & 0x1F, 1);
}

TEST_F(ScreenCommands, DelaysLastTheirUnitsOfTheCalibration) {
    uint64_t before = machine::clock_now_ms();
    run("d10");
    EXPECT_NEAR(double(machine::clock_now_ms() - before), 10 * delay_unit_ms(), 1.0);
    before = machine::clock_now_ms();
    run("d0;d-5");
    // The comparison is exact: zero and negative delays may not take even one millisecond.
    EXPECT_EQ(machine::clock_now_ms(), before);
}

TEST_F(ScreenCommands, ErrorsKeepWhatCameBefore) {
    for (const char* operand : {"l3;q1;l5", "l3;b;l5", "l3 wrx;l5", "l3;*;l5", "l3;v);l5"}) {
        SCOPED_TRACE(operand);
        // Sets the step to 1, so that the 3 below can only come from this operand: l3 has run, and
        // the l5 behind the error has not.
        run("l1");
        run(operand);
        EXPECT_STREQ(last_error_message, message::syntax);
        EXPECT_EQ(screen.line_step, 3);
    }
}

}  // namespace
}  // namespace pgmrun

// G: with sprites and pictures: the operands that hold no sprite set, which numbers select a
// sprite, the records that parking and jumping use, the whole way of a forward move worked out
// at once, and G: with x. What the sprites look like is in the end-to-end case sprites.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "machine/hardware/memory.h"
#include "pgmrun/screen/drawing.h"
#include "pgmrun/screen/pen.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/screen/sprites.h"
#include "pgmrun/statements/handlers.h"
#include "tests/pgmrun/values_fixture.h"

namespace pgmrun {
namespace {

namespace fs = std::filesystem;

// Runs G: and F: statements on sprite sets held in string variables or far blocks, then checks the
// selected sprite, the pen and the words inside the set. SetUp makes a directory of its own the
// current one, so bare file names in operands land there, and enters mode 4; TearDown goes back
// and removes it. A set has to be dimensioned or loaded, and then named with s, before s with a
// number selects a sprite. The forward test differs: it compares sprite_forward with a plain model
// that makes each step.
class GraphicsSprites : public ValuesFixture {
protected:
    void SetUp() override {
        ValuesFixture::SetUp();
        old_dir_ = fs::current_path();
        // Process number and test name together keep tests that run at the same time out of each
        // other's files.
        dir_ = fs::temp_directory_path() /
               ("pgmrun_sprites_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        write_file("set.spr", std::string(2048, '\x11'));
        write_file("short.spr", std::string(1000, '\x11'));
        set_mode(4);
    }
    void TearDown() override {
        // Leaves the directory before it is deleted; otherwise the process would stand in a
        // directory that is gone, and the next call of current_path() would throw.
        fs::current_path(old_dir_);
        fs::remove_all(dir_);
    }

    void set_mode(int mode) { run(screen_commands, "m" + std::to_string(mode)); }
    void g(std::string_view operand) {
        // The modifiers outlive a statement, so they are cleared here; otherwise the x or j of an
        // earlier picture or load would still apply.
        modifiers = {};
        run(graphics_statement, operand);
    }
    void picture(std::string_view operand, bool save) {
        modifiers = {.x_flag = true, .s_flag = save};
        run(graphics_statement, operand);
    }
    void load(std::string_view operand, bool far) {
        modifiers = {.x_flag = far, .j_flag = true};
        run(file_statement, operand);
    }
    static void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // Parses the name as a variable and takes the record from the entry on top of the stack. It
    // replaces the current line, so call it only after the statement under test has run.
    uint16_t record_of(const char* name) {
        put_line(name);
        EXPECT_TRUE(parse_variable(false));
        return top_entry().var_ref;
    }
    static int16_t record_word(int sprite, int word) {
        // Records are 10 bytes, five words, and sprites count from 1, so the base is 2038, ten
        // below 2048. Sprite 1 starts at 2048 and sprite 17 at 2208, ending at 2218, the length of
        // a whole set.
        return int16_t(machine::read_word(
            sprites.data_segment, uint16_t(sprites.data_offset + 2038 + 10 * sprite + 2 * word)));
    }

    fs::path old_dir_;
    fs::path dir_;
};

TEST_F(GraphicsSprites, OnlyAStringOrFarBlockOfASetsLengthIsASpriteSet) {
    struct Case {
        const char* setup;  // C:, D: or F: with j (x: a far block)
        const char* operand;
        const char* message;
    };
    const Case cases[] = {
        {"C:n = 1", "s n", message::sprite},
        {"D:s$(2217)", "s s$", message::sprite},
        {"D:s$(2218)", "s s$", nullptr},
        {"", "s %b", message::sprite},
        {"", "s #", message::sprite},
        {"", "s never", message::sprite},
        {"Fj:f$, \"short.spr\"", "s f$", message::sprite},
        {"Fj:f$, \"set.spr\"", "s f$", nullptr},  // 2048 bytes get a set's 2218
        {"Fxj:far, \"short.spr\"", "s far", message::sprite},
        {"Fxj:far, \"set.spr\"", "s far", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setup) + " / " + c.operand);
        // The cases share one fixture, so the set and the message of the case before are dropped
        // first; a leftover offset would hide a set that was wrongly kept or never taken.
        forget_sprite_data();
        last_error_message = nullptr;
        std::string setup = c.setup;
        if (setup.rfind("C:", 0) == 0) compute(setup.substr(2));
        if (setup.rfind("D:", 0) == 0) dimension(setup.substr(2));
        if (setup.rfind("Fj:", 0) == 0) load(setup.substr(3), false);
        if (setup.rfind("Fxj:", 0) == 0) load(setup.substr(4), true);
        // The setup itself must succeed, or a message from it could pass for the one expected from
        // G:.
        ASSERT_EQ(message(), "");
        g(c.operand);
        EXPECT_STREQ(last_error_message, c.message);
        if (c.message != nullptr) {
            EXPECT_EQ(sprites.data_offset, 0);
            continue;
        }
        // Skips the "s " of the operand to get the variable's name. A far block's bytes start 16
        // into the segment its record names; a string's lie in the data segment at the offset in
        // its record.
        const uint16_t r = record_of(c.operand + 2);
        const bool far = record_type(r) == var_type::far_block;
        EXPECT_EQ(sprites.data_segment, far ? record_data(r) : data_segment.segment);
        EXPECT_EQ(sprites.data_offset, far ? 16 : record_data(r));
    }
}

TEST_F(GraphicsSprites, NumbersOutsideOneToSeventeenOrWithoutASetSelectNone) {
    g("s1");
    EXPECT_FALSE(sprite_selected());
    dimension("s$(2218)");
    g("s s$");
    for (const char* operand : {"s0", "s18", "s(0-1)", "s(x)"}) {
        SCOPED_TRACE(operand);
        // Sprite 1 is selected anew before each operand, so finding none afterwards shows that the
        // operand itself took the selection away.
        g("s1");
        g(operand);
        EXPECT_FALSE(sprite_selected());
    }
    g("s17");
    EXPECT_EQ(sprites.current_sprite, 17);
    set_mode(13);
    g("s5");
    EXPECT_EQ(sprites.current_sprite, 1) << "one image in the modes from 13 up";
    g("j5");
    EXPECT_EQ(sprites.current_sprite, 5) << "jumps take the number as it is";
}

TEST_F(GraphicsSprites, ParkingWritesThePenIntoTheRecordAndJumpingReadsItBack) {
    dimension("s$(2218)");
    g("s s$");
    // The g before f5 puts the fraction at 2000, half of the 4000 that make a pixel. At heading 90
    // each of the five steps adds 1000 in x: 2000 + 5000 = 7000, one pixel and 3000 over. The last
    // g moves the pen to (1, 2) only after parking.
    g("g10,20;h90;s3;f5;g1,2");
    // Parked by g with the pen as the move left it: (11, 20), 3000/4000 of a pixel on in x.
    EXPECT_FALSE(sprite_selected());
    const int16_t parked[] = {11, 3000, 20, 2000, 90};
    for (int word = 0; word < 5; ++word)
        EXPECT_EQ(record_word(3, word), parked[word]) << "word " << word;
    // The heading is changed first, so that the 90 found below can only come from the record.
    g("h200;j3");
    EXPECT_EQ(sprites.current_sprite, 3);
    EXPECT_EQ(pen.pen_x, 11);
    EXPECT_EQ(pen.pen_frac_x, 3000);
    EXPECT_EQ(pen.pen_y, 20);
    EXPECT_EQ(pen.pen_frac_y, 2000);
    EXPECT_EQ(pen.heading, 90);
    // A record of any values: the heading is brought into range as after every command.
    machine::write_word(sprites.data_segment, uint16_t(sprites.data_offset + 2038 + 10 * 4 + 8),
                        uint16_t(-30));
    g("j4");
    EXPECT_EQ(pen.heading, 330);
    g("s4;j0");
    EXPECT_FALSE(sprite_selected());
    EXPECT_EQ(record_word(4, 0), pen.pen_x) << "s parks the sprite it leaves";
}

// The forward move of a sprite, as the turtle's sub-steps make it one at a time.
void forward_by_steps(int16_t units) {
    const int16_t step_x = sine_deg(pen.heading);
    const int16_t step_y = int16_t(-sine_deg(pen.heading + 90));
    for (int32_t i = 0; i < int32_t{units} * pen.x_steps; ++i)
        sub_step(pen.pen_x, pen.pen_frac_x, step_x, screen.pixel_width);
    for (int32_t i = 0; i < int32_t{units} * pen.y_steps; ++i)
        sub_step(pen.pen_y, pen.pen_frac_y, step_y, screen.pixel_height);
}

TEST_F(GraphicsSprites, AForwardMoveWorkedOutAtOnceEndsWhereItsStepsEnd) {
    // The seed is fixed, so the index i printed on failure leads back to the same case on the next
    // run.
    std::mt19937 random(16);
    auto between = [&](int low, int high) {
        return int16_t(std::uniform_int_distribution<int>(low, high)(random));
    };
    sprites.current_sprite = 1;  // no set: nothing is drawn
    for (int i = 0; i < 3000; ++i) {
        // The ranges go past the screen's edges and past one pixel's fraction on purpose. A move
        // may also wrap more than once: 300 units with factor 12 at heading 90 are 3600 steps of a
        // quarter pixel, 900 pixels on a screen 320 wide.
        const PenState start{.pen_x = between(-700, 1000),
                             .pen_y = between(-300, 600),
                             .pen_frac_x = between(-9000, 9000),
                             .pen_frac_y = between(0, 3999),
                             .heading = between(0, 359),
                             .x_steps = between(-2, 12),
                             .y_steps = between(0, 12)};
        const int16_t units = between(-5, 300);
        pen = start;
        forward_by_steps(units);
        const PenState stepped = pen;
        // Both ways must begin from the same pen, and forward_by_steps has already moved it.
        pen = start;
        sprite_forward(units);
        ASSERT_EQ(pen.pen_x, stepped.pen_x) << i;
        ASSERT_EQ(pen.pen_frac_x, stepped.pen_frac_x) << i;
        ASSERT_EQ(pen.pen_y, stepped.pen_y) << i;
        ASSERT_EQ(pen.pen_frac_y, stepped.pen_frac_y) << i;
    }
}

TEST_F(GraphicsSprites, PicturesWorkInEveryModeAndTakeTheFirstWordAsTheFileName) {
    set_mode(1);
    picture("shot.pic and a remark", true);
    EXPECT_EQ(message(), "");
    EXPECT_EQ(fs::file_size("shot.pic"), 2176u);
    picture("", true);
    picture("", false);
    picture("shot.pic", false);
    EXPECT_EQ(message(), "");
    picture("no/such.pic", false);
    EXPECT_STREQ(last_error_message, message::open);
}

}  // namespace
}  // namespace pgmrun

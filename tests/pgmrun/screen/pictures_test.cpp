// Pictures: the file format byte for byte in each screen size, files loaded into another mode,
// short and long files, and the memory copy of every layout with the text layout beside it. What
// G: shows of them on the screen is in the end-to-end case pictures.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "machine/bios/graphics_services.h"
#include "machine/dos/arena.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/video_adapter.h"
#include "machine/hardware/video_output.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/screen/pictures.h"
#include "pgmrun/screen/screen.h"
#include "pgmrun/statements/handlers.h"
#include "tests/pgmrun/started_interpreter.h"

namespace pgmrun {
namespace {

namespace fs = std::filesystem;

// Saves and loads pictures through the interpreter's own calls and compares the results with bytes
// the tests work out themselves. SetUp boots a fresh interpreter and moves into an empty folder
// made for the one test, so relative file names stay apart from other runs. In the file tests a
// known pattern goes from colour memory to a file and back. The tests of graphics layouts compare
// the displayed dots instead, because that reading does not depend on how a mode spreads its dots
// over memory. Errors come back in last_error_message, which has to be null before the call under
// test.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_interpreter(virtual_clock()));
        old_dir_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("pgmrun_pictures_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override {
        // The folder is left before it is deleted; otherwise the process would stand in a folder
        // that no longer exists and later relative names would fail.
        fs::current_path(old_dir_);
        fs::remove_all(dir_);
    }

    // Puts the operand behind TS: in the line buffer and calls the handler directly. The message
    // is cleared afterwards so that a later check sees only what the picture call reports.
    static void screen_command(const char* operand) {
        put_statement("TS:", operand);
        screen_commands(statement_at_scan());
        last_error_message = nullptr;
    }
    // A byte pattern that differs in every 1 KiB block and from its neighbours.
    static uint8_t pattern(uint32_t i) { return uint8_t(i * 7 + i / 1024 + 1); }
    // The pattern needs its i / 1024 term: 1024 * 7 is a multiple of 256, so i * 7 alone would
    // repeat in every block and a swapped block would go unnoticed. With it byte 0 is 1 and byte
    // 1024 is 2.
    static void fill_cga_memory(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i)
            machine::write_byte(machine::colour_segment, uint16_t(i), pattern(i));
    }
    static std::vector<uint8_t> cga_memory(uint32_t count) {
        std::vector<uint8_t> bytes(count);
        machine::copy_from_far(bytes.data(), machine::colour_segment, 0, count);
        return bytes;
    }
    static std::string file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }

    fs::path old_dir_;
    fs::path dir_;
};

// The file of a screen of `count` bytes as the format lays it out.
std::string picture_file(const std::vector<uint8_t>& screen_bytes) {
    // These seven bytes are the same for every screen size; only the screen bytes behind them vary
    // in number.
    std::string expected = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\x00', '\x40'};
    expected.append(screen_bytes.begin(), screen_bytes.end());
    expected += '\x1A';
    // Header, end byte and padding add 7 + 1 + 120 = 128 bytes, so a 2048-byte screen makes a file
    // of 2176 bytes.
    expected.append(120, '\0');
    return expected;
}

TEST_F(Pictures, AFileHoldsTheHeaderTheScreenInWholeKilobytesAndAPaddedLastRecord) {
    struct Case {
        const char* mode;
        uint32_t screen_bytes;
        size_t file_bytes;
    };
    const Case cases[] = {
        {"m1", 2048, 2176},   {"m3", 4096, 4224},    {"m4", 16384, 16512},
        {"m6", 16384, 16512}, {"m13", 16384, 16512},  // B800 is no screen there, but it is what the
                                                      // file holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        screen_command(c.mode);
        // All 16384 bytes are filled even for the smaller text screens, so the memory behind the
        // screen is not blank and a save that reads too far cannot pass it off as padding.
        fill_cga_memory(16384);
        save_screen_to_file("shot.pic");
        EXPECT_STREQ(last_error_message, nullptr);
        const std::string written = file("shot.pic");
        EXPECT_EQ(written.size(), c.file_bytes);
        EXPECT_EQ(written, picture_file(cga_memory(c.screen_bytes)));
    }
}

TEST_F(Pictures, AFileLoadsIntoAnotherModeOfTheSameOrASmallerScreen) {
    screen_command("m4");
    fill_cga_memory(16384);
    const std::vector<uint8_t> saved = cga_memory(16384);
    save_screen_to_file("Scene.Pic");
    screen_command("m6");  // clears the screen
    // The name is saved, loaded here and loaded again below in three different spellings, so the
    // calls have to find a file whatever the case of its letters, even where the file system tells
    // them apart.
    load_screen_from_file("SCENE.PIC");
    EXPECT_STREQ(last_error_message, nullptr);
    EXPECT_EQ(cga_memory(16384), saved);

    // The 40-column text screen has room for 2048 bytes, so only the start of the 16384 saved
    // bytes is loaded and the rest of the file is passed over.
    screen_command("m1");
    load_screen_from_file("scene.pic");
    EXPECT_STREQ(last_error_message, nullptr);
    EXPECT_EQ(cga_memory(2048), std::vector<uint8_t>(saved.begin(), saved.begin() + 2048));
}

TEST_F(Pictures, FilesTooShortOrTooLongForAPictureAreRefusedAndTheScreenStays) {
    struct Case {
        const char* mode;
        size_t file_bytes;
        const char* message;  // nullptr: loaded
    };
    // The least size follows the current mode: 7 + 2048 = 2055 bytes for m1 and 7 + 16384 = 16391
    // for m4. The largest size accepted is a full 16 KiB picture, 16512 bytes, and one byte more
    // is refused.
    const Case cases[] = {
        {"m1", 0, message::file},     {"m1", 7, message::file},
        {"m1", 2054, message::file},  // one byte of the screen missing
        {"m1", 2055, nullptr},        // the screen without the end byte and padding
        {"m4", 2176, message::file},  // a 40-column text picture in mode 4
        {"m4", 16391, nullptr},       {"m4", 16512, nullptr},
        {"m4", 16513, message::file}, {"m1", 1 << 20, message::file},
    };
    // The report would be written over the screen.
    set_error_prompt([](const char*, const char*) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + ", " + std::to_string(c.file_bytes) + " bytes");
        screen_command(c.mode);
        fill_cga_memory(16384);
        const std::vector<uint8_t> before = cga_memory(16384);
        // The header bytes are 0x55 as well, so the accepted rows show that the size decides and
        // not the header's content. The first byte of the pattern is 1, which tells a loaded
        // screen from an untouched one.
        std::string bytes(c.file_bytes, '\x55');
        write_file("odd.pic", bytes);
        load_screen_from_file("odd.pic");
        EXPECT_STREQ(last_error_message, c.message);
        if (c.message != nullptr) {
            EXPECT_EQ(cga_memory(16384), before);
        } else {
            EXPECT_EQ(machine::read_byte(machine::colour_segment, 0), 0x55);
        }
    }
}

TEST_F(Pictures, FilesThatCannotBeOpenedOrMadeAreOpenErrors) {
    // A folder with a picture's name exists but cannot be opened as a file, for reading or for
    // writing.
    fs::create_directory("folder.pic");
    for (const char* name : {"missing.pic", "folder.pic", ""}) {
        SCOPED_TRACE(name);
        // Without this reset the message of the previous name would satisfy the check for a call
        // that reported nothing.
        last_error_message = nullptr;
        load_screen_from_file(name);
        EXPECT_STREQ(last_error_message, message::open);
    }
    for (const char* name : {"no/such/folder.pic", "folder.pic", ""}) {
        SCOPED_TRACE(name);
        last_error_message = nullptr;
        save_screen_to_file(name);
        EXPECT_STREQ(last_error_message, message::open);
    }
}

// A new picture replaces the old one only whole: a smaller one cuts the file to its size, and one
// the disk has no room for (here the file-size limit) leaves the old picture as it was.
TEST_F(Pictures, ASaveReplacesTheOldPictureWholeOrNotAtAll) {
    screen_command("m4");
    fill_cga_memory(16384);
    save_screen_to_file("shot.pic");
    screen_command("m3");
    // The file has 16512 bytes from the save before and must shrink to 4096 + 128 = 4224, with no
    // tail of the old picture behind it.
    save_screen_to_file("shot.pic");
    EXPECT_STREQ(last_error_message, nullptr);
    const std::string small_picture = file("shot.pic");
    EXPECT_EQ(small_picture, picture_file(cga_memory(4096)));

    screen_command("m4");
    fill_cga_memory(16384);
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    // The limit lies between the 4224 bytes of the old picture and the 16512 the new one needs, so
    // the save fails part of the way. Only the soft limit is lowered, because an unprivileged
    // process could not raise a lowered hard limit again.
    limited.rlim_cur = 8192;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    save_screen_to_file("shot.pic");
    // The limit holds for the whole process, so it is lifted before any check can write output of
    // its own.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_STREQ(last_error_message, message::file);
    EXPECT_EQ(file("shot.pic"), small_picture);
}

// Dots of every colour the mode shows along the edges and the diagonal, the last row included.
void draw_dots() {
    const uint16_t width = uint16_t(screen.pixel_width), height = uint16_t(screen.pixel_height);
    for (uint16_t i = 0; i < width; ++i) {
        // The product is computed as int, so 639 * 480 does not overflow 16 bits. On a 320 by 200
        // screen column 160 gets row 100, and the last column 319 gets row 199.
        const uint16_t y = uint16_t(i * height / width);
        machine::write_dot(0, i, y, uint8_t(i + 1));
        machine::write_dot(0, i, uint16_t(height - 1), uint8_t(i / 3 + 2));
        machine::write_dot(0, i, 0, uint8_t(i / 5 + 1));
    }
}

std::vector<uint8_t> displayed_picture() {
    machine::DisplayedPicture picture;
    // This is an EXPECT because the fatal ASSERT forms return without a value and do not compile
    // in a function that returns one.
    EXPECT_TRUE(machine::read_displayed_picture(picture));
    return picture.colour_numbers;
}

TEST_F(Pictures, TheMemoryCopyRestoresTheWholeScreenOfEveryLayout) {
    struct Case {
        const char* mode;
        machine::Adapter adapter;
    };
    const Case cases[] = {
        {"m4", machine::Adapter::cga},  {"m6", machine::Adapter::vga},
        {"m13", machine::Adapter::ega}, {"m14", machine::Adapter::ega},
        {"m16", machine::Adapter::ega}, {"m17", machine::Adapter::vga},
        {"m18", machine::Adapter::vga},  // all 480 rows of each of the four planes
        {"m19", machine::Adapter::vga},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        machine::MachineConfig config = virtual_clock();
        config.adapter = c.adapter;
        // The adapter is fixed when the machine boots, so each case starts the interpreter again
        // instead of using the one from SetUp.
        ASSERT_NO_FATAL_FAILURE(start_interpreter(config));
        screen_command(c.mode);
        draw_dots();
        const std::vector<uint8_t> drawn = displayed_picture();
        save_screen_to_memory();
        EXPECT_STREQ(last_error_message, nullptr);
        screen_command(c.mode);
        // If the mode set left the dots standing, the comparison after the restore would pass
        // without a restore, so the test stops here.
        ASSERT_NE(displayed_picture(), drawn) << "the mode set clears the screen";
        restore_screen_from_memory();
        EXPECT_STREQ(last_error_message, nullptr);
        EXPECT_EQ(displayed_picture(), drawn);
    }
}

TEST_F(Pictures, TheMemoryCopyKeepsTheTextLayoutAndTheTextOfTheTextModes) {
    // The operands of v are left, right, top and bottom. The second v makes columns 10 to 20 and
    // rows 5 to 6 the current window and leaves the first one, with its cursor, in saved_window;
    // the checks below cover both.
    screen_command("m3;f14;b1;v2,30,4,12;g3,2;v10,20,5,6;g1,1");
    put_text("kept");
    const ScreenState before = screen;
    save_screen_to_memory();
    screen_command("m3;f7;b0;g0,0");
    put_text("lost");
    restore_screen_from_memory();
    EXPECT_EQ(screen.text_attr, before.text_attr);
    EXPECT_EQ(screen.win_left, 10);
    EXPECT_EQ(screen.win_bottom, 6);
    EXPECT_EQ(screen.cursor_col, before.cursor_col);
    EXPECT_EQ(screen.cursor_row, before.cursor_row);
    EXPECT_EQ(screen.saved_window.win_left, 2);
    EXPECT_EQ(screen.saved_window.cursor_col, before.saved_window.cursor_col);
    EXPECT_EQ(screen.saved_window.cursor_row, before.saved_window.cursor_row);
    // The position g1,1 counts from the window's corner, so the text starts at column 10 + 1 = 11
    // and row 5 + 1 = 6. Each cell takes two bytes, character first, which puts the k at (6 * 80 +
    // 11) * 2 = 982 and its attribute at 983.
    const uint16_t at = uint16_t((6 * 80 + 11) * 2);
    EXPECT_EQ(machine::read_byte(machine::colour_segment, at), 'k');
    EXPECT_EQ(machine::read_byte(machine::colour_segment, at + 1), before.text_attr);
}

TEST_F(Pictures, ARestoreBeforeAnySaveBlanksTheScreenAndKeepsTheLayout) {
    screen_command("m4;v1,20,2,9");
    draw_dots();
    restore_screen_from_memory();
    EXPECT_STREQ(last_error_message, nullptr);
    const std::vector<uint8_t> shown = displayed_picture();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0), ptrdiff_t(shown.size()));
    EXPECT_EQ(screen.win_left, 1);
    EXPECT_EQ(screen.win_bottom, 9);
}

TEST_F(Pictures, NoRoomForTheMemoryCopyIsAnMspaceError) {
    screen_command("m18");
    // Each pass takes the largest block whole, so smaller fragments are used up too, until the
    // size reported is 0. The mode is set before this, so the copy is what meets the full memory.
    while (const uint16_t free = machine::largest_free_block())
        machine::alloc_paragraphs(free);
    save_screen_to_memory();
    EXPECT_STREQ(last_error_message, message::mspace);
}

}  // namespace
}  // namespace pgmrun

// Loading program files, plain and scrambled, and fetching their lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pgmrun/line/scramble.h"
#include "pgmrun/pc/dos_files.h"
#include "tests/pgmrun/interpreter_fixture.h"

namespace pgmrun {
namespace {

namespace fs = std::filesystem;

// Checks how program text gets into the program area and comes out again as lines. The first tests
// place text there directly and call fetch_line, which moves program.next_line_offset on and sets
// end_of_program once nothing is left. The later ones write real files to a scratch directory,
// load them with load_program_file and look names up by DOS rules. These depend on process-wide
// state, the current directory and PIPATH, which ProgramFileTest saves and puts back.
class FetchLineTest : public InterpreterFixture {
protected:
    // The statements fetch_line hands out one by one, until the end of the text.
    std::vector<std::string> fetch_all(std::string_view text) {
        set_program(text);
        std::vector<std::string> lines;
        // The fetch that finds the end yields no line, so the flag is tested before the buffer is
        // stored. The limit of 20 stops the loop if the end is never reported.
        for (fetch_line(); !program.end_of_program && lines.size() < 20; fetch_line()) {
            lines.push_back(line_buffer());
        }
        return lines;
    }
};

TEST_F(FetchLineTest, LineEndsAllFetchTheSameStatements) {
    struct Row {
        const char* name;
        std::string text;
    };
    const std::vector<std::string> two = {"T:one", "T:two"};
    // A run of line ends after a statement is passed over as one, so empty lines yield no
    // statements. The last row gives its length, 5 + 1 + 5 = 11, because the string would
    // otherwise stop at the zero byte.
    const Row rows[] = {
        {"CR LF", "T:one\r\nT:two\r\n"},
        {"LF", "T:one\nT:two\n"},
        {"empty lines", "T:one\r\n\r\n\n\r\nT:two\r\n\r\n"},
        {"Ctrl-Z", "T:one\r\nT:two\r\n\x1a"},
        {"last line without end", "T:one\r\nT:two"},
        {"byte 0", std::string("T:one\0T:two", 11)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(fetch_all(row.text), two) << row.name;
    }
}

TEST_F(FetchLineTest, LeadingLineEndsAreOneEmptyLine) {
    // Line ends are skipped only after a line has been taken. At offset 0 the line itself is
    // empty, and the whole run behind it is then skipped.
    EXPECT_EQ(fetch_all("\r\n\r\nT:one"), (std::vector<std::string>{"", "T:one"}));
}

TEST_F(FetchLineTest, TabEndsTheLineAndTheRestIsTheNextLine) {
    EXPECT_EQ(fetch_all("T:one\tT:two\r\n"), (std::vector<std::string>{"T:one", "T:two"}));
}

TEST_F(FetchLineTest, OffsetsAndEndOfProgram) {
    set_program("T:a\r\n\r\nT:bc");
    fetch_line();
    EXPECT_EQ(program.line_offset, 0);
    // "T:a" takes offsets 0 to 2 and the two CR LF pairs 3 to 6, so the next line starts at 7.
    EXPECT_EQ(program.next_line_offset, 7);
    EXPECT_EQ(scan, layout::line_buffer);
    fetch_line();
    EXPECT_EQ(program.line_offset, 7);
    EXPECT_EQ(program.next_line_offset, 11);
    // The offset now equals the program length of 11, but the end is reported only by the next
    // fetch, so the last line is still handed out.
    EXPECT_FALSE(program.end_of_program);
    EXPECT_EQ(line_buffer(), "T:bc");
    fetch_line();
    EXPECT_TRUE(program.end_of_program);
}

TEST_F(FetchLineTest, ALongLineIsCutAndItsRestSkipped) {
    std::string text = "T:" + std::string(300, 'x') + "\r\nT:next";
    std::vector<std::string> lines = fetch_all(text);
    ASSERT_EQ(lines.size(), 2u);
    // Of the 302 characters 258 are kept; the other 44 are dropped and do not turn into a line of
    // their own.
    EXPECT_EQ(lines[0].size(), 258u);
    EXPECT_EQ(lines[1], "T:next");
}

TEST_F(FetchLineTest, BytesBeyondTheTextAreNotPartOfTheLastLine) {
    // The area behind the text holds other bytes; the line stops at the text's end.
    set_program("T:abcdef");
    // Shortens the program after the copy, which leaves "def" in memory right behind the new end.
    program.program_length = 5;
    fetch_line();
    EXPECT_EQ(line_buffer(), "T:abc");
}

TEST(ReadDecimalTest, LeadingDigitsOnly) {
    EXPECT_EQ(read_decimal("123"), 123);
    EXPECT_EQ(read_decimal("45x7"), 45);
    EXPECT_EQ(read_decimal("x45"), 0);
    EXPECT_EQ(read_decimal(""), 0);
    // 65537 - 65536 = 1: the value wraps round and is not held at the maximum.
    EXPECT_EQ(read_decimal("65537"), 1);  // 16-bit
}

TEST_F(FetchLineTest, FarTextLengthStopsAtTheFirstZero) {
    set_program(std::string("abc\0def", 7));
    EXPECT_EQ(far_text_length(program.program_segment, 7), 3);
    // The limit of 2 is reached before the zero at position 3, so the limit itself is the result.
    EXPECT_EQ(far_text_length(program.program_segment, 2), 2);
}

// Files in a scratch directory that is the current directory during the test.
class ProgramFileTest : public InterpreterFixture {
protected:
    void SetUp() override {
        InterpreterFixture::SetUp();
        // Saved before the change of directory below, as TearDown needs it to get back.
        old_dir_ = fs::current_path();
        // The process id keeps test processes running at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("pgmrun_files_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        const char* pipath = std::getenv("PIPATH");
        had_pipath_ = pipath != nullptr;
        // Copied into a string, because the pointer from getenv need not stay valid once the
        // environment is changed.
        if (had_pipath_) old_pipath_ = pipath;
        ::unsetenv("PIPATH");
    }
    void TearDown() override {
        // Leaves the scratch directory first, so that it is not removed while it is still the
        // current one.
        fs::current_path(old_dir_);
        fs::remove_all(dir_);
        // A variable that was set but empty is put back as empty, not removed, which is why the
        // flag is kept beside the string.
        if (had_pipath_) {
            ::setenv("PIPATH", old_pipath_.c_str(), 1);
        } else {
            ::unsetenv("PIPATH");
        }
    }
    static void write_file(const fs::path& path, const std::string& bytes) {
        // A bare file name has an empty parent path, which is replaced by the current directory.
        fs::create_directories(path.parent_path().empty() ? "." : path.parent_path());
        // Binary mode writes the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before a test loads it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string scrambled(std::string text) {
        scramble(reinterpret_cast<uint8_t*>(text.data()), text.size());
        return text;
    }
    std::string loaded(uint16_t count) const {
        std::string text(count, '\0');
        machine::copy_from_far(text.data(), program.program_segment, 0, count);
        return text;
    }

    fs::path dir_;
    fs::path old_dir_;
    bool had_pipath_ = false;
    std::string old_pipath_;
};

TEST_F(ProgramFileTest, PlainAndScrambledFilesBothLoadAsText) {
    const std::string text = "T:Hello, this is a lesson.\r\nA:\r\nM:yes!y\r\nTY:Right.\r\n";
    struct Row {
        const char* name;
        std::string bytes;
        ScrambleChoice choice;
        Unscramble unscramble;
        std::string expected;
    };
    // With by_content the loader itself tells scrambled bytes from plain ones, while the forced
    // choices override that. Unscramble::no outranks even force_scrambled, as the last row shows.
    // The text has 52 bytes, so adding "x" makes an odd length.
    const Row rows[] = {
        {"plain, by content", text, ScrambleChoice::by_content, Unscramble::yes, text},
        {"scrambled, by content", scrambled(text), ScrambleChoice::by_content, Unscramble::yes,
         text},
        {"odd length scrambled", scrambled(text + "x"), ScrambleChoice::by_content, Unscramble::yes,
         text + "x"},
        {"forced plain", scrambled(text), ScrambleChoice::force_plain, Unscramble::yes,
         scrambled(text)},
        {"forced scrambled", scrambled(text), ScrambleChoice::force_scrambled, Unscramble::yes,
         text},
        {"plain text asked for", scrambled(text), ScrambleChoice::force_scrambled, Unscramble::no,
         scrambled(text)},
    };
    for (const Row& row : rows) {
        write_file("LESSON.PGM", row.bytes);
        scramble_choice = row.choice;
        uint16_t count =
            load_program_file(program.program_segment, "LESSON.PGM", row.unscramble, 1000);
        // Stops at a wrong count, since comparing the contents would then say little.
        ASSERT_EQ(count, row.expected.size()) << row.name;
        EXPECT_EQ(loaded(count), row.expected) << row.name;
    }
}

TEST_F(ProgramFileTest, MissingOrEmptyFileGivesZeroAndLongFileIsCutAtMax) {
    // Zero stands for a missing file as well as an empty one, so the count alone does not tell
    // them apart.
    EXPECT_EQ(load_program_file(program.program_segment, "NONE.PGM", Unscramble::yes, 100), 0);
    write_file("EMPTY.PGM", "");
    EXPECT_EQ(load_program_file(program.program_segment, "EMPTY.PGM", Unscramble::yes, 100), 0);
    EXPECT_EQ(load_program_file(program.program_segment, "EMPTY.PGM", Unscramble::yes, 0), 0);
    write_file("LONG.PGM", std::string(200, 'T'));
    EXPECT_EQ(load_program_file(program.program_segment, "LONG.PGM", Unscramble::no, 100), 100);
}

TEST_F(ProgramFileTest, NamesAreFoundWhateverTheirCase) {
    write_file("Sub/Lesson.pgm", "T:x");
    EXPECT_EQ(load_program_file(program.program_segment, "SUB\\LESSON.PGM", Unscramble::no, 100),
              3);
    EXPECT_EQ(resolve_dos_path("sub\\lesson.PGM"), "Sub/Lesson.pgm");
    // The drive letter is dropped and each existing part takes its spelling on disk. NEW.TXT does
    // not exist, so it keeps the spelling given, which lets a new file be named.
    EXPECT_EQ(resolve_dos_path("C:SUB/NEW.TXT"), "Sub/NEW.TXT");
    EXPECT_EQ(resolve_dos_path("C:\\"), "/");
    EXPECT_TRUE(dos_file_exists("sub\\LESSON.pgm"));
    EXPECT_FALSE(dos_file_exists("SUB"));  // a directory is no file
}

TEST_F(ProgramFileTest, AnExactMatchWinsOverOneThatDiffersInCase) {
    write_file("name.pgm", "a");
    write_file("NAME.PGM", "b");
    EXPECT_EQ(resolve_dos_path("NAME.PGM"), "NAME.PGM");
    // Neither file matches exactly, and "A" (0x41) sorts before "a" (0x61).
    EXPECT_EQ(resolve_dos_path("Name.Pgm"), "NAME.PGM");  // the first in byte order
}

TEST_F(ProgramFileTest, FindOnPathTakesTheCurrentDirectoryFirstThenEachElement) {
    std::string a = "C:" + (dir_ / "A").string();
    // This element ends in a backslash and the one above does not; a separator is added only where
    // it is missing.
    std::string b = "C:" + (dir_ / "B").string() + "\\";
    ::setenv("PIPATH", (a + ";" + b).c_str(), 1);
    EXPECT_EQ(find_on_path("NAME.PGM", "PIPATH"), "NAME.PGM");  // nowhere: the name itself
    write_file(dir_ / "b" / "name.pgm", "T:b");
    // The file was found as b/name.pgm, but the result keeps the spelling of the path element and
    // of the name asked for.
    EXPECT_EQ(find_on_path("NAME.PGM", "PIPATH"), b + "NAME.PGM");
    write_file(dir_ / "A" / "NAME.PGM", "T:a");
    EXPECT_EQ(find_on_path("NAME.PGM", "PIPATH"), a + "\\NAME.PGM");
    write_file("NAME.PGM", "T:here");
    EXPECT_EQ(find_on_path("NAME.PGM", "PIPATH"), "NAME.PGM");
    fs::remove("NAME.PGM");
    ::setenv("PIPATH", "", 1);
    // Both directories still hold the file, but with an empty PIPATH they are not searched and the
    // name comes back unchanged.
    EXPECT_EQ(find_on_path("NAME.PGM", "PIPATH"), "NAME.PGM");
    ::setenv("PIPATH", (";" + b).c_str(), 1);  // an empty element names no directory
    EXPECT_EQ(find_on_path("NAME.PGM", "PIPATH"), b + "NAME.PGM");
}

}  // namespace
}  // namespace pgmrun

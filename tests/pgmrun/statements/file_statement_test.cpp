// F:: the data file's bytes and what a failed write leaves, the memory file's bounds, and the
// storage of a loaded file with the rules for loading it again. The whole statement, with each
// of its messages, is run by the end-to-end cases file_forms and file_messages.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "machine/dos/arena.h"
#include "machine/hardware/memory.h"
#include "machine/hardware/printer.h"
#include "pgmrun/statements/file_statement.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/named_file.h"
#include "tests/pgmrun/values_fixture.h"

namespace pgmrun {
namespace {

namespace fs = std::filesystem;

// Runs F: statements against real files in a scratch directory and checks the bytes on disk, in
// string storage and in DOS memory. The letters passed to f choose the form: x opens the data file
// and o or i then writes or reads it, xh and h do the same for the memory file, and j loads a file
// into a string, or with x into a far block. An open file outlives the statement that opened it,
// so the opening call must come before the transfers. TearDown resets this shared state before the
// directory goes away.
class FileStatement : public ValuesFixture {
protected:
    void SetUp() override {
        ValuesFixture::SetUp();
        old_dir_ = fs::current_path();
        // The process id and the test name keep test programs that run at the same time out of
        // each other's files.
        dir_ = fs::temp_directory_path() /
               ("pgmrun_f_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The tests use bare file names, for F: and for their own checks alike, so both must
        // resolve in the scratch directory.
        fs::current_path(dir_);
        ::unsetenv("PIPATH");
    }
    void TearDown() override {
        // The statement's files are let go first, and the process steps out of the directory
        // before it is deleted.
        reset_file_statements();
        machine::set_printer_sink("");
        fs::current_path(old_dir_);
        fs::remove_all(dir_);
    }

    // F with the modifier letters (x, j, h and the direction i or o) on `operand`.
    void f(std::string_view letters, std::string_view operand) {
        StatementModifiers m;
        for (char c : letters) {
            if (c == 'x') m.x_flag = true;
            if (c == 'j') m.j_flag = true;
            if (c == 'h') m.hold_flag = true;
            // The direction is a global that changes only when i or o is given; with other letters
            // it keeps its value from the call before.
            if (c == 'i' || c == 'o') file_direction = uint8_t(c);
        }
        put_line(operand);
        file_statement(statement_at_scan(m));
    }

    static void write_file(const std::string& name, const std::string& bytes) {
        // The stream is a temporary that closes at the end of this line, so the bytes are on disk
        // when the next statement runs.
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // A file that can't be opened also reads as an empty string, so a comparison with "" does not
    // prove that the file exists.
    static std::string file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The capacity's bytes of a string variable, NULs and all.
    static std::string bytes_of(const char* name) {
        // The record's size sets the length, so bytes behind the first NUL are compared too.
        const uint16_t r = record_named(name);
        return std::string(reinterpret_cast<const char*>(near_ptr(record_data(r))), record_size(r));
    }

    fs::path old_dir_;
    fs::path dir_;
};

TEST_F(FileStatement, WritesGoWhereTheyAreAskedAndReadsArePaddedPastTheEnd) {
    write_file("Data.Dat", "0123456789");
    // The name differs in case from the one on disk and must still find that file; otherwise the
    // writes would land in a second one.
    f("x", "DATA.DAT");
    f("o", "4, \"ab\"");
    f("o", "14, \"end\"");  // past the end: the gap between is zeros
    // Bytes 4 and 5 are replaced in place. The old end is 10, so bytes 10 to 13 are the gap and
    // "end" makes the length 14 + 3 = 17.
    EXPECT_EQ(file("Data.Dat"), std::string("0123ab6789\0\0\0\0end", 17));
    dimension("s$(5)");
    // Byte 15 is the 'n' of "end". Two bytes are left in the file, and the other three of the
    // capacity become 0xFF.
    f("i", "15, s$");
    EXPECT_EQ(bytes_of("s$"), "nd\xFF\xFF\xFF");
    // The byte after the capacity must stay NUL, because a read that fills the string leaves no
    // other terminator.
    EXPECT_EQ(near_byte(uint16_t(record_data(record_named("s$")) + 5)), 0);
    f("i", "100, s$");
    EXPECT_EQ(bytes_of("s$"), "\xFF\xFF\xFF\xFF\xFF");
    EXPECT_EQ(message(), "");
}

TEST_F(FileStatement, APositionOutsideTheFileIsRefusedAndMovesNothing) {
    f("x", "d.dat");
    // One position lies below the file, the other above 2147483647, the largest signed 32-bit
    // number.
    for (const char* position : {"-1", "3e9"}) {
        f("o", std::string(position) + ", \"x\"");
        EXPECT_EQ(message(), "file error       ") << position;
    }
    EXPECT_EQ(file("d.dat"), "");
}

TEST_F(FileStatement, APositionIsTruncatedTowardZero) {
    f("x", "d.dat");
    // -0.5 becomes 0 and 2.9 becomes 2, so "c" follows "ab" directly. Rounding down would turn
    // -0.5 into -1, a position that is refused.
    f("o", "-0.5, \"ab\"");
    f("o", "2.9, \"c\"");
    EXPECT_EQ(file("d.dat"), "abc");
    f("xh", "16");
    f("ho", "-0.9, \"q\"");
    dimension("s$(1)");
    f("hi", "-0.9, s$");
    EXPECT_EQ(bytes_of("s$"), "q");
    EXPECT_EQ(message(), "");
}

TEST_F(FileStatement, AFailedWriteLeavesTheFileAsItWas) {
    write_file("d.dat", "0123456789");
    f("x", "d.dat");
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered; with the hard limit unchanged, the process may raise it
    // again afterwards without special rights.
    small.rlim_cur = 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Bytes 8 to 22: the first twelve fit under the limit, the rest do not.
    f("o", "8, \"abcdefghijklmno\"");
    // The text is saved because the next statement replaces the message, and the checks wait until
    // the limit is restored.
    const std::string message_after_write = message();
    f("o", "2, \"xy\"");  // a write within the limit still works
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(message_after_write, "file error       ");
    // The bytes that did fit have to be undone: 8 and 9 are the old digits again and the length is
    // back to 10. Only the later "xy" at byte 2 remains.
    EXPECT_EQ(file("d.dat"), "01xy456789");
}

TEST_F(FileStatement, AFileThatMayOnlyBeReadIsOpenedForReading) {
    write_file("ro.dat", "fixed");
    fs::permissions("ro.dat",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Permissions do not hold for root: the checks then run in a child without its rights.
    const bool as_root = ::geteuid() == 0;
    // Without root no child is made and 0 is stored, so the branch below runs in the test process
    // itself.
    const pid_t child = as_root ? ::fork() : 0;
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed first, since a process that has given up root may no longer change
        // it. Exit code 2 keeps a failure here apart from a failed check, which exits with 1.
        if (as_root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        f("x", "ro.dat");
        bool ok = message().empty();
        dimension("s$(5)");
        f("i", "0, s$");
        ok = ok && string_named("s$") == "fixed";
        f("o", "0, \"lost\"");
        ok = ok && message() == "file error       ";
        // _exit ends the child at once, so it doesn't run the fixture's TearDown and delete the
        // directory the parent still uses.
        if (as_root) ::_exit(ok ? 0 : 1);
        EXPECT_TRUE(ok);
    } else {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(file("ro.dat"), "fixed");
}

TEST_F(FileStatement, DeviceNamesReachThePrinterOrNothing) {
    machine::set_printer_sink((dir_ / "lpt1.txt").string());
    // Upper and lower case, with and without the colon, all mean the printer. Each pass prints its
    // own name, so the sink file shows which of them arrived and in what order.
    for (const char* name : {"PRN:", "lpt1:", "Prn"}) {
        f("x", name);
        f("o", std::string("0, \"") + name + ";\"");
        EXPECT_EQ(message(), "") << name;
    }
    f("x", "NUL");
    f("o", "0, \"gone\"");
    dimension("s$(2)");
    f("i", "0, s$");
    // Reading NUL behaves like reading past the end of a file: the whole capacity becomes 0xFF.
    EXPECT_EQ(bytes_of("s$"), "\xFF\xFF");
    EXPECT_EQ(file("lpt1.txt"), "PRN:;lpt1:;Prn;");
    EXPECT_FALSE(fs::exists("PRN") || fs::exists("NUL") || fs::exists("lpt1"));
    // With no sink the name still opens, but the write reports a file error.
    machine::set_printer_sink("");
    f("x", "PRN");
    f("o", "0, \"x\"");
    EXPECT_EQ(message(), "file error       ");
}

TEST_F(FileStatement, TheDataFileIsNotTheFileThatFizLooksAt) {
    write_file("d.dat", "abc");
    f("x", "d.dat");
    // fiz gives the size, 3, and -1 for a name with no file, which join to "3-1". Looking at sizes
    // must not disturb the open data file, as the write that follows shows.
    EXPECT_EQ(value_of("fiz(\"d.dat\") !! fiz(\"none\")"), "3-1");
    f("o", "3, \"d\"");
    EXPECT_EQ(message(), "");
    EXPECT_EQ(file("d.dat"), "abcd");
}

TEST_F(FileStatement, TheMemoryFileHoldsWritesBelowItsSize) {
    const uint16_t free_before = machine::largest_free_block();
    f("xh", "100");
    EXPECT_EQ(machine::largest_free_block(), free_before - 8);  // 100 / 16 + 1, and the header
    // A second size changes nothing: the block taken for 100 bytes stays, and the bounds below are
    // still those of 100.
    f("xh", "5000");
    EXPECT_EQ(machine::largest_free_block(), free_before - 8);
    // A write must end below the size: 89 + 10 = 99 is accepted and 90 + 10 = 100 is refused. The
    // refused rows leave the bytes alone, which the read afterwards confirms.
    const struct {
        const char* operand;
        const char* message;
    } writes[] = {
        {"89, \"0123456789\"", ""},          {"90, \"0123456789\"", "subscript error  "},
        {"-1, \"x\"", "subscript error  "},  {"0, \"ab\", -2", "subscript error  "},
        {"0, \"ab\",", "syntax error     "}, {"0", "syntax error     "},
    };
    for (const auto& w : writes) {
        f("ho", w.operand);
        EXPECT_EQ(message(), w.message) << w.operand;
    }
    dimension("s$(13)");
    // Thirteen bytes from 88: one zero, the ten digits at 89 to 98, the zero at 99, and byte 100
    // outside the file.
    f("hi", "88, s$");  // across the end of the file: 0xFF from byte 100 on
    EXPECT_EQ(bytes_of("s$"), std::string("\0"
                                          "0123456789"
                                          "\0"
                                          "\xFF",
                                          13));
}

TEST_F(FileStatement, AVariableGoesToTheMemoryFileWithItsCapacityAStringWithItsLength) {
    f("xh", "64");
    dimension("s$(6)");
    compute("s$ = \"abcdef\"");
    compute("s$ = \"ab\"");  // 'cdef' stay behind the NUL
    // Without a count a variable is written with its full capacity, here "ab", the NUL and the old
    // "def". A literal has only its text, so the next line writes three bytes.
    f("ho", "0, s$");
    f("ho", "10, \"xyz\"");
    // A count overrides the capacity: the three bytes are 'a', 'b' and the NUL, and "def" stays
    // out.
    f("ho", "20, s$, 3");
    f("ho", "30, \"q\", 4");  // beyond the text: NUL bytes
    dimension("t$(40)");
    f("hi", "0, t$");
    EXPECT_EQ(
        bytes_of("t$"),
        std::string("ab\0def\0\0\0\0xyz\0\0\0\0\0\0\0ab\0\0\0\0\0\0\0\0q\0\0\0\0\0\0\0\0\0", 40));
}

TEST_F(FileStatement, ALoadedStringKeepsItsNameBeforeItsBytes) {
    write_file("A.BIN", std::string("\x01\x02\x03", 3));
    write_file("S.SET", std::string(1024, 'x'));
    f("j", "a$, \"a.bin\"");
    f("j", "s$, \"s.set\"");
    EXPECT_EQ(message(), "");
    const uint16_t a = record_named("a$");
    EXPECT_EQ(record_type(a), var_type::string);
    EXPECT_EQ(record_size(a), 3);
    EXPECT_EQ(record_data(a) % 16, 0);
    // The name takes 16 bytes at the start of the block and aligning the data to a paragraph can
    // add up to 15 more, so the data starts 16 to 31 bytes in.
    EXPECT_GE(record_data(a), record_value(a) + 16);
    EXPECT_LT(record_data(a), record_value(a) + 32);
    EXPECT_STREQ(reinterpret_cast<const char*>(near_ptr(record_value(a))), "a.bin");
    EXPECT_EQ(bytes_of("a$"), "\x01\x02\x03");
    EXPECT_EQ(near_byte(uint16_t(record_data(a) + 3)), 0);
    // A sprite set's area: 2218 bytes, the file's first and zeros after them.
    EXPECT_EQ(record_size(record_named("s$")), 2218);
    EXPECT_EQ(bytes_of("s$"), std::string(1024, 'x') + std::string(2218 - 1024, '\0'));
}

TEST_F(FileStatement, AFarBlockHoldsTheNameAndThenTheBytes) {
    write_file("Picture.Bin", "PIXELS");
    f("xj", "pic, \"picture.bin\"");
    const uint16_t r = record_named("pic");
    ASSERT_EQ(record_type(r), var_type::far_block);
    const uint16_t segment = record_data(r);
    char header[16] = {};
    machine::copy_from_far(header, segment, 0, 16);
    EXPECT_EQ(std::string(header, 16), std::string("picture.bin\0\0\0\0\0", 16));
    // One byte more than the file holds is fetched, to see the NUL behind it.
    char bytes[7] = {};
    machine::copy_from_far(bytes, segment, 16, 7);
    EXPECT_EQ(std::string(bytes, 7), std::string("PIXELS\0", 7));
    EXPECT_EQ(record_size(r), 6);
    // The offset is 16 because the data starts after the name's paragraph in the same segment.
    EXPECT_EQ(value_of("seg(pic) !! \":\" !! off(pic)"), std::to_string(segment) + ":16");
}

TEST_F(FileStatement, AFileIsLoadedAgainOnlyUnderAnotherNameOrWhenItsFirstByteIsNul) {
    write_file("A.TXT", "first");
    write_file("A.T", "short");
    f("j", "a$, \"A.TXT\"");
    // The file changes on disk after it was loaded, so the text tells what happened: "first" means
    // the old storage was kept, "again" means the file was read anew.
    write_file("A.TXT", "again");
    // The order of the rows matters. "A.T" must not match the stored "A.TXT" by its beginning, and
    // loading it replaces the stored name, so the last row reads A.TXT afresh.
    const struct {
        const char* operand;
        const char* text;
    } loads[] = {
        {"a$, \"A.TXT\"", "first"},  // already loaded
        {"a$, \"a.txt\"", "first"},  // the same name in another case
        {"a$, \"A.T\"", "short"},    // a name that starts like the old one
        {"a$, \"A.TXT\"", "again"},
    };
    for (const auto& l : loads) {
        f("j", l.operand);
        EXPECT_EQ(string_named("a$"), l.text) << l.operand;
    }
    // The empty text puts a NUL in the first byte, which makes the same name load again.
    compute("a$ = \"\"");
    f("j", "a$, \"A.TXT\"");
    EXPECT_EQ(string_named("a$"), "again");
}

TEST_F(FileStatement, ANameLongerThanTheHeaderIsAlwaysLoadedAgain) {
    write_file("abcdefghijklmnop.txt", "one");
    // The name has 20 characters and the header 16 bytes, so the stored name can't equal the one
    // asked for.
    f("j", "a$, \"abcdefghijklmnop.txt\"");
    write_file("abcdefghijklmnop.txt", "two");
    f("j", "a$, \"abcdefghijklmnop.txt\"");
    EXPECT_EQ(string_named("a$"), "two");
}

TEST_F(FileStatement, WhatIsLoadedStaysWhenTheNewFileCannotBeRead) {
    write_file("A.BIN", "kept");
    // 32768 bytes is one more than a signed 16-bit size can express.
    write_file("BIG.BIN", std::string(32768, 'b'));
    f("j", "a$, \"A.BIN\"");
    f("j", "a$, \"missing.bin\"");
    EXPECT_EQ(message(), "file error       ");
    f("j", "a$, \"BIG.BIN\"");
    EXPECT_EQ(message(), "file error       ");
    // The handle must be closed on the failing paths too, not only after a successful load.
    EXPECT_EQ(named_file_handle, -1);
    EXPECT_EQ(string_named("a$"), "kept");
}

TEST_F(FileStatement, AStringMadeByDAndTheAttemptsAreRefused) {
    write_file("A.BIN", "data");
    dimension("d$(100)");
    // %b is refused like a string made by D:, while %a and a constant are no possible targets. An
    // absent or empty name gives an open error.
    const struct {
        const char* operand;
        const char* message;
    } cases[] = {
        {"d$, \"A.BIN\"", "conflict error   "}, {"%a, \"A.BIN\"", "variable error   "},
        {"%b, \"A.BIN\"", "conflict error   "}, {"5, \"A.BIN\"", "variable error   "},
        {"a$,", "open error       "},           {"a$", "open error       "},
    };
    for (const auto& c : cases) {
        f("j", c.operand);
        EXPECT_EQ(message(), c.message) << c.operand;
    }
    EXPECT_EQ(record_size(record_named("d$")), 100);
}

TEST_F(FileStatement, ANewLoadTakesTheOldStorageWhenNothingElseIsLeft) {
    write_file("BIG1.BIN", std::string(30000, '1'));
    write_file("BIG2.BIN", std::string(30000, '2'));
    f("j", "a$, \"BIG1.BIN\"");
    ASSERT_EQ(message(), "");
    // Less than two blocks of 30032 bytes remain in the near heap: the second needs the first.
    ASSERT_LT(std::stoi(value_of("mem(0)")), 30000);
    // There isn't room for both, so the old block has to be released before the new one is taken.
    // This is the opposite of a file that can't be read, where the old contents stay.
    f("j", "a$, \"BIG2.BIN\"");
    EXPECT_EQ(message(), "");
    EXPECT_EQ(bytes_of("a$"), std::string(30000, '2'));
}

}  // namespace
}  // namespace pgmrun

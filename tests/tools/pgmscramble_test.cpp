// The scrambling codec and the scrambler tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pgmrun/line/scramble.h"
#include "tools/pgmscramble/convert_file.h"

namespace pgmscramble {
using namespace pgmrun;  // the codec
namespace {

// Checks the scrambling codec on byte vectors and the file converter on a temporary file. The
// first test pins the stored word format by computing it from the codec's constants, and the next
// shows that unscrambling undoes scrambling at each length of the sample lesson. The rest covers
// the rule that tells plain from scrambled bytes, then conversion in place and the refused paths.
std::vector<uint8_t> bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

const std::string lesson =
    "T:#14What is 2+2?\r\nA:\r\nM:4!four\r\nTY:Right!\r\nJN:*\r\n* bare star\r\n";

TEST(ScrambleTest, FormatOfTheWords) {
    // The first word of "T:" in a 2-byte file: ((0x3A54 - A) mod 65536) XOR ((2 AND M) XOR C).
    std::vector<uint8_t> two = converted(bytes_of("T:"), Direction::scramble);
    // Words are little-endian, so 'T' (0x54) is the low byte and ':' (0x3A) the high one. The
    // inner cast wraps the subtraction to 16 bits before the XOR.
    uint16_t expected = uint16_t(uint16_t(0x3A54 - addend) ^ ((2 & key_mask) ^ key_constant));
    EXPECT_EQ(two[0] | (two[1] << 8), expected);
    // An odd last byte is stored as it is; the key follows the length.
    std::vector<uint8_t> three = converted(bytes_of("T:x"), Direction::scramble);
    EXPECT_EQ(three[2], 'x');
    // Both inputs begin with the same two bytes, so only the length, 3 instead of 2, can make this
    // word differ.
    EXPECT_NE(three[0] | (three[1] << 8), expected);
}

TEST(ScrambleTest, RoundTripsEveryLength) {
    for (size_t length = 0; length <= lesson.size(); ++length) {
        std::vector<uint8_t> plain = bytes_of(lesson.substr(0, length));
        std::vector<uint8_t> there = converted(plain, Direction::scramble);
        EXPECT_EQ(converted(there, Direction::unscramble), plain) << length;
        // Below two bytes there is no whole word to scramble and the output equals the input.
        if (length >= 2) {
            EXPECT_NE(there, plain) << length;
        }
    }
}

TEST(ScrambleTest, ReadingRulePicksTheFormThatLooksLikeText) {
    struct Row {
        const char* name;
        std::string plain;
    };
    // The 'e' after \x82 is spelled \x65 because a hex escape takes in all hex digits that follow
    // it; a plain e would become part of the number.
    const Row rows[] = {
        {"lesson", lesson},
        {"one short line", "T:Hi\r\n"},
        {"no line end", "T:x"},
        {"box characters", "T:\xC9\xCD\xCD\xBB\r\nT:\xC8\xCD\xCD\xBC\r\n"},
        {"accented text", "T:Caf\x82 cr\x8Ame br\x81l\x82\x65 \xA4\r\n"},
    };
    for (const Row& row : rows) {
        std::vector<uint8_t> plain = bytes_of(row.plain);
        std::vector<uint8_t> scrambled = converted(plain, Direction::scramble);
        EXPECT_TRUE(reads_as_plain(plain.data(), plain.size())) << row.name;
        EXPECT_FALSE(reads_as_plain(scrambled.data(), scrambled.size())) << row.name;
    }
}

TEST(ScrambleTest, FileRoundTripInPlaceAndErrors) {
    std::string path = ::testing::TempDir() + "pgmscramble_test.pgm";
    std::ofstream(path, std::ios::binary) << lesson;
    // Input and output are the same path, so the input must be read completely before the output
    // replaces it.
    ConvertResult first = convert_file(path, path, Direction::scramble);
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_FALSE(first.read_as_plain);
    ConvertResult second = convert_file(path, path, Direction::unscramble);
    ASSERT_TRUE(second.ok) << second.error;
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), lesson);
    // Removing the file makes the next call fail on its input, and the error has to name that
    // path.
    std::remove(path.c_str());
    ConvertResult missing = convert_file(path, path, Direction::scramble);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find(path), std::string::npos);
    // A folder on either side is refused, and the output folder stays as it is.
    std::string folder = ::testing::TempDir();
    ConvertResult from_folder = convert_file(folder, path, Direction::scramble);
    EXPECT_FALSE(from_folder.ok);
    EXPECT_NE(from_folder.error.find("Is a directory"), std::string::npos);
    // The input is put back so that the refusal below can come only from the output side.
    std::ofstream(path, std::ios::binary) << lesson;
    ConvertResult into_folder = convert_file(path, folder, Direction::scramble);
    EXPECT_FALSE(into_folder.ok);
    EXPECT_NE(into_folder.error.find("Is a directory"), std::string::npos);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace pgmscramble

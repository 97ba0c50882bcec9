// Writing and reading scrambled program files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pgmscramble {

enum class Direction { scramble, unscramble };

std::vector<uint8_t> converted(std::vector<uint8_t> bytes, Direction direction);

struct ConvertResult {
    bool ok = false;
    std::string error;           // why it failed, naming the file
    bool read_as_plain = false;  // the output of a scramble would be taken for plain text
};

// Reads `input` whole, converts it and writes `output` (which may be the same file).
ConvertResult convert_file(const std::string& input, const std::string& output,
                           Direction direction);

}  // namespace pgmscramble

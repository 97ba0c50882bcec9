#include "tools/pgmscramble/convert_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/pgmscramble/scramble.h"

namespace pgmscramble {

std::vector<uint8_t> converted(std::vector<uint8_t> bytes, Direction direction) {
    if (direction == Direction::scramble) {
        scramble(bytes.data(), bytes.size());
    } else {
        unscramble(bytes.data(), bytes.size());
    }
    return bytes;
}

ConvertResult convert_file(const std::string& input, const std::string& output,
                           Direction direction) {
    ConvertResult result;
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        result.error = input + ": " + std::strerror(errno);
        return result;
    }
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    if (in.bad()) {
        result.error = input + ": read error";
        return result;
    }
    in.close();
    // The key depends on the length; 64 KiB is beyond any program area.
    if (bytes.size() > 0xFFFF) {
        result.error = input + ": longer than 65535 bytes";
        return result;
    }
    std::vector<uint8_t> out_bytes = converted(std::move(bytes), direction);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(out_bytes.data()), std::streamsize(out_bytes.size()));
    out.close();
    if (!out) {
        result.error = output + ": write error";
        return result;
    }
    result.ok = true;
    result.read_as_plain = direction == Direction::scramble && out_bytes.size() >= 2 &&
                           reads_as_plain(out_bytes.data(), out_bytes.size());
    return result;
}

}  // namespace pgmscramble

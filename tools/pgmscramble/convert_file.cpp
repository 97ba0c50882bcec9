// Scrambling or unscrambling one program file into another.
#include "tools/pgmscramble/convert_file.h"

#include <sys/stat.h>

#include "pgmrun/line/scramble.h"
#include "tools/common/file_io.h"

namespace pgmscramble {

std::vector<uint8_t> converted(std::vector<uint8_t> bytes, Direction direction) {
    if (direction == Direction::scramble) {
        pgmrun::scramble(bytes.data(), bytes.size());
    } else {
        pgmrun::unscramble(bytes.data(), bytes.size());
    }
    return bytes;
}

ConvertResult convert_file(const std::string& input, const std::string& output,
                           Direction direction) {
    ConvertResult result;
    std::string text;
    if (!tools::read_whole_file(input, text, result.error)) return result;
    // The key depends on the length; 64 KiB is beyond any program area.
    if (text.size() > 0xFFFF) {
        result.error = input + ": longer than 65535 bytes";
        return result;
    }
    std::vector<uint8_t> out_bytes =
        converted(std::vector<uint8_t>(text.begin(), text.end()), direction);
    // A file written over keeps its permissions; a new one gets those the umask leaves.
    struct stat info {};
    mode_t mode = 0;
    if (::stat(output.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    } else {
        mode_t umask_bits = ::umask(0);
        ::umask(umask_bits);
        mode = 0666 & ~umask_bits;
    }
    if (!tools::replace_file(output, std::string(out_bytes.begin(), out_bytes.end()), mode,
                             result.error)) {
        return result;
    }
    result.ok = true;
    result.read_as_plain = direction == Direction::scramble && out_bytes.size() >= 2 &&
                           pgmrun::reads_as_plain(out_bytes.data(), out_bytes.size());
    return result;
}

}  // namespace pgmscramble

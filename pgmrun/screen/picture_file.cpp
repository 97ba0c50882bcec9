// Picture files: the memory image of the CGA and text screen at B800:0000 behind a 7-byte header,
// written and read without any translation.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "machine/hardware/memory.h"
#include "machine/hardware/video_adapter.h"
#include "machine/hardware/write_fully.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/pc/dos_files.h"
#include "pgmrun/pc/read_up_to.h"
#include "pgmrun/screen/pictures.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

constexpr uint16_t header_bytes = 7;
constexpr uint16_t screen_bytes_max = 16384;
constexpr uint16_t trailer_bytes = 1 + 120;  // the end-of-file byte and the padding
constexpr uint8_t end_of_file = 0x1A;
constexpr uint32_t file_bytes_max = header_bytes + screen_bytes_max + trailer_bytes;
// FDh, then segment B800h, offset 0 and length 4000h, little-endian.
constexpr std::array<uint8_t, header_bytes> header = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};

// The screen of modes 0 to 3 in whole kilobytes, else the CGA's 16 KiB.
uint16_t picture_bytes(int16_t mode) {
    if (mode == 0 || mode == 1) return 2048;
    if (mode == 2 || mode == 3) return 4096;
    return screen_bytes_max;
}

// A regular file opened for reading, or -1; what is no file (a directory, a pipe) is not opened,
// so that reading it cannot wait.
int open_picture(const std::string& dos_name) {
    const int fd = open_lesson_file(dos_name, O_RDONLY | O_NONBLOCK);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

void save_screen_to_file(const std::string& dos_name) {
    // The old picture is replaced only by a whole new one: a full disk keeps it.
    const int fd = open_lesson_file(dos_name, O_RDWR | O_CREAT);
    if (fd < 0) {
        report_error(message::open);
        return;
    }
    const uint16_t count = picture_bytes(screen.video_mode);
    std::array<uint8_t, file_bytes_max> file{};
    std::copy(header.begin(), header.end(), file.begin());
    machine::copy_from_far(file.data() + header_bytes, machine::colour_segment, 0, count);
    file[header_bytes + count] = end_of_file;
    const bool written =
        machine::replace_whole(fd, file.data(), header_bytes + count + trailer_bytes);
    if (::close(fd) != 0 || !written) report_error(message::file);
}

void load_screen_from_file(const std::string& dos_name) {
    const int fd = open_picture(dos_name);
    if (fd < 0) {
        report_error(message::open);
        return;
    }
    const uint16_t count = picture_bytes(screen.video_mode);
    struct stat info {};
    std::array<uint8_t, header_bytes + screen_bytes_max> file{};
    const bool fits =
        ::fstat(fd, &info) == 0 && info.st_size <= off_t{file_bytes_max} &&
        read_up_to(fd, file.data(), size_t{header_bytes} + count) == size_t{header_bytes} + count;
    ::close(fd);
    if (!fits) {
        report_error(message::file);
        return;
    }
    machine::copy_to_far(machine::colour_segment, 0, file.data() + header_bytes, count);
}

}  // namespace pgmrun

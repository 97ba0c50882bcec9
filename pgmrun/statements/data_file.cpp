// The data file of F: opening and closing it, and its bytes at a position, with nothing lost when
// a write fails.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "machine/hardware/printer.h"
#include "machine/hardware/write_fully.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/pc/dos_files.h"
#include "pgmrun/pc/read_up_to.h"
#include "pgmrun/statements/file_statement.h"

namespace pgmrun {

DataFile data_file;

namespace {

constexpr double position_end = 2147483648.0;  // positions are below 2^31

// The rest of the operand as written, without the blanks at its end. A colon as its fourth
// character, then one as its fifth, ends it, so that devices may be written as "PRN:" or "LPT1:".
std::string data_file_name() {
    std::string name = reinterpret_cast<const char*>(near_ptr(scan));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    if (name.size() > 3 && name[3] == ':') name.resize(3);
    if (name.size() > 4 && name[4] == ':') name.resize(4);
    return name;
}

DataFileKind kind_of(const std::string& name) {
    if (strcasecmp(name.c_str(), "PRN") == 0 || strcasecmp(name.c_str(), "LPT1") == 0)
        return DataFileKind::printer;
    if (strcasecmp(name.c_str(), "NUL") == 0) return DataFileKind::nul;
    return DataFileKind::file;
}

// Read and write, created when it is not there; a file that may only be read is opened for
// reading, so that a lesson's own data can be read where it is installed.
int open_for_reading_and_writing(const std::string& dos_name) {
    int fd = open_lesson_file(dos_name, O_RDWR | O_CREAT, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open_lesson_file(dos_name, O_RDONLY);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

bool write_to_printer(const uint8_t* bytes, size_t count) {
    constexpr uint8_t ready = machine::printer_status::not_busy | machine::printer_status::selected;
    for (size_t i = 0; i < count; ++i) {
        if ((machine::printer_write(bytes[i]) & ready) != ready) return false;
    }
    return true;
}

}  // namespace

void open_data_file() {
    close_data_file();
    const std::string name = data_file_name();
    if (name.empty()) return;
    const DataFileKind kind = kind_of(name);
    const int fd = kind == DataFileKind::file ? open_for_reading_and_writing(name) : -1;
    if (kind == DataFileKind::file && fd < 0) {
        report_error(message::open);
        return;
    }
    data_file = DataFile{true, kind, fd};
}

void close_data_file() {
    if (data_file.file_handle >= 0) ::close(data_file.file_handle);
    data_file = DataFile{};
}

bool seek_data_file(double position) {
    if (!(position >= 0 && position < position_end)) return false;
    if (data_file.kind != DataFileKind::file) return true;
    return ::lseek(data_file.file_handle, off_t(position), SEEK_SET) >= 0;
}

bool write_data_file(StringRef text) {
    const uint8_t* bytes = near_ptr(text.text);
    const size_t count = length_of(text);
    switch (data_file.kind) {
        case DataFileKind::printer:
            return write_to_printer(bytes, count);
        case DataFileKind::nul:
            return true;
        case DataFileKind::file:
            break;
    }
    // At the position sought, or none of the bytes: a write that fails part of the way leaves
    // the file as it was.
    const int fd = data_file.file_handle;
    return machine::write_whole_at(fd, ::lseek(fd, 0, SEEK_CUR), bytes, count);
}

uint16_t read_data_file(uint16_t into, uint16_t count) {
    if (data_file.kind != DataFileKind::file) return 0;
    return uint16_t(read_up_to(data_file.file_handle, near_ptr(into), count));
}

}  // namespace pgmrun

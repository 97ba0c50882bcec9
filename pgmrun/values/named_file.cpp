// Opening a file named by a string value, for the U: fallback and the file functions.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "pgmrun/line/labels.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/pc/dos_files.h"
#include "pgmrun/values/named_file.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

int named_file_handle = -1;

int64_t open_named_file(bool use_pipath) {
    const StringRef value = pop_string();
    std::string name;
    for (int16_t i = 0; i < value.length; ++i) {
        const uint8_t c = near_byte(uint16_t(value.text + i));
        if (c == 0) break;
        name += char(c);
    }
    if (use_pipath) name = find_on_path(name, "PIPATH");

    named_file_handle = open_lesson_file(name, O_RDONLY);
    if (named_file_handle < 0) return -1;
    struct stat info {};
    // DOS opens no directory as a file.
    const bool is_file = fstat(named_file_handle, &info) == 0 && S_ISREG(info.st_mode);
    const off_t size = is_file ? lseek(named_file_handle, 0, SEEK_END) : -1;
    if (size < 0) {
        close(named_file_handle);
        named_file_handle = -1;
        return -1;
    }
    return int64_t{size};
}

}  // namespace pgmrun

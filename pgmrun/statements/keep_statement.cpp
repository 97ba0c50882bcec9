// K: appends one line to the record file, which is opened and closed for every line so that
// everything written is on disk when the statement ends.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "machine/hardware/write_fully.h"
#include "pgmrun/line/errors.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/pc/dos_files.h"
#include "pgmrun/statements/handlers.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

// K: expression
void keep_statement(const Statement& statement) {
    scan = statement.operand;
    const int file =
        open_lesson_file(reinterpret_cast<const char*>(near_ptr(layout::record_file_name)),
                         O_WRONLY | O_APPEND | O_CREAT);
    if (file < 0) {
        report_error(message::open);
        return;
    }
    if (eval_expr()) {
        StringRef text = pop_string();
        std::string line(reinterpret_cast<const char*>(near_ptr(text.text)),
                         text.length > 0 ? uint16_t(text.length) : 0);
        line += "\r\n";
        // A line that does not fit (a full disk, the file-size limit) is left out whole and
        // reported as the file that cannot be written.
        if (!machine::append_whole(file, line.data(), line.size())) {
            ::close(file);
            report_error(message::open);
            return;
        }
    }
    if (::close(file) != 0) report_error(message::open);
}

}  // namespace pgmrun

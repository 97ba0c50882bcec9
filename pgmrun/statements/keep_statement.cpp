// K: appends one line to the record file, which is opened and closed for every line so that
// everything written is on disk when the statement ends.
#include <cstdio>
#include <string>

#include "pgmrun/line/errors.h"
#include "pgmrun/pc/data_segment.h"
#include "pgmrun/pc/dos_files.h"
#include "pgmrun/statements/system_statements.h"
#include "pgmrun/values/values.h"

namespace pgmrun {

// K: expression
void keep_statement() {
    std::string name =
        resolve_dos_path(reinterpret_cast<const char*>(near_ptr(layout::record_file_name)));
    std::FILE* file = std::fopen(name.c_str(), "ab");
    if (file == nullptr) {
        report_error(message::open);
        return;
    }
    if (eval_expr()) {
        StringRef text = pop_string();
        if (text.length > 0) std::fwrite(near_ptr(text.text), 1, uint16_t(text.length), file);
        std::fputs("\r\n", file);
    }
    std::fclose(file);
}

}  // namespace pgmrun

#include "pgmrun/line/errors.h"

#include <cstring>

#include "machine/bios/host_link.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/options.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"
#include "pgmrun/screen/screen.h"

namespace pgmrun {

namespace {

constexpr uint8_t ctrl_c = 3;

void ask_stop_or_go_on() {
    put_text("Press Ctrl-C to stop program,");
    put_char(13);
    put_text("or press any other key to go on.");
    if (get_key() == ctrl_c) stop_program();
    put_char(13);
}

}  // namespace

const char* last_error_message = nullptr;

void report_error(const char* message) {
    last_error_message = message;
    conditions.error_flag = true;
    if (options.ignore_errors) return;
    if (conditions.error_line == int32_t{program.line_offset}) return;
    conditions.error_line = program.line_offset;
    put_char(13);
    size_t shown = std::strlen(message);
    while (shown > 0 && message[shown - 1] == ' ')
        --shown;
    for (size_t i = 0; i < shown; ++i)
        put_char(uint8_t(message[i]));
    put_char(' ');
    put_text(" in following line:  ");
    put_char(13);
    put_text(reinterpret_cast<const char*>(near_ptr(layout::line_buffer)));
    put_char(13);
    ask_stop_or_go_on();
    set_near_byte(scan, 0);
}

void label_not_found() {
    jumps.search_mode = 0;
    put_char(13);
    put_text("This label is not found: ");
    put_text(reinterpret_cast<const char*>(near_ptr(layout::wanted_label)));
    put_char(13);
    ask_stop_or_go_on();
    program.end_of_program = false;
    program.next_line_offset = jumps.resume_offset;
}

void stop_program() {
    machine::terminate(0);
}

}  // namespace pgmrun

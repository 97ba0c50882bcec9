// Error reports and the label prompt: the message recorded, the screen asked to show it.
#include "pgmrun/line/errors.h"

#include <string>

#include "machine/dos/process.h"
#include "pgmrun/line/labels.h"
#include "pgmrun/line/options.h"
#include "pgmrun/line/program_store.h"
#include "pgmrun/line/statement.h"

namespace pgmrun {

namespace {

ErrorPrompt error_prompt = nullptr;

void prompt(const char* heading, const char* program_line) {
    if (error_prompt != nullptr) error_prompt(heading, program_line);
}

}  // namespace

const char* last_error_message = nullptr;

void set_error_prompt(ErrorPrompt prompt) {
    error_prompt = prompt;
}

void report_error(const char* message) {
    // Message and flag are set ahead of the early returns, so they hold even when nothing is
    // shown.
    last_error_message = message;
    conditions.error_flag = true;
    if (options.ignore_errors) return;
    // A further error at the same line offset as the last one reported does not prompt again.
    if (conditions.error_line == int32_t{program.line_offset}) return;
    conditions.error_line = program.line_offset;
    // The line's copy into the buffer may still be deferred; the prompt would otherwise show old
    // text.
    ensure_line_text();
    std::string heading(message);
    while (!heading.empty() && heading.back() == ' ')
        heading.pop_back();
    heading += "  in following line:  ";
    prompt(heading.c_str(), reinterpret_cast<const char*>(near_ptr(layout::line_buffer)));
    // Ends the text at the scan pointer, after the prompt because it could cut the line shown.
    set_near_byte(scan, 0);
}

void label_not_found() {
    jumps.search_mode = 0;
    std::string heading = "This label is not found: ";
    heading += reinterpret_cast<const char*>(near_ptr(layout::wanted_label));
    prompt(heading.c_str(), nullptr);
    // The search may have run off the end, where fetch_line sets this flag; the next fetch starts
    // at resume_offset.
    program.end_of_program = false;
    program.next_line_offset = jumps.resume_offset;
}

void stop_program() {
    machine::terminate(0);
}

}  // namespace pgmrun
